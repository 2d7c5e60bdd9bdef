/*
 * Tests the spot store behind a source: how adding keeps at most one spot per id and one per
 * activator, how the latest-spot lookup skips QRT and timeless spots, and how band counts,
 * activator lists and spotted checks apply the maximum spot age setting and QRT. The source never
 * fetches, so each test fills the store through addSpot and reads it straight back. Activator
 * callsigns are compared case-sensitively throughout.
 */
#include "spots/SpotTestSupport.h"

// The store's rules and the queries, through a minimal source whose fetch is never started.

namespace
{
    // Builds a POTA spot; a void time leaves the time property out altogether, while any other
    // var, even one that is not a number, is stored as given.
    juce::ValueTree makeSpot (juce::int64 id, const juce::String& activator, juce::var time,
                              juce::int64 frequency = 14074000, const juce::String& mode = "FT8",
                              bool isQRT = false)
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::spotId, id, nullptr);
        spot.setProperty (SpotIds::program, SpotProgram::pota, nullptr);

        if (! time.isVoid())
            spot.setProperty (SpotIds::time, time, nullptr);

        spot.setProperty (SpotIds::activator, activator, nullptr);
        spot.setProperty (SpotIds::frequency, frequency, nullptr);
        spot.setProperty (SpotIds::mode, mode, nullptr);
        spot.setProperty (SpotIds::isQRT, isQRT, nullptr);
        return spot;
    }

    juce::var ago (double minutes)   { return spottest::minutesAgo (minutes); }
}

//==============================================================================
TEST (SpotStore, AddSpotKeepsOneSpotPerIdAndActivator)
{
    spottest::StoreOnlySource source (spottest::makeSettings());
    auto& store = source.getSpots();
    // Counts child additions and removals on the store, so replacing one activator's spot shows up
    // as one removal plus one addition.
    spottest::StoreWatcher watcher (store);

    EXPECT_EQ (store.getType(), SpotIds::spots);

    source.addSpot (makeSpot (1, "Q1AAA", ago (10)));
    source.addSpot (makeSpot (1, "Q1BBB", ago (1)));          // same id: ignored whatever it says
    EXPECT_EQ (store.getNumChildren(), 1);

    source.addSpot (makeSpot (2, "Q1AAA", ago (20)));         // older spot of the same activator: dropped
    EXPECT_EQ ((juce::int64) store.getChild (0)[SpotIds::spotId], 1);

    source.addSpot (makeSpot (3, "Q1BBB", ago (5)));
    source.addSpot (makeSpot (4, "Q1AAA", ago (2)));          // newer: replaces, appended at the end
    EXPECT_EQ (spottest::activatorsOf (store), juce::StringArray ({ "Q1BBB", "Q1AAA" }));
    EXPECT_EQ ((juce::int64) store.getChild (1)[SpotIds::spotId], 4);
    // The additions were spots 1, 3 and 4; the only removal was spot 1 when spot 4 replaced it,
    // while the ignored repeat of id 1 and the older spot 2 left the store untouched.
    EXPECT_EQ (watcher.added, 3);
    EXPECT_EQ (watcher.removed, 1);

    const auto sameTime = spottest::minutesAgo (1);
    source.addSpot (makeSpot (5, "Q1CCC", sameTime));
    source.addSpot (makeSpot (6, "Q1CCC", sameTime));        // equal time: the first stays
    EXPECT_EQ ((juce::int64) store.getChild (2)[SpotIds::spotId], 5);

    source.addSpot (makeSpot (7, "q1ccc", ago (0)));          // callsigns compare exactly
    EXPECT_EQ (store.getNumChildren(), 4);

    source.addSpot (makeSpot (8, "Q1CCC", "not a time"));     // not comparable: not newer
    EXPECT_EQ ((juce::int64) store.getChild (2)[SpotIds::spotId], 5);
}

TEST (SpotStore, LatestSpotIgnoresQRTAndMissingTimes)
{
    spottest::StoreOnlySource source (spottest::makeSettings());

    source.addSpot (makeSpot (1, "Q1AAA", ago (500)));        // freshness is not tested
    source.addSpot (makeSpot (2, "Q1QRT", ago (1), 14074000, "FT8", true));
    // A time of zero is treated like a missing time.
    source.addSpot (makeSpot (3, "Q1ZERO", juce::var ((juce::int64) 0)));
    source.addSpot (makeSpot (4, "Q1NONE", {}));

    EXPECT_EQ ((juce::int64) source.getLatestSpot ("Q1AAA")[SpotIds::spotId], 1);
    EXPECT_FALSE (source.getLatestSpot ("q1aaa").isValid());
    EXPECT_FALSE (source.getLatestSpot ("Q1QRT").isValid());
    EXPECT_FALSE (source.getLatestSpot ("Q1ZERO").isValid());
    EXPECT_FALSE (source.getLatestSpot ("Q1NONE").isValid());
    EXPECT_FALSE (source.getLatestSpot ("Q1XYZ").isValid());

    // The record itself is shared, not copied.
    auto latest = source.getLatestSpot ("Q1AAA");
    latest.setProperty (SpotIds::comments, "seen", nullptr);
    EXPECT_EQ (source.getSpots().getChild (0)[SpotIds::comments].toString(), "seen");
}

