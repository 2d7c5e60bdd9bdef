/*
 * A button whose look comes entirely from the drawing callback; with none set, it paints nothing.
 */
#include "ui/IconButton.h"

IconButton::IconButton (DrawIcon drawIconToUse, std::function<void()> clickAction, const juce::String& tooltip)
    : juce::Button ("icon"), drawIcon (std::move (drawIconToUse))
{
    onClick = std::move (clickAction);
    setTooltip (tooltip);
}

void IconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (drawIcon != nullptr)
        drawIcon (g, getLocalBounds(), highlighted, down);
}
