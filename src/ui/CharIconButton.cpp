/*
 * Paints the one-glyph text in the icon font at the button's full height, instead of the standard
 * text-button look.
 */
#include "ui/CharIconButton.h"

CharIconButton::CharIconButton (juce::juce_wchar glyph, std::function<void()> clickAction, const juce::String& tooltip)
    : juce::TextButton (juce::String::charToString (glyph), tooltip)
{
    onClick = std::move (clickAction);
}

void CharIconButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto colour = findColour (getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

    // Only the idle state is halved in alpha, so hover and press show full colour.
    if (getState() == buttonNormal)
        colour = colour.withMultipliedAlpha (0.5f);

    g.setColour (colour);
    g.setFont (iconTypeface->getFont ((float) getHeight()));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}
