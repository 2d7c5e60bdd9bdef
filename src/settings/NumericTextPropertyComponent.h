#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** A text row of the settings panel that keeps only the characters of a number or an address: other
    characters cannot be typed (so they do not count against the length limit), and each committed value
    is replaced by its digits (and "." or "-" where allowed), which is what the bound setting stores.
    Nothing else is checked. Owned by the settings panel; message thread only.
*/
class NumericTextPropertyComponent : public juce::TextPropertyComponent,
                                     private juce::Value::Listener,
                                     private juce::Label::Listener
{
public:
    /** valueToControl: the setting the row edits; maxChars: the longest text that can be typed. */
    NumericTextPropertyComponent (const juce::Value& valueToControl, const juce::String& name, int maxChars,
                                  bool allowDecimalPoint, bool allowMinus);
    ~NumericTextPropertyComponent() override;

    /** The row's text without any character that is not a digit or an allowed "." or "-". */
    virtual juce::String getFilteredText() const;

private:
    juce::String getAllowedCharacters() const;
    void valueChanged (juce::Value&) override;
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override;

    const int maxChars;
    const bool allowDecimalPoint;
    const bool allowMinus;
    juce::Value watchedValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericTextPropertyComponent)
};
