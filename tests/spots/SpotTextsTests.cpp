/*
 * Checks the display texts built from a spot record: the short summary of band and mode, the
 * frequency line, the age line and the program-specific extra text. Each test runs a table of
 * cases through spots from one helper, and a failing case reports its frequency, extra text or
 * case name. An empty or blank mode, a missing frequency and a frequency outside every band each
 * drop their part, and its comma with it, rather than showing an empty or zero value.
 */
#include "support/TestHelpers.h"

#include "spots/SpotTexts.h"
#include "spots/SpotRecord.h"

namespace
{
    // A fixed clock for the age texts, passed to spotAgeText explicitly, so the expected ages
    // never depend on when the test runs.
    constexpr juce::int64 now = 1'800'000'000'000;

    juce::ValueTree makeSpot (juce::int64 frequency, const juce::String& mode, int program = SpotProgram::sota)
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::program, program, nullptr);
        spot.setProperty (SpotIds::frequency, frequency, nullptr);
        spot.setProperty (SpotIds::mode, mode, nullptr);
        // The default age is five minutes and 59,999 ms, just under six minutes; the age test uses
        // the same offset and still expects "5 min ago", so minutes are not rounded up.
        spot.setProperty (SpotIds::time, now - 5 * 60 * 1000 - 59'999, nullptr);
        return spot;
    }
}

TEST (SpotTexts, summaryAndFrequencyTexts)
{
    struct Case { juce::int64 hz; const char* mode; const char* summary; const char* frequency; };

    // A frequency inside a band gives the band name followed by the mode; outside every band the
    // summary falls back to the frequency in MHz with three decimals, and the frequency text
    // leaves out the bracketed band.
    const Case cases[] = {
        { 14'062'000,  "FT8", "20m FT8",          "14.062 MHz (20m)" },
        { 432'174'000, "",    "70cm",             "432.174 MHz (70cm)" },
        { 9'000'000,   "CW",  "9.000 MHz CW",     "9.000 MHz" },          // in no band
        { 7'032'500,   "CW",  "40m CW",           "7.032 MHz (40m)" },   // single precision
    };

    for (const auto& c : cases)
    {
        const auto spot = makeSpot (c.hz, c.mode);
        EXPECT_EQ (spotSummaryText (spot), juce::String (c.summary)) << c.hz;
        EXPECT_EQ (spotFrequencyText (spot), juce::String (c.frequency)) << c.hz;
    }

    // A spot without a frequency never reads as 0 MHz: the summary is its mode alone.
    EXPECT_EQ (spotSummaryText (juce::ValueTree (SpotIds::spot)), "");
    EXPECT_EQ (spotFrequencyText (juce::ValueTree (SpotIds::spot)), "");
    EXPECT_EQ (spotSummaryText (juce::ValueTree (SpotIds::spot).setProperty (SpotIds::mode, "FT8", nullptr)), "FT8");
}

TEST (SpotTexts, textsLeaveOutEmptyPartsAndTheirSeparators)
{
    // Most SOTA spots come without a mode (CW, SSB and FM are stored with an empty one).
    struct Case { const char* name; juce::int64 hz; const char* mode; juce::int64 ageMs; const char* summary; const char* age; };

    const Case cases[] = {
        { "band and mode",      14'062'000, "FT8", 5 * 60'000 + 59'999, "20m FT8",      "20m FT8, 5 min ago" },
        { "empty mode",         14'062'000, "",    7 * 60'000,          "20m",          "20m, 7 min ago" },
        { "blank mode",         14'062'000, "  ",  7 * 60'000,          "20m",          "20m, 7 min ago" },
        { "in no band",          9'000'000, "",    7 * 60'000,          "9.000 MHz",    "9.000 MHz, 7 min ago" },
        { "no frequency",       0,          "CW",  7 * 60'000,          "CW",           "CW, 7 min ago" },
        { "neither",            0,          "",    7 * 60'000,          "",             "7 min ago" },
        { "old, no mode",        7'074'000, "",    3 * 3'600'000,       "40m",          "40m, 3 hours ago" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto spot = makeSpot (c.hz, c.mode);
        spot.setProperty (SpotIds::time, now - c.ageMs, nullptr);

        // makeSpot always sets a frequency, so the zero rows remove it to model a spot that has
        // none at all.
        if (c.hz == 0)
            spot.removeProperty (SpotIds::frequency, nullptr);

        EXPECT_EQ (spotSummaryText (spot), juce::String (c.summary));
        EXPECT_EQ (spotAgeText (spot, now), juce::String (c.age));
    }
}

TEST (SpotTexts, extraTextNamesPointsOnlyForSota)
{
    struct Case { int program; const char* extra; const char* text; };

    // Only SOTA spots turn the extra text into a points count, singular for exactly one; POTA
    // shows the text as it stands, even when it is a bare number.
    const Case cases[] = {
        { SpotProgram::sota, "10",    "10 points" },
        { SpotProgram::sota, "1",     "1 point" },
        { SpotProgram::sota, "0",     "0 points" },
        { SpotProgram::sota, "",      "" },          // older answers carry no points
        { SpotProgram::pota, "US-CO", "US-CO" },
        { SpotProgram::pota, "1",     "1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.extra);
        auto spot = makeSpot (14'062'000, "FT8", c.program);
        spot.setProperty (SpotIds::locationExtra, c.extra, nullptr);
        EXPECT_EQ (spotExtraText (spot), juce::String (c.text));
    }
}
