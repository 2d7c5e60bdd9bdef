/*
 * Tests CardFilter::accepts, which decides from an ActivatorRecord, a hide-QRT flag, an age limit
 * in minutes and the current time whether an activator gets a card. recordOf turns a
 * cardtests::Activator into a record through the shared makeSpot at a fixed now. Table-driven
 * cases cover band edges, mode case, program membership, QRT hiding and the age limit measured
 * against minutesSinceActivity.
 */
#include "activators/ActivatorTestSupport.h"

#include "activators/CardFilter.h"

#include <gtest/gtest.h>

using namespace cardtests;

namespace
{
    constexpr juce::int64 now = 1'800'000'000'000;

    ActivatorRecord recordOf (const Activator& a)
    {
        ActivatorRecord record;
        record.callsign = a.callsign;
        record.spot = makeSpot (a, now);
        // heardAgo -1 gives lastHeard 0, so only the spot's age counts toward activity.
        record.lastHeard = a.heardAgo < 0 ? 0 : now - a.heardAgo * minute;
        return record;
    }

    // Defaults of no QRT hiding and a 30-minute limit let the band and mode tables ignore age.
    bool accepts (const CardFilter& filter, const Activator& a, bool hideQRT = false, int maxAge = 30)
    {
        return filter.accepts (recordOf (a), hideQRT, maxAge, now);
    }

    // An hz of 0 leaves the spot without a frequency property.
    Activator at (juce::int64 hz)
    {
        Activator a { "Q1AAA" };
        a.hz = hz;
        return a;
    }
}

//==============================================================================
TEST (CardFilter, bandUsesTheWideTableAndNeverMatchesASpotWithoutFrequency)
{
    struct Case { juce::int64 hz; const char* band; bool accepted; };

    // An empty band accepts any frequency, even none. A named band is inclusive at its lower edge
    // and exclusive at its upper one, so 14,000,000 Hz is in 20m but 14,350,000 Hz is not.
    const Case cases[] = {
        { 14'062'000,      "",     true },    // no band filter: any frequency
        { 0,               "",     true },    // ... even none
        { 14'062'000,      "20m",  true },
        { 14'000'000,      "20m",  true },    // lower edge inclusive
        { 14'350'000,      "20m",  false },   // upper edge exclusive
        { 13'999'999,      "20m",  false },
        { 7'074'000,       "20m",  false },
        { 0,               "20m",  false },   // a spot without frequency lies in no band
        { 4'500'000,       "80m",  false },   // in no band at all
        { 3'200'000,       "80m",  true },    // the wide 80m starts at 3.0 MHz
        { 5'100'000,       "60m",  true },    // the wide 60m starts at 5.0 MHz
        { 10'050'000,      "30m",  true },    // ... 30m at 10.0
        { 18'050'000,      "17m",  true },    // ... 17m at 18.0
        { 24'500'000,      "12m",  true },    // ... 12m at 24.0
        { 24'990'000,      "12m",  false },
        { 1'840'000,       "160m", true },
        { 144'174'000,     "2m",   true },
        { 432'100'000,     "70cm", true },
        { 1'296'200'000,   "23cm", true },
        { 2'320'000'000LL, "13cm", true },
        { 2'320'000'000LL, "2m",   false },
    };

    for (const auto& c : cases)
    {
        // A fresh filter per case, so only the band differs between cases.
        CardFilter filter;
        filter.band = c.band;
        EXPECT_EQ (accepts (filter, at (c.hz)), c.accepted) << c.hz << " Hz, filter \"" << c.band << "\"";
    }
}

TEST (CardFilter, modeIgnoresCaseAndProgramsMustContainTheSpotsProgram)
{
    struct Case { const char* filterMode; const char* spotMode; juce::Array<int> programs; int program; bool accepted; };

    // An empty filter mode or program list accepts anything. A set mode ignores case but rejects a
    // spot with no mode, and a set program list must contain the spot's program.
    const Case cases[] = {
        { "",    "CW",  {},     0, true },
        { "FT8", "FT8", {},     0, true },
        { "FT8", "ft8", {},     0, true },
        { "ft8", "FT8", {},     0, true },
        { "FT8", "FT4", {},     0, false },
        { "FT8", "",    {},     0, false },
        { "",    "CW",  { 0 },  0, true },
        { "",    "CW",  { 0 },  1, false },
        { "",    "CW",  { 0, 1 }, 1, true },
        { "",    "CW",  { 1 },  0, false },
    };

    for (const auto& c : cases)
    {
        CardFilter filter;
        filter.mode = c.filterMode;
        filter.programs = c.programs;

        Activator a { "Q1AAA" };
        a.mode = c.spotMode;
        a.program = c.program;

        EXPECT_EQ (accepts (filter, a), c.accepted) << c.filterMode << "/" << c.spotMode << ", program " << c.program;
    }
}

TEST (CardFilter, hideQrtAndTheAgeLimitAgainstMinutesSinceActivity)
{
    struct Case { const char* name; int spotAge, heardAgo; bool qrt, hideQRT; int maxAge; bool accepted; };

    // Age is compared by whole minutes and the limit itself is allowed. A 30-minute spot passes a
    // limit of 30, and an age of 0 passes a limit of 0. Spotted 90 and heard 45 minutes ago gives
    // 45, rejected at 30 but accepted at 60.
    const Case cases[] = {
        { "fresh",                     5, -1, false, false, 30, true },
        { "QRT shown",                 5, -1, true,  false, 30, true },
        { "QRT hidden",                5, -1, true,  true,  30, false },
        { "hideQRT, on the air",       5, -1, false, true,  30, true },
        { "at the limit",              30, -1, false, false, 30, true },
        { "past the limit",            31, -1, false, false, 30, false },
        { "old spot, heard lately",    31, 5,  false, false, 30, true },
        { "old spot, heard long ago",  90, 45, false, false, 30, false },
        { "heard lately, longer limit", 90, 45, false, false, 60, true },
        { "no limit left",             0,  -1, false, false, 0,  true },
        { "a minute past a zero limit", 1, -1, false, false, 0,  false },
    };

    for (const auto& c : cases)
    {
        Activator a { "Q1AAA" };
        a.spotAge = c.spotAge;
        a.heardAgo = c.heardAgo;
        a.qrt = c.qrt;

        // A default filter, so only hideQRT and maxAge can reject.
        EXPECT_EQ (accepts ({}, a, c.hideQRT, c.maxAge), c.accepted) << c.name;
    }
}

TEST (CardFilter, aStationHeardButNeverSpottedGetsNoCard)
{
    ActivatorRecord record;
    record.callsign = "Q1AAA";
    record.lastHeard = now - minute;

    // Being heard a minute ago is not enough: without a spot there is no card.
    EXPECT_FALSE (CardFilter().accepts (record, false, 30, now));
}
