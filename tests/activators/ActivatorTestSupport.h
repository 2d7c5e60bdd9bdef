#pragma once

#include "spots/SpotRecord.h"

#include <juce_data_structures/juce_data_structures.h>

/** Activators as the tests of the card filter and the cards describe them, and the spots made
    from them; needs no GUI module. */
namespace cardtests
{
    constexpr juce::int64 minute = 60 * 1000;

    /** One spotted activator as a test describes it; times are minutes before now. */
    struct Activator
    {
        juce::String callsign;
        int program = SpotProgram::sota;
        juce::String reference = "QQ/ZZ-001";
        juce::int64 hz = 14'062'000;        /**< 0: the spot has no frequency */
        juce::String mode = "CW";
        int spotAge = 5;
        int heardAgo = -1;                  /**< -1: never heard */
        bool qrt = false;
        bool worked = false;
        juce::String grid = "QQ12ab";
    };

    inline juce::ValueTree makeSpot (const Activator& a, juce::int64 now)
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::program, a.program, nullptr);
        spot.setProperty (SpotIds::time, now - a.spotAge * minute, nullptr);
        spot.setProperty (SpotIds::activator, a.callsign, nullptr);

        if (a.hz > 0)
            spot.setProperty (SpotIds::frequency, a.hz, nullptr);

        spot.setProperty (SpotIds::mode, a.mode, nullptr);
        spot.setProperty (SpotIds::locationCode, a.reference, nullptr);

        if (a.grid.isNotEmpty())
            spot.setProperty (SpotIds::gridSquare, a.grid, nullptr);

        spot.setProperty (SpotIds::isQRT, a.qrt, nullptr);
        return spot;
    }
}
