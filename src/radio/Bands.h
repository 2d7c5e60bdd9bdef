#pragma once

#include "radio/BandInfo.h"

#include <array>
#include <utility>

/*  The amateur bands from 160 m to 13 cm and the lookups from a frequency to its band.

    There are two tables with the same 16 rows in the same order. The narrow table follows the amateur
    allocations and serves everything about the radio's own frequency (its band, the activity graph, the
    band colours); the wide table lets 80 m, 60 m, 30 m, 17 m and 12 m start lower and serves spot
    frequencies, which spotters do not always report exactly.

    The tables are built once, on first use, and never change: every function here may be called from
    any thread without locking.
*/

/** The number of rows of each band table. */
constexpr int numBands = 16;

/** The narrow table (wide == false) or the wide table (wide == true), in order from 160m to 13cm. */
const std::array<BandInfo, numBands>& bandTable (bool wide);

/** The first row of the chosen table that contains the frequency, or an empty BandInfo. */
BandInfo bandForFrequency (juce::int64 hz, bool wide);

/** The name of the band that contains the frequency ("20m"), or an empty string. */
juce::String bandNameForFrequency (juce::int64 hz, bool wide);

/** The colours to show a frequency with, from the narrow table: (background, text). In a band, the
    band's colour with black or white text, whichever contrasts; outside every band, black on grey. */
std::pair<juce::Colour, juce::Colour> bandColoursForFrequency (juce::int64 hz);
