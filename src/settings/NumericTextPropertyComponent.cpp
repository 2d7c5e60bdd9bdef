#include "settings/NumericTextPropertyComponent.h"

NumericTextPropertyComponent::NumericTextPropertyComponent (const juce::Value& valueToControl, const juce::String& name,
                                                            int maxCharsToUse, bool allowDecimalPointToUse,
                                                            bool allowMinusToUse)
    : juce::TextPropertyComponent (valueToControl, name, maxCharsToUse, false, true),
      maxChars (maxCharsToUse),
      allowDecimalPoint (allowDecimalPointToUse),
      allowMinus (allowMinusToUse),
      watchedValue (valueToControl)
{
    watchedValue.addListener (this);

    // The base class edits through its one child, a label.
    if (auto* label = dynamic_cast<juce::Label*> (getChildComponent (0)))
        label->addListener (this);
}

NumericTextPropertyComponent::~NumericTextPropertyComponent()
{
    if (auto* label = dynamic_cast<juce::Label*> (getChildComponent (0)))
        label->removeListener (this);

    watchedValue.removeListener (this);
}

juce::String NumericTextPropertyComponent::getAllowedCharacters() const
{
    juce::String allowed ("0123456789");

    if (allowDecimalPoint)
        allowed << ".";

    if (allowMinus)
        allowed << "-";

    return allowed;
}

juce::String NumericTextPropertyComponent::getFilteredText() const
{
    return getText().retainCharacters (getAllowedCharacters());
}

void NumericTextPropertyComponent::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // A port typed as "-122.33" becomes 12233 rather than being cut off at "-122." by the length limit.
    editor.setInputRestrictions (maxChars, getAllowedCharacters());
}

void NumericTextPropertyComponent::valueChanged (juce::Value&)
{
    // The displayed text is bound to the setting, so this stores the filtered text in its place.
    const auto filtered = getFilteredText();

    if (filtered != getText())
        setText (filtered);
}
