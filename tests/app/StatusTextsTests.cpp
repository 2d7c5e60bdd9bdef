/*
 * Checks the text builders behind the status line: the UTC clock, the radio field, the period
 * countdown, the per-band spot summary and the system-report clipboard text. Each test feeds plain
 * values and compares the exact strings, so any change of format shows here first.
 */
#include "app/StatusTexts.h"
#include "radio/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace
{
    // Builds a UTC instant in epoch milliseconds; juce::Time counts months from zero, hence month
    // - 1, and the final false reads the fields as UTC rather than local time.
    juce::int64 utcMs (int year, int month, int day, int hours, int minutes, int seconds, int ms = 0)
    {
        return juce::Time (year, month - 1, day, hours, minutes, seconds, ms, false).toMilliseconds();
    }
}

TEST (StatusTexts, clockShowsUtcInAnyZone)
{
    const ScopedTimeZone zone ("CET-1CEST,M3.5.0,M10.5.0/3");
    // Under this zone rule the local clocks jump that morning, yet the expected text keeps the UTC
    // fields, so clockText must not pass through local time.
    EXPECT_EQ (clockText (utcMs (2024, 3, 31, 2, 30, 15)), "2024 Mar 31  02:30:15 UTC");   // in the local gap
    // The 999 ms are dropped, not rounded, so the last millisecond of the year still shows
    // 23:59:59.
    EXPECT_EQ (clockText (utcMs (2026, 12, 1, 23, 59, 59, 999)), "2026 Dec 01  23:59:59 UTC");
}

TEST (StatusTexts, radioField)
{
    // Hertz are grouped in threes as MHz.kHz.Hz, and the mode follows after one space.
    EXPECT_EQ (radioFieldText (14074000, "FT8"), "14.074.000 FT8");
    EXPECT_EQ (radioFieldText (7074500, "FT8"), "7.074.500 FT8");
    EXPECT_EQ (radioFieldText (144174001, "FT4"), "144.174.001 FT4");
    // Zero still pads to three groups, and an empty mode leaves the trailing space.
    EXPECT_EQ (radioFieldText (0, ""), "0.000.000 ");
}

TEST (StatusTexts, countdownCountsTheWholeSecondsLeft)
{
    const auto minute = utcMs (2024, 1, 1, 12, 0, 0);

    struct Case { juce::int64 into; juce::int64 period; const char* shown; };
    // Each offset is from the start of a minute, which is also a period start: 999 ms in leaves
    // 14001 ms, shown as 14; 14999 leaves 1 ms, shown as 0; 15000 starts the next period and shows
    // 15 again. A zero or negative period shows nothing.
    const Case cases[] = {
        { 0,      15000, "15" }, { 999, 15000, "14" }, { 3400, 15000, "11" }, { 14999, 15000, "0" },
        { 15000,  15000, "15" }, { 7499, 7500, "0" },  { 1000, 60000, "59" },
        { 5000,   0,     "" },   { 5000, -1, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (countdownText (minute + c.into, c.period), c.shown) << c.into << " / " << c.period;
}

TEST (StatusTexts, bandSummary)
{
    // Bands are ordered by count, largest first, and equal counts by name.
    EXPECT_EQ (bandSummaryText ({ { "20m", 5 }, { "40m", 3 }, { "17m", 1 } }, { "SOTA" }), "20m: 5, 40m: 3, 17m: 1");
    EXPECT_EQ (bandSummaryText ({ { "40m", 2 }, { "20m", 2 }, { "10m", 2 } }, { "SOTA" }), "10m: 2, 20m: 2, 40m: 2");
    // With no bands to show, the programs searched are named instead, joined by ", ".
    EXPECT_EQ (bandSummaryText ({}, { "SOTA" }), "No spots found for SOTA");
    EXPECT_EQ (bandSummaryText ({}, { "SOTA", "POTA" }), "No spots found for SOTA, POTA");

    // Spots outside every band are counted under the empty name: they have no band to show.
    EXPECT_EQ (bandSummaryText ({ { "", 2 }, { "20m", 1 } }, { "SOTA" }), "20m: 1");
    EXPECT_EQ (bandSummaryText ({ { "", 2 } }, { "SOTA", "POTA" }), "No spots found for SOTA, POTA");
}

TEST (StatusTexts, systemReportCopy)
{
    const auto text = systemReportClipboardText ("OS Version: Linux\r\n");
    const auto lines = juce::StringArray::fromLines (text);

    // fromLines splits at "\r\n", so the text gives at least four lines: a blank first line, the
    // title, a dash underline as long as the title, and then the report.
    ASSERT_GE (lines.size(), 4);
    EXPECT_EQ (lines[0], "");
    EXPECT_EQ (lines[1], juce::String ("Skarvel v") + SKARVEL_APPLICATION_VERSION);
    EXPECT_EQ (lines[2], juce::String::repeatedString ("-", lines[1].length()));
    EXPECT_TRUE (text.endsWith ("\r\nOS Version: Linux\r\n"));
}
