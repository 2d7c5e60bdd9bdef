#pragma once

#include "ui/CharIconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A label with small icon-font buttons (copy, link, map) that appear while the mouse is over it. The
    buttons sit right after the text when it is short and at the right end when it is long.

    Used for the header and rows of the activator detail panel, which owns it; message thread only.
*/
class LabelWithButtons final : public juce::Component
{
public:
    LabelWithButtons (const juce::String& name, const juce::String& text);

    /** The label, for its text and colours. It ignores the mouse, so hovering reaches this component. */
    juce::Label& getLabel() noexcept { return label; }

    /** Appends a hidden button showing the glyph; lays out again. */
    void addButton (juce::juce_wchar glyph, std::function<void()> onClick, const juce::String& tooltip);

    /** Deletes every button; lays out again. */
    void clearButtons();

    int getNumButtons() const noexcept { return buttons.size(); }
    CharIconButton* getButton (int index) const noexcept { return buttons[index]; }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;

    /** Height of a button; its width is 1.5 times this, and buttons are half this apart. */
    static constexpr int buttonSize = 14;

private:
    void setButtonsVisible (bool shouldShow);

    juce::Label label;
    juce::OwnedArray<CharIconButton> buttons;
    bool showButtons = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelWithButtons)
};
