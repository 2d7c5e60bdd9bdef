/*
 * Checks the texts built from a spot tree: the band-and-mode summary, the frequency in MHz with
 * its band, the age phrase and the extra text, whose meaning depends on the spot's program. Each
 * test makes a spot with makeSpot and compares the result with a literal string.
 */
#include "support/TestHelpers.h"

#include "radio/SpotTexts.h"
#include "spots/SpotRecord.h"

namespace
{
    // A fixed "now" in epoch milliseconds, so the age texts do not depend on the clock.
    constexpr juce::int64 now = 1'800'000'000'000;

    // Without a program argument the spot is a SpotProgram::sota one, which matters to
    // spotExtraText.
    juce::ValueTree makeSpot (juce::int64 frequency, const juce::String& mode, int program = SpotProgram::sota)
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::program, program, nullptr);
        spot.setProperty (SpotIds::frequency, frequency, nullptr);
        spot.setProperty (SpotIds::mode, mode, nullptr);
        // 5 min 59.999 s before now, or 359,999 ms; the age test expects "5 min ago", so the age
        // is cut down to whole minutes, not rounded up to 6.
        spot.setProperty (SpotIds::time, now - 5 * 60 * 1000 - 59'999, nullptr);
        return spot;
    }
}

TEST (SpotTexts, summaryAndFrequencyTexts)
{
    struct Case { juce::int64 hz; const char* mode; const char* summary; const char* frequency; };

    // An empty mode still leaves the space after the band ("70cm "); a frequency in no band puts
    // the MHz value where the band would be; 7,032,500 Hz shows three decimals, as 7.032.
    const Case cases[] = {
        { 14'062'000,  "FT8", "20m FT8",          "14.062 MHz (20m)" },
        { 432'174'000, "",    "70cm ",            "432.174 MHz (70cm)" },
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
    // Without a frequency property there is no frequency text at all, not "0.000 MHz".
    EXPECT_EQ (spotFrequencyText (juce::ValueTree (SpotIds::spot)), "");
    EXPECT_EQ (spotSummaryText (juce::ValueTree (SpotIds::spot).setProperty (SpotIds::mode, "FT8", nullptr)), "FT8");
}

TEST (SpotTexts, ageText)
{
    // The default spot is 14.062 MHz, which the summary names as the 20m band.
    EXPECT_EQ (spotAgeText (makeSpot (14'062'000, "FT8"), now), "20m FT8, 5 min ago");

    auto old = makeSpot (7'074'000, "FT8");
    // Exactly three hours old gives the plural "3 hours ago".
    old.setProperty (SpotIds::time, now - 3 * 3600 * 1000, nullptr);
    EXPECT_EQ (spotAgeText (old, now), "40m FT8, 3 hours ago");
}

TEST (SpotTexts, extraTextNamesPointsOnlyForSota)
{
    auto sota = makeSpot (14'062'000, "FT8", SpotProgram::sota);
    sota.setProperty (SpotIds::locationExtra, "10", nullptr);
    // For a sota spot the extra text is read as a points count.
    EXPECT_EQ (spotExtraText (sota), "10 points");

    auto pota = makeSpot (14'074'000, "FT8", SpotProgram::pota);
    pota.setProperty (SpotIds::locationExtra, "US-CO", nullptr);
    // For a pota spot the same property is shown exactly as stored.
    EXPECT_EQ (spotExtraText (pota), "US-CO");
}
