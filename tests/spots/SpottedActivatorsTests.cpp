#include "spots/SpotTestSupport.h"
#include "spots/SpottedActivators.h"

// The receive thread's copy of who is spotted answers as the stores themselves do.

namespace
{
    juce::ValueTree spot (juce::int64 id, const juce::String& activator, double minutesAgo, bool qrt = false)
    {
        juce::ValueTree s (SpotIds::spot);
        s.setProperty (SpotIds::spotId, id, nullptr);
        s.setProperty (SpotIds::activator, activator, nullptr);
        s.setProperty (SpotIds::time, spottest::minutesAgo (minutesAgo), nullptr);
        s.setProperty (SpotIds::isQRT, qrt, nullptr);
        return s;
    }
}

TEST (SpottedActivators, answersAsTheStoresDo)
{
    auto settings = spottest::makeSettings (30);
    spottest::StoreOnlySource sota (settings, SpotProgram::sota), pota (settings, SpotProgram::pota);

    sota.addSpot (spot (1, "Q1AAA", 5));
    sota.addSpot (spot (2, "Q2BBB", 5, true));           // QRT
    sota.addSpot (spot (3, "Q3CCC", 31));                // too old for 30 minutes
    sota.addSpot (spot (4, "N0CALL", 1));
    sota.addSpot (spot (5, "Q5EEE/P", 2));
    pota.addSpot (spot (6, "Q3CCC", 10));                // fresh in the other store
    pota.addSpot (spot (7, "Q6FFF", 29.5));

    // The stores read the system clock here, as the spots' times do.
    const auto now = [] { return juce::Time::currentTimeMillis(); };
    SpottedActivators copy;
    copy.update ({ &sota, &pota }, 30);

    for (auto* call : { "Q1AAA", "Q2BBB", "Q3CCC", "N0CALL", "EA8/N0CALL/P", "N0CALL/P", "Q5EEE", "Q5EEE/P",
                        "Q6FFF", "q1aaa", "Q9ZZZ", "" })
    {
        SCOPED_TRACE (call);
        EXPECT_EQ (copy.isSpotted (call, now()), sota.isSpotted (call) || pota.isSpotted (call));
    }

    // Only the stores and the age of the last update count.
    copy.update ({ &sota }, 30);
    EXPECT_FALSE (copy.isSpotted ("Q3CCC", now()));
    copy.update ({ &sota }, 60);
    EXPECT_TRUE (copy.isSpotted ("Q3CCC", now()));

    // Time passes without an update: a spot goes stale on its own.
    EXPECT_TRUE (copy.isSpotted ("Q1AAA", now()));
    EXPECT_FALSE (copy.isSpotted ("Q1AAA", now() + 61 * 60000));
}
