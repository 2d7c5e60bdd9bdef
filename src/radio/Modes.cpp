/*
 * Keeps each mode's name and timings in one table indexed by its code, so a code reads its row
 * directly, while a name is found by scanning the rows and then a short alias list. Separate lists
 * hold known dial frequencies for four modes. modeCodeFromFrequency tries every list for an exact
 * match first and only then looks for a near match, so an exact WSPR frequency wins over a window
 * around an FT8, FT4 or JS8 one. Lookups that find nothing give code 0 or timing -1.
 */
#include "radio/Modes.h"

#include <array>

namespace
{
    struct ModeRow
    {
        const char* name;
        juce::int64 transmissionLengthMs;
        juce::int64 trPeriodMs;
    };

    // Row i must describe code i: the size is tied to ModeCode::last and every lookup indexes by
    // code, so a new code needs its row at that position. -1 marks a timing that is not fixed or
    // not known.
    constexpr std::array<ModeRow, ModeCode::last + 1> modeRows
    {{
        { "ALL",   -1,     -1 },
        { "FT8",   12640,  15000 },
        { "FT4",   5600,   7500 },
        { "JT65",  -1,     60000 },
        { "JT9",   -1,     60000 },
        { "JT4",   -1,     60000 },
        { "WSPR",  110600, 120000 },
        { "Echo",  -1,     -1 },
        { "MSK",   -1,     15000 },
        { "Cal",   -1,     15000 },
        { "FST4",  -1,     60000 },
        { "FST4W", -1,     -1 },
        { "Q65",   -1,     30000 },
        { "JS8",   12640,  15000 },
    }};

    /** Names accepted besides the written ones. */
    struct ModeAlias
    {
        const char* name;
        int code;
    };

    // Aliases are tried only after every written name and map onto existing codes, so
    // modeNameFromCode turns "MSK144" back into "MSK".
    constexpr ModeAlias modeAliases[] = { { "MSK144", ModeCode::msk }, { "FreqCal", ModeCode::cal } };

    // Guards every index into modeRows, so negative and too-large codes never reach the array.
    bool isKnownCode (int code) noexcept
    {
        return code >= 0 && code <= ModeCode::last;
    }

    //==============================================================================
    constexpr juce::int64 ft8Frequencies[] = { 1840000, 3573000, 7074000, 10136000, 14074000, 18100000, 21074000,
                                               24915000, 28074000, 50313000, 50323000, 70154000, 144174000 };

    constexpr juce::int64 ft4Frequencies[] = { 3575000, 3568000, 7047500, 10140000, 14080000, 18104000, 21140000,
                                               24919000, 28180000, 50318000, 144170000 };

    constexpr juce::int64 js8Frequencies[] = { 1842000, 3578000, 7078000, 10130000, 14078000, 18104000, 21078000,
                                               24922000, 28078000, 50318000, 144178000 };

    constexpr juce::int64 wsprFrequencies[] = { 136000, 474200, 1836600, 3568600, 7038600, 10138700, 14095600,
                                                18104600, 21094600, 24924600, 28124600, 50293000, 50293000,
                                                70091000, 144489000, 432300000, 1296500000 };

    struct FrequencyList
    {
        int code;
        const juce::int64* begin;
        const juce::int64* end;
        bool hasWindow;
    };

    // The array is taken by reference so that n, and with it the end pointer, comes from the
    // array's own length.
    template <size_t n>
    constexpr FrequencyList makeList (int code, const juce::int64 (&frequencies)[n], bool hasWindow)
    {
        return { code, frequencies, frequencies + n, hasWindow };
    }

    /** In the order they are tried. */
    constexpr FrequencyList frequencyLists[] =
    {
        makeList (ModeCode::ft8,  ft8Frequencies,  true),
        makeList (ModeCode::ft4,  ft4Frequencies,  true),
        makeList (ModeCode::js8,  js8Frequencies,  true),
        makeList (ModeCode::wspr, wsprFrequencies, false),
    };

    /** A dial frequency this close to a known one (from 3000 Hz below up to 3000 Hz above, exclusive)
        counts as that mode when no list holds it exactly. */
    constexpr juce::int64 windowHz = 3000;
}

//==============================================================================
int modeCodeFromName (const juce::String& name)
{
    for (size_t code = 0; code < modeRows.size(); ++code)
        if (name == modeRows[code].name)
            return static_cast<int> (code);

    for (const auto& alias : modeAliases)
        if (name == alias.name)
            return alias.code;

    // A name that is not known cannot be told apart from "ALL": both give 0.
    return ModeCode::all;
}

juce::String modeNameFromCode (int code)
{
    return isKnownCode (code) ? juce::String (modeRows[static_cast<size_t> (code)].name) : juce::String();
}

juce::int64 transmissionLengthMs (int code)
{
    return isKnownCode (code) ? modeRows[static_cast<size_t> (code)].transmissionLengthMs : -1;
}

juce::int64 trPeriodMs (int code)
{
    return isKnownCode (code) ? modeRows[static_cast<size_t> (code)].trPeriodMs : -1;
}

int modeCodeFromFrequency (juce::int64 hz)
{
    // The exact pass runs over every list before any window is tried. So 3568600 gives WSPR, even
    // though it also lies inside the FT4 window around 3568000.
    for (const auto& list : frequencyLists)
        for (auto* f = list.begin; f != list.end; ++f)
            if (hz == *f)
                return list.code;

    // The near pass keeps the same list order and skips WSPR. 7076000 lies in the FT8 window
    // around 7074000 (7071000 to 7076999) and in the JS8 window around 7078000 (7075000 to
    // 7080999), and it gives FT8 because that list comes first.
    for (const auto& list : frequencyLists)
        if (list.hasWindow)
            for (auto* f = list.begin; f != list.end; ++f)
                if (*f - windowHz <= hz && hz < *f + windowHz)
                    return list.code;

    return ModeCode::all;
}
