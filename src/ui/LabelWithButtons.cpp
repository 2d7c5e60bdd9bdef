/*
 * Lays a label over the whole component and places icon buttons after its text, shown only while
 * hovering. The label lets mouse events through, so this component's enter and exit events decide
 * whether the buttons are visible.
 */
#include "ui/LabelWithButtons.h"

#include <algorithm>
#include <cmath>

LabelWithButtons::LabelWithButtons (const juce::String& name, const juce::String& text)
    : label (name, text)
{
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void LabelWithButtons::addButton (juce::juce_wchar glyph, std::function<void()> onClick, const juce::String& tooltip)
{
    auto* button = buttons.add (new CharIconButton (glyph, std::move (onClick), tooltip));
    // A button added while the mouse is over the label shows at once, like the others.
    button->setVisible (showButtons);
    addChildComponent (button);
    resized();
}

void LabelWithButtons::clearButtons()
{
    buttons.clear();
    resized();
}

//==============================================================================
void LabelWithButtons::mouseEnter (const juce::MouseEvent& e)
{
    // Forwarded in the label's own coordinates so the label still reacts to hovering itself.
    label.mouseEnter (e.getEventRelativeTo (&label));
    setButtonsVisible (true);
}

void LabelWithButtons::mouseExit (const juce::MouseEvent& e)
{
    label.mouseExit (e.getEventRelativeTo (&label));

    // Moving from the label onto one of its buttons leaves this component too: keep them shown then.
    setButtonsVisible (std::any_of (buttons.begin(), buttons.end(),
                                    [] (auto* button) { return button->isMouseOver (false); }));
}

void LabelWithButtons::setButtonsVisible (bool shouldShow)
{
    showButtons = shouldShow;

    for (auto* button : buttons)
        button->setVisible (showButtons);
}

void LabelWithButtons::resized()
{
    // With buttonSize 14, each button is 21 wide and the step is 28. A 200-px row with 2 buttons
    // gets a 144-px label. Text 50 px wide puts the buttons at 73 and 101. Text 300 px wide puts
    // them at 144 and 172.
    const auto buttonWidth = (int) (buttonSize * 1.5);
    const auto step = buttonSize / 2 + buttonWidth;

    // The width is measured with the font the look-and-feel will draw with, so the buttons follow
    // the drawn text.
    const auto textWidth = (int) std::ceil (label.getLookAndFeel().getLabelFont (label).getStringWidthFloat (label.getText()));
    const auto labelWidth = getWidth() - buttons.size() * step;
    auto x = juce::jmin (labelWidth, buttonWidth + textWidth + 2);

    for (auto* button : buttons)
    {
        button->setBounds (x, (getHeight() - buttonSize) / 2, buttonWidth, buttonSize);
        x += step;
    }

    // The label stops where the button strip begins, so long text never runs under the buttons.
    label.setBounds (0, 0, labelWidth, getHeight());
}
