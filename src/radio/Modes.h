#pragma once

#include <juce_core/juce_core.h>

/*  The digital modes: their codes, names and timings, and a guess of the mode from a dial frequency.

    A mode is carried around as a small integer, its ModeCode (0 to 13). Code 0 stands both for "all
    modes" in filters and for a mode name that is not known. Names are compared exactly (case matters).
    Every function here is stateless and may be called from any thread.
*/

/** The mode codes by name; a ModeCode is a plain int everywhere in the program. */
namespace ModeCode
{
    constexpr int all   = 0;
    constexpr int ft8   = 1;
    constexpr int ft4   = 2;
    constexpr int jt65  = 3;
    constexpr int jt9   = 4;
    constexpr int jt4   = 5;
    constexpr int wspr  = 6;
    constexpr int echo  = 7;
    constexpr int msk   = 8;
    constexpr int cal   = 9;
    constexpr int fst4  = 10;
    constexpr int fst4w = 11;
    constexpr int q65   = 12;
    constexpr int js8   = 13;

    /** The highest code there is. */
    constexpr int last  = js8;
}

/** The code of a mode name: "FT8" gives 1, "MSK144" and "MSK" give 8, "FreqCal" and "Cal" give 9;
    "ALL" and every name not known (including "ft8") give 0. */
int modeCodeFromName (const juce::String& name);

/** The name written for a code ("FT8", "MSK", "Cal" ...); codes outside 0 to 13 give an empty string. */
juce::String modeNameFromCode (int code);

/** How long a transmission of the mode lasts, from its start to its end, in ms: 12640 for FT8 and JS8,
    5600 for FT4, 110600 for WSPR; -1 for every other code. */
juce::int64 transmissionLengthMs (int code);

/** The length of one transmit/receive slot of the mode, in ms; -1 for a mode without a fixed period
    (ALL, Echo, FST4W) and for codes outside 0 to 13. */
juce::int64 trPeriodMs (int code);

/** A guess of the mode from a dial frequency in Hz: an exact match with a known FT8, FT4, JS8 or WSPR
    dial frequency (lists tried in that order), else a frequency within -3000 to +2999 Hz of a known
    FT8, FT4 or JS8 frequency (same order; WSPR has no window), else 0. */
int modeCodeFromFrequency (juce::int64 hz);
