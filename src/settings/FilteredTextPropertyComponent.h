#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** A text row of the settings panel that keeps only the characters its setting may hold: other
    characters cannot be typed (so they do not count against the length limit), and each committed value
    is replaced by its allowed characters, tidied by the row's own rule if it has one (the callsign row
    stores upper case), which is what the bound setting stores. Nothing else is checked.
    Owned by the settings panel; message thread only.
*/
class FilteredTextPropertyComponent : public juce::TextPropertyComponent,
                                      private juce::Value::Listener,
                                      private juce::Label::Listener
{
public:
    /** valueToControl: the setting the row edits; maxChars: the longest text that can be typed;
        allowedCharacters: what can be typed and is kept; tidy: applied to the kept text (none: as is). */
    FilteredTextPropertyComponent (const juce::Value& valueToControl, const juce::String& name, int maxChars,
                                   const juce::String& allowedCharacters,
                                   std::function<juce::String (const juce::String&)> tidy = nullptr);
    ~FilteredTextPropertyComponent() override;

    /** The text as the setting stores it: its allowed characters, tidied. */
    juce::String filter (const juce::String& text) const;

    /** The row's text filtered. */
    juce::String getFilteredText() const     { return filter (getText()); }

    /** Stores the filtered text: an edit committed in the row reaches the setting already filtered. */
    void setText (const juce::String& newText) override;

private:
    void valueChanged (juce::Value&) override;
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override;

    const int maxChars;
    const juce::String allowedCharacters;
    const std::function<juce::String (const juce::String&)> tidy;
    juce::Value watchedValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilteredTextPropertyComponent)
};
