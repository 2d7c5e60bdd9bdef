/*
 * Checks DialFrequencyHistory. recordAt keeps only frequency changes and prunes old entries
 * against the new record's time, and dominantFrequency picks the frequency held longest inside a
 * time window.
 */
#include "wsjtx/DialFrequencyHistory.h"

#include <gtest/gtest.h>

namespace
{
    constexpr juce::int64 minute = 60000;
}

TEST (DialFrequencyHistory, recordKeepsChangesOfTheLastFiveMinutes)
{
    using Entry = DialFrequencyHistory::Entry;

    DialFrequencyHistory history;
    history.recordAt (0, 14074000);
    history.recordAt (10 * minute, 14074000);
    history.recordAt (20 * minute, 14074000);
    EXPECT_EQ (history.getEntries(), (std::vector<Entry> { { 0, 14074000 } })) << "same frequency: one entry, never pruned";

    history.recordAt (26 * minute, 7074000);
    EXPECT_EQ (history.getEntries(), (std::vector<Entry> { { 26 * minute, 7074000 } })) << "six minutes on: the old one goes";

    history.recordAt (28 * minute, 10136000);
    EXPECT_EQ (history.getEntries(), (std::vector<Entry> { { 26 * minute, 7074000 }, { 28 * minute, 10136000 } }));

    // Exactly five minutes old is still kept.
    history.recordAt (31 * minute, 10136000);
    EXPECT_EQ (history.getEntries().size(), 2u);
    // A repeat of the current frequency still prunes: one millisecond more makes the 26-minute
    // entry older than five minutes, so it goes, while the 28-minute entry stays as the newest.
    history.recordAt (31 * minute + 1, 10136000);
    EXPECT_EQ (history.getEntries(), (std::vector<Entry> { { 28 * minute, 10136000 } }));
}

TEST (DialFrequencyHistory, dominantFrequencyOverAWindow)
{
    DialFrequencyHistory empty;
    // With no entries there is nothing to choose, and the result is 0.
    EXPECT_EQ (empty.dominantFrequency (0, 1000), 0);

    DialFrequencyHistory one;
    one.recordAt (10000, 14074000);
    EXPECT_EQ (one.dominantFrequency (0, 5000), 14074000);

    // The timeline is 14074000 from 0 to 10000, 7074000 to 20000, 14074000 to 21000, then 7074000
    // with no end. Each frequency scores the overlap of its intervals with the window.
    DialFrequencyHistory history;
    history.recordAt (0, 14074000);
    history.recordAt (10000, 7074000);
    history.recordAt (20000, 14074000);
    history.recordAt (21000, 7074000);

    struct Case { juce::int64 start, end, expected; const char* why; };
    const Case cases[] = {
        { 5000,   17640,  7074000,  "7640 ms against 5000 ms" },
        { 2000,   6000,   14074000, "inside the first interval" },
        { 30000,  42640,  7074000,  "the newest entry is open-ended" },
        { 15000,  24000,  7074000,  "a frequency used twice adds up: 5000 + 3000 against 1000" },
        { 5000,   5000,   7074000,  "an empty window gives the newest frequency" },
        { 6000,   5000,   7074000,  "so does a reversed one" },
        { -20000, -10000, 7074000,  "a window before the oldest entry gives the newest frequency" },
        { 5000,   15000,  14074000, "an exact tie goes to the frequency used first in the window" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (history.dominantFrequency (c.start, c.end), c.expected) << c.why;
}
