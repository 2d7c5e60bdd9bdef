/*
 * Paints the label's single glyph in the icon font, with the label's text colour and
 * justification.
 */
#include "ui/CharIconLabel.h"

CharIconLabel::CharIconLabel (juce::juce_wchar glyph, const juce::String& tooltip)
    : juce::Label ({}, juce::String::charToString (glyph))
{
    setJustificationType (juce::Justification::centredTop);
    setTooltip (tooltip);
}

void CharIconLabel::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::Label::textColourId));
    // A fontHeight below 1 (default -1) means the label's own height.
    g.setFont (iconTypeface->getFont ((float) (fontHeight < 1 ? getHeight() : fontHeight)));
    g.drawText (getText(), getLocalBounds(), getJustificationType(), false);
}
