/*
 * Loads the embedded icon font into one typeface and hands out fonts from it at a clamped height.
 */
#include "ui/IconTypeface.h"

#include <BinaryData.h>

IconTypeface::IconTypeface()
    : typeface (juce::Typeface::createSystemTypefaceFor (BinaryData::fasolid900_ttf,
                                                         (size_t) BinaryData::fasolid900_ttfSize))
{
}

juce::Font IconTypeface::getFont (float height) const
{
    // A zero or negative height is raised to 0.1, so callers always get a usable font.
    return juce::Font (typeface).withHeight (juce::jlimit (0.1f, 10000.0f, height));
}
