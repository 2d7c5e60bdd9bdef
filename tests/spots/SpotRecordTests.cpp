/*
 * Tests the program names and the spot age helpers of SpotRecord. Each case builds a bare spot
 * tree carrying at most a time property and checks its age in milliseconds and whole minutes
 * against a fixed now.
 */
#include "spots/SpotRecord.h"

#include <gtest/gtest.h>

TEST (SpotRecord, ProgramNames)
{
    EXPECT_EQ (programName (SpotProgram::sota), "SOTA");
    EXPECT_EQ (programName (SpotProgram::pota), "POTA");
    // Codes outside the known programs give an empty name rather than failing.
    EXPECT_EQ (programName (2), "");
    EXPECT_EQ (programName (-1), "");
}

namespace
{
    juce::ValueTree spotAt (juce::var time)
    {
        juce::ValueTree spot (SpotIds::spot);

        // A void time leaves the property out entirely, which is how a spot without a time is
        // modelled.
        if (! time.isVoid())
            spot.setProperty (SpotIds::time, time, nullptr);

        return spot;
    }
}

TEST (SpotRecord, AgesAreExactIn64Bits)
{
    const juce::int64 now = 1685622896000;   // 2023-06-01 12:34:56 UTC

    struct Case { juce::var time; juce::int64 ageMs; juce::int64 minutes; };
    // Minutes are cut towards zero: 59999 ms is still 0, and a spot 90 s in the future reads -1.
    // Thirty days is 2,592,000,000 ms, past the 32-bit limit.
    const Case cases[] = {
        { now,                       0,                  0 },
        { now - 59999,               59999,              0 },
        { now - 60000,               60000,              1 },
        { now - 31 * 60000,          31 * 60000,         31 },
        { now + 90000,               -90000,             -1 },   // from the future: towards zero
        { now - 30LL * 86400000,     30LL * 86400000,    30 * 1440 },   // beyond 24 days stays exact
        { juce::var(),               now,                now / 60000 }, // no time at all: very old
    };

    for (const auto& c : cases)
    {
        const auto spot = spotAt (c.time);
        EXPECT_EQ (spotAge (spot, now), c.ageMs) << c.time.toString();
        EXPECT_EQ (spotAgeMinutes (spot, now), c.minutes) << c.time.toString();
    }
}

TEST (SpotRecord, SpotWithoutTimeIsNeverFresh)
{
    // Modulo 2^32 this age would come out as a small number of minutes.
    const auto spot = spotAt ({});
    // The bound is 26,280,000 minutes, about 50 years; a spot without a time is aged from zero, so
    // its age is the whole of now.
    EXPECT_GT (spotAgeMinutes (spot, juce::Time::currentTimeMillis()), 24LL * 60 * 365 * 50);
}
