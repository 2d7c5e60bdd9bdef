#include "settings/FilteredTextPropertyComponent.h"

FilteredTextPropertyComponent::FilteredTextPropertyComponent (const juce::Value& valueToControl, const juce::String& name,
                                                              int maxCharsToUse, const juce::String& allowed,
                                                              std::function<juce::String (const juce::String&)> tidyToUse)
    : juce::TextPropertyComponent (valueToControl, name, maxCharsToUse, false, true),
      maxChars (maxCharsToUse),
      allowedCharacters (allowed),
      tidy (std::move (tidyToUse)),
      watchedValue (valueToControl)
{
    watchedValue.addListener (this);

    // The base class edits through its one child, a label.
    if (auto* label = dynamic_cast<juce::Label*> (getChildComponent (0)))
        label->addListener (this);
}

FilteredTextPropertyComponent::~FilteredTextPropertyComponent()
{
    if (auto* label = dynamic_cast<juce::Label*> (getChildComponent (0)))
        label->removeListener (this);

    watchedValue.removeListener (this);
}

juce::String FilteredTextPropertyComponent::filter (const juce::String& text) const
{
    const auto kept = text.retainCharacters (allowedCharacters);
    return tidy != nullptr ? tidy (kept) : kept;
}

void FilteredTextPropertyComponent::setText (const juce::String& newText)
{
    juce::TextPropertyComponent::setText (filter (newText));
}

void FilteredTextPropertyComponent::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // A port typed as "-122.33" becomes 12233 rather than being cut off at "-122." by the length limit.
    editor.setInputRestrictions (maxChars, allowedCharacters);
}

void FilteredTextPropertyComponent::valueChanged (juce::Value&)
{
    // A value stored whole (pasted, dropped, set elsewhere): the displayed text is bound to the
    // setting, so this stores the filtered text in its place.
    const auto filtered = getFilteredText();

    if (filtered != getText())
        setText (filtered);
}
