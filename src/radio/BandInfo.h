#pragma once

#include <juce_graphics/juce_graphics.h>

/** One row of a band table: an amateur band's name, edges and colour. Plain value, any thread.
    An empty BandInfo (no name, both edges 0, colour 0) stands for "no band". */
struct BandInfo
{
    juce::String name;
    float lowerMHz = 0.0f;   /**< lower edge, inclusive */
    float upperMHz = 0.0f;   /**< upper edge, exclusive */
    juce::Colour colour;

    /** True when the frequency lies inside this row: lowerMHz <= MHz < upperMHz, with MHz worked out
        in single precision as float (hz) / 1000000.0f. An empty row contains nothing. */
    bool contains (juce::int64 hz) const noexcept
    {
        const auto mhz = static_cast<float> (hz) / 1000000.0f;
        return lowerMHz <= mhz && mhz < upperMHz;
    }

    bool isEmpty() const noexcept    { return name.isEmpty(); }
};
