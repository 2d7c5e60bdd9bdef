/*
 * Tests the time helpers: durationPhrase, which turns minutes into a phrase, timeOfDayToEpoch,
 * which places a time of day on a UTC day, and utcWallClock and formatUtc, which must show UTC
 * whatever the local zone is. For each case the zone tests set the process's TZ with a
 * ScopedTimeZone, which restores the old zone when the case ends. The expected instants come from
 * utcMs, which builds them from UTC fields.
 */
#include "radio/TimeFunctions.h"
#include "radio/ScopedTimeZone.h"

#include <gtest/gtest.h>


TEST (TimeFunctions, durationPhrases)
{
    struct PhraseCase { int minutes; const char* phrase; };

    // Each phrase is cut down to a whole unit: 119 minutes is "1 hour" and 2879 is "1 day".
    // Negative values stay in minutes, and the unit becomes plural only from 2 on.
    const PhraseCase cases[] =
    {
        { -5, "-5 min" }, { 0, "0 min" }, { 1, "1 min" }, { 59, "59 min" },
        { 60, "1 hour" }, { 119, "1 hour" }, { 120, "2 hours" }, { 179, "2 hours" }, { 1439, "23 hours" },
        { 1440, "1 day" }, { 2879, "1 day" }, { 2880, "2 days" }, { 10079, "6 days" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (durationPhrase (c.minutes), c.phrase) << c.minutes;
}

TEST (TimeFunctions, timeOfDayLandsOnTheCurrentUtcDay)
{
    constexpr juce::int64 day = 86400000;
    // A whole number of days since the epoch, so dayStart is a UTC midnight.
    const juce::int64 dayStart = 20000 * day;

    EXPECT_EQ (timeOfDayToEpoch (0, dayStart), dayStart);
    // 45,296,000 ms is 12:34:56; with "now" a minute into the day, the result lands on that same
    // day.
    EXPECT_EQ (timeOfDayToEpoch (45296000, dayStart + 60000), dayStart + 45296000);
    // Even at the last millisecond of the day, a time earlier that day stays on the current day
    // and is not moved to the next.
    EXPECT_EQ (timeOfDayToEpoch (45296000, dayStart + day - 1), dayStart + 45296000);

    // Just after midnight, a time just before midnight is put on the new day.
    EXPECT_EQ (timeOfDayToEpoch (86399000, dayStart + 2000), dayStart + 86399000);
}

//==============================================================================
namespace
{
    juce::int64 utcMs (int year, int month, int day, int hours, int minutes, int seconds)
    {
        // With the last argument false, juce::Time reads the fields as UTC; its months count from
        // 0, hence month - 1.
        return juce::Time (year, month - 1, day, hours, minutes, seconds, 0, false).toMilliseconds();
    }
}

TEST (TimeFunctions, utcWallClockShowsUtcInAnyLocalZone)
{
    struct ZoneCase { const char* zone; juce::int64 ms; const char* shown; };

    // POSIX TZ signs are reversed: "XST-2" is two hours ahead of UTC and "XST+5" five hours
    // behind. The CET rule string adds summer time from the last Sunday of March to the last
    // Sunday of October.
    const ZoneCase cases[] =
    {
        { "XST-2",                        utcMs (2024, 1, 15, 12, 0, 0),   "2024-01-15 12:00:00" },   // two hours ahead
        { "XST+5",                        utcMs (2024, 1, 15, 2, 30, 0),   "2024-01-15 02:30:00" },   // behind, across midnight
        { "CET-1CEST,M3.5.0,M10.5.0/3",   utcMs (2024, 7, 1, 23, 59, 59),  "2024-07-01 23:59:59" },   // summer time
        { "CET-1CEST,M3.5.0,M10.5.0/3",   utcMs (2024, 12, 31, 23, 0, 0),  "2024-12-31 23:00:00" },
        { "UTC0",                         utcMs (2024, 2, 29, 0, 0, 0),    "2024-02-29 00:00:00" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.zone);
        // The zone is set before utcWallClock is called and is put back at the end of each pass of
        // the loop.
        const ScopedTimeZone zone (c.zone);
        // juce::Time::formatted shows local time, so this passes only if utcWallClock shifts the
        // instant by the zone's offset at that instant, summer time included.
        EXPECT_EQ (juce::Time (utcWallClock (c.ms)).formatted ("%Y-%m-%d %H:%M:%S"), c.shown);
    }
}

TEST (TimeFunctions, utcWallClockKeepsTheMilliseconds)
{
    const ScopedTimeZone zone ("XST-2");
    const auto ms = utcMs (2024, 1, 15, 12, 0, 0) + 789;
    // In XST-2 local time is UTC+2, so the shifted value is two hours less; the extra 789 ms must
    // come through unchanged.
    EXPECT_EQ (utcWallClock (ms), ms - 2 * 3600 * 1000);
}

TEST (TimeFunctions, formatUtcShowsUtcInAnyLocalZone)
{
    struct FormatCase { const char* zone; juce::int64 ms; const char* format; const char* shown; };

    // The spring-forward cases give UTC times whose local times fall in or next to a missing local
    // hour. The -1 ms case needs an instant before the epoch to show the previous second, 23:59:59
    // on 1969-12-31.
    const FormatCase cases[] =
    {
        { "XST-2",                        utcMs (2024, 1, 15, 12, 0, 0),          "%Y-%m-%d %H:%M:%S", "2024-01-15 12:00:00" },
        { "XST+5",                        utcMs (2024, 1, 15, 2, 30, 0),          "%Y-%m-%d %H:%M:%S", "2024-01-15 02:30:00" },
        { "CET-1CEST,M3.5.0,M10.5.0/3",   utcMs (2024, 7, 1, 23, 59, 59) + 999,   "%H:%M:%S",          "23:59:59" },
        // 02:30 UTC on the day Central Europe springs forward: there is no local 02:30 that day.
        { "CET-1CEST,M3.5.0,M10.5.0/3",   utcMs (2024, 3, 31, 2, 30, 0),          "%H:%M:%S",          "02:30:00" },
        // 02:30 UTC on the US spring-forward day: the local gap there is at 02:00-03:00 local.
        { "EST5EDT,M3.2.0,M11.1.0",       utcMs (2024, 3, 10, 2, 15, 0),          "%Y%m%d-%H%M%S",     "20240310-021500" },
        { "UTC0",                         utcMs (2024, 2, 29, 0, 0, 0),           "%Y-%m-%d",          "2024-02-29" },
        { "UTC0",                         -1,                                     "%Y-%m-%d %H:%M:%S", "1969-12-31 23:59:59" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.zone);
        const ScopedTimeZone zone (c.zone);
        EXPECT_EQ (formatUtc (c.ms, c.format), c.shown);
    }
}