TEST (SpotStore, QueriesHonourMaxSpotAgeAndQRT)
{
    auto settings = spottest::makeSettings (30);
    spottest::StoreOnlySource source (settings);

    source.addSpot (makeSpot (1, "Q1AAA", ago (5),  14074000, "FT8"));
    source.addSpot (makeSpot (2, "Q1BBB", ago (29.5), 7074000, "FT8"));
    source.addSpot (makeSpot (3, "Q1OLD", ago (31), 14074000, "FT8"));
    source.addSpot (makeSpot (4, "Q1QRT", ago (1),  14074000, "FT8", true));
    source.addSpot (makeSpot (5, "Q1CW",  ago (1),  14062000, ""));
    source.addSpot (makeSpot (6, "Q1OUT", ago (1),  14400000, "FT8"));   // in no band
    source.addSpot (makeSpot (7, "Q1FUT", spottest::minutesAgo (-60), 14074000, "FT4"));   // from the future

    using Counts = std::map<juce::String, int>;
    // With false, 20m counts Q1AAA, Q1CW, Q1FUT and the QRT spot, while Q1OLD is past 30 minutes
    // and Q1OUT falls under the empty band name. A spot from the future still counts as fresh.
    EXPECT_EQ (source.countSpotsByBand (false), (Counts { { "", 1 }, { "20m", 4 }, { "40m", 1 } }));
    EXPECT_EQ (source.countSpotsByBand (true),  (Counts { { "", 1 }, { "20m", 3 }, { "40m", 1 } }));

    EXPECT_EQ (source.getActivatorsOn (14074000, "FT8"), juce::StringArray ({ "Q1AAA" }));
    // An empty mode matches every mode, so the FT4 spot joins; a zero frequency in the next rows
    // likewise matches any frequency. Results keep store order and leave out QRT and stale spots.
    EXPECT_EQ (source.getActivatorsOn (14074000, {}),    juce::StringArray ({ "Q1AAA", "Q1FUT" }));
    EXPECT_EQ (source.getActivatorsOn (0, "FT8"),        juce::StringArray ({ "Q1AAA", "Q1BBB", "Q1OUT" }));
    EXPECT_EQ (source.getActivatorsOn (0, {}),           juce::StringArray ({ "Q1AAA", "Q1BBB", "Q1CW", "Q1OUT", "Q1FUT" }));
    // Frequencies must match to the hertz.
    EXPECT_EQ (source.getActivatorsOn (14074001, {}),    juce::StringArray());

    EXPECT_TRUE (source.isSpotted ("Q1AAA"));
    EXPECT_FALSE (source.isSpotted ("Q1OLD"));
    EXPECT_FALSE (source.isSpotted ("Q1QRT"));

    // Read at each call: a longer maximum age takes the old spot back in.
    settings.setProperty (SettingsIds::maxSpotAge, 60, nullptr);
    EXPECT_TRUE (source.isSpotted ("Q1OLD"));
    // Q1OLD now joins the four 20m spots counted before.
    EXPECT_EQ (source.countSpotsByBand (false).at ("20m"), 5);

    // Absent setting: 30 minutes.
    settings.removeProperty (SettingsIds::maxSpotAge, nullptr);
    EXPECT_FALSE (source.isSpotted ("Q1OLD"));
}

TEST (SpotStore, IsSpottedTriesTheBaseCallsign)
{
    spottest::StoreOnlySource source (spottest::makeSettings());

    struct Case { const char* stored; const char* asked; bool spotted; };
    const Case cases[] = {
        { "EA8/N0CALL/P", "EA8/N0CALL/P", true },
        { "N0CALL",       "EA8/N0CALL/P", true },     // the longest part
        { "N0CALL/P",     "EA8/N0CALL/P", false },
        { "N0CALL",       "n0call",       false },
    };

    // Ids keep rising across cases, so no spot reuses an earlier id.
    juce::int64 id = 1;

    for (const auto& c : cases)
    {
        source.getSpots().removeAllChildren (nullptr);
        source.addSpot (makeSpot (id++, c.stored, ago (1)));
        // A compound call is also tried by its longest slash-separated part, so a stored N0CALL
        // matches EA8/N0CALL/P while a stored N0CALL/P does not.
        EXPECT_EQ (source.isSpotted (c.asked), c.spotted) << c.stored << " asked as " << c.asked;
    }
}
