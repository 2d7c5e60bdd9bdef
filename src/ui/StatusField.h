#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** One line of read-only status text (the main window's clock, radio and countdown fields), drawn as a
    read-only juce::TextEditor draws it: its background, outline and text colours (the TextEditor colour
    ids), its font, indents and justification. A TextEditor itself would do, but every one of them keeps
    the framework asking the system where the mouse is ten times a second for as long as it exists.

    Owned by the main component; message thread only.
*/
class StatusField final : public juce::Component,
                          public juce::SettableTooltipClient
{
public:
    StatusField() = default;

    /** Shows the text (repaints only when it changes); the flag is there to read as TextEditor's does,
        and is ignored: nobody listens to a status field. */
    void setText (const juce::String& newText, bool sendTextChangeMessage = true);
    const juce::String& getText() const noexcept          { return text; }

    void setFont (const juce::Font&);
    void applyFontToAllText (const juce::Font& newFont)   { setFont (newFont); }
    void setJustification (juce::Justification);
    void setIndents (int left, int top);

    void paint (juce::Graphics&) override;

private:
    juce::String text;
    juce::Font font;
    juce::Justification justification { juce::Justification::topLeft };
    int leftIndent = 4, topIndent = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusField)
};
