/*
 * Tests ActivatorRecord's accessors and ActivatorRoster, which keeps one record per callsign and
 * fills it from spot trees and WSJT-X decodes. The helpers build a spot and a decode with fixed
 * values. Each test feeds them through updateFromSpot or updateFromDecode, then reads the result
 * back through lookUp, or through find and getRecords while holding getLock. Every time goes in as
 * an argument measured against a fixed now, so the wall clock never decides a result. The cases
 * cover record order, exact callsign matching, purging by idle minutes, and the action messages
 * that the roster delivers on the message thread.
 */
#include "support/TestHelpers.h"

#include "activators/ActivatorRoster.h"
#include "spots/SpotRecord.h"

#include <thread>

namespace
{
    // One minute in milliseconds, the unit of every time handed to the record and roster.
    constexpr juce::int64 minute = 60 * 1000;
    constexpr juce::int64 now = 1'800'000'000'000;   // a fixed "now" for the timing cases

    // Mode is always "FT8" here, which accessorsReadTheSpot relies on; frequency and reference
    // only vary where a test checks them.
    juce::ValueTree makeSpot (const juce::String& activator, int program, juce::int64 time,
                              juce::int64 frequency = 14'062'000, const juce::String& reference = "QQ/ZZ-001")
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::program, program, nullptr);
        spot.setProperty (SpotIds::time, time, nullptr);
        spot.setProperty (SpotIds::activator, activator, nullptr);
        spot.setProperty (SpotIds::frequency, frequency, nullptr);
        spot.setProperty (SpotIds::mode, "FT8", nullptr);
        spot.setProperty (SpotIds::locationCode, reference, nullptr);
        return spot;
    }

    // The deltaFrequency of 1500 set here is what the CQ test reads back as 1500u from lastCQ.
    WSJTXDecode makeDecode (const juce::String& message, juce::uint32 timeOfDay = 45'000)
    {
        WSJTXDecode decode;
        decode.time = timeOfDay;
        decode.snr = -12;
        decode.deltaFrequency = 1500;
        decode.mode = "~";
        decode.message = message;
        return decode;
    }

    /** Collects the action messages the roster sends, on the message thread. */
    struct MessageCollector final : public juce::ActionListener
    {
        // Runs on the message thread, so the tests pump the message loop before they count
        // messages.
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    };
}

//==============================================================================
TEST (ActivatorRecord, accessorsWithoutASpotGiveTheirDefaults)
{
    ActivatorRecord record;
    record.callsign = "Q1AAA";

    // Without a spot, the numeric accessors give -1 and the text accessors give empty strings.
    EXPECT_EQ (record.getSpotTime(), -1);
    EXPECT_EQ (record.getSpotFrequency(), -1);
    EXPECT_EQ (record.getSpotMode(), "");
    EXPECT_EQ (record.getLocationCode(), "");
    EXPECT_EQ (record.getGridSquare(), "");
    EXPECT_FALSE (record.isQRT());
    EXPECT_FALSE (record.heardRecently (now));
}

TEST (ActivatorRecord, accessorsReadTheSpot)
{
    ActivatorRecord record;
    record.spot = makeSpot ("Q1AAA", SpotProgram::sota, now - 5 * minute, 7'032'500, "QQ/AB-012");
    record.spot.setProperty (SpotIds::gridSquare, "JN47", nullptr);
    record.spot.setProperty (SpotIds::isQRT, true, nullptr);

    EXPECT_EQ (record.getSpotTime(), now - 5 * minute);
    EXPECT_EQ (record.getSpotFrequency(), 7'032'500);
    EXPECT_EQ (record.getSpotMode(), "FT8");
    EXPECT_EQ (record.getLocationCode(), "QQ/AB-012");
    EXPECT_EQ (record.getGridSquare(), "JN47");
    EXPECT_TRUE (record.isQRT());

    // Removing only the time property brings back the -1 default even though the spot stays valid.
    record.spot.removeProperty (SpotIds::time, nullptr);
    EXPECT_EQ (record.getSpotTime(), -1);
}

TEST (ActivatorRecord, heardRecentlyEndsAtExactlyThirtyMinutes)
{
    ActivatorRecord record;
    // The 30-minute window is open at its far end: exactly 30 minutes ago is not recent, but one
    // millisecond later is.
    record.lastHeard = now - 30 * minute;
    EXPECT_FALSE (record.heardRecently (now));

    record.lastHeard = now - 30 * minute + 1;
    EXPECT_TRUE (record.heardRecently (now));
}

TEST (ActivatorRecord, minutesSinceActivityCountsFromTheLaterOfSpotAndHeard)
{
    struct Case { juce::int64 spotAge; bool hasSpot; bool spotHasTime; juce::int64 heardAge; juce::int64 expected; };

    // Activity is the later of spot time and lastHeard. In the second case the spot is 600 minutes
    // old and the station was heard 239 minutes ago, so the answer is 239. In the fourth case, 61
    // minutes less 1 ms truncates to 60.
    const Case cases[] = {
        { 10 * minute,      true,  true,  0,                   10 },   // never heard: the spot counts
        { 600 * minute,     true,  true,  239 * minute,        239 },  // heard later than the old spot
        { 5 * minute,       true,  true,  50 * minute,         5 },    // spotted later than heard
        { 0,                false, false, 61 * minute - 1,     60 },   // whole minutes, towards zero
        { 0,                true,  false, 20 * minute,         20 },   // a spot without time counts as 0
    };

    for (const auto& c : cases)
    {
        ActivatorRecord record;

        if (c.hasSpot)
        {
            record.spot = makeSpot ("Q1AAA", 0, now - c.spotAge);
            if (! c.spotHasTime)
                record.spot.removeProperty (SpotIds::time, nullptr);
        }

        // A heardAge of 0 means never heard, so lastHeard keeps its default.
        if (c.heardAge != 0)
            record.lastHeard = now - c.heardAge;

        EXPECT_EQ (record.minutesSinceActivity (now), c.expected) << c.spotAge << " " << c.heardAge;
    }
}

//==============================================================================
TEST (ActivatorRoster, aStationHeardCallingCQButNeverSpottedHasARecordWithoutSpot)
{
    ActivatorRoster roster;
    DecodedMessage parsed;
    parsed.sender = "Q1AAA";
    parsed.decodeTime = now;
    parsed.isCQ = true;
    // The DecodedMessage overload takes the sender, time and CQ flag from the parsed message. The
    // other tests pass them separately.
    roster.updateFromDecode (makeDecode ("CQ Q1AAA JN47"), parsed);

    const auto record = roster.lookUp ("Q1AAA");
    ASSERT_TRUE (record.has_value());
    EXPECT_FALSE (record->spot.isValid());
    EXPECT_EQ (record->lastHeard, now);
    EXPECT_EQ (record->lastCQ.message, "CQ Q1AAA JN47");
    EXPECT_EQ (record->lastCQ.deltaFrequency, 1500u);
}

TEST (ActivatorRoster, theSpotHandedInLastWinsWhateverItsTime)
{
    ActivatorRoster roster;
    auto sota = makeSpot ("Q1AAA", SpotProgram::sota, now, 14'062'000, "QQ/AB-001");
    auto pota = makeSpot ("Q1AAA", SpotProgram::pota, now - 30 * minute, 14'074'000, "QQ-0001");

    // The POTA spot is 30 minutes older than the SOTA one, yet it replaces it because it was
    // handed in second.
    roster.updateFromSpot (sota);
    roster.updateFromSpot (pota);

    // find returns a pointer into the roster's records, so it is only used while this lock is
    // held.
    const juce::ScopedLock sl (roster.getLock());
    auto* record = roster.find ("Q1AAA");
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->spot, pota);
    EXPECT_EQ (record->getLocationCode(), "QQ-0001");
    EXPECT_EQ (roster.getRecords().size(), 1u);

    // The record shares the tree with the store: later changes show through.
    pota.setProperty (SpotIds::gridSquare, "IO91", nullptr);
    // ValueTree copies share their data, so a property set on pota shows through record->spot.
    EXPECT_EQ (record->getGridSquare(), "IO91");
}

TEST (ActivatorRoster, anOlderDecodeKeepsLastHeardButAnOlderCQStillReplacesLastCQ)
{
    ActivatorRoster roster;
    roster.updateFromDecode (makeDecode ("CQ SOTA Q1AAA JN47", 60'000), "Q1AAA", now, true);
    // A newer non-CQ decode moves lastHeard forward but leaves lastCQ alone.
    roster.updateFromDecode (makeDecode ("Q9ZZZ Q1AAA -10", 75'000), "Q1AAA", now + minute, false);

    auto record = roster.lookUp ("Q1AAA");
    EXPECT_EQ (record->lastHeard, now + minute);
    EXPECT_EQ (record->lastCQ.message, "CQ SOTA Q1AAA JN47");   // a reply is not a CQ

    // This CQ is older than lastHeard. lastHeard stays at now + minute, but lastCQ still takes
    // this message and its time of day.
    roster.updateFromDecode (makeDecode ("CQ Q1AAA JN47", 30'000), "Q1AAA", now - minute, true);

    record = roster.lookUp ("Q1AAA");
    EXPECT_EQ (record->lastHeard, now + minute);
    EXPECT_EQ (record->lastCQ.message, "CQ Q1AAA JN47");
    EXPECT_EQ (record->lastCQ.time, 30'000u);
}

TEST (ActivatorRoster, callsignsThatDifferInCaseAreTwoRecordsInOrderOfAppearance)
{
    ActivatorRoster roster;
    roster.updateFromSpot (makeSpot ("Q1AAA", 0, now));
    // Callsigns match exactly, so the lower-case one gets its own record, which has no spot
    // because it was only heard.
    roster.updateFromDecode (makeDecode ("CQ q1aaa"), "q1aaa", now, true);
    roster.updateFromSpot (makeSpot ("Q2BBB", 1, now));

    const juce::ScopedLock sl (roster.getLock());
    ASSERT_EQ (roster.getRecords().size(), 3u);
    EXPECT_EQ (roster.getRecords()[0].callsign, "Q1AAA");
    EXPECT_EQ (roster.getRecords()[1].callsign, "q1aaa");
    EXPECT_EQ (roster.getRecords()[2].callsign, "Q2BBB");
    EXPECT_TRUE (roster.getRecords()[0].spot.isValid());
    EXPECT_FALSE (roster.getRecords()[1].spot.isValid());
    // A lookup in the other case finds nothing.
    EXPECT_EQ (roster.find ("q2bbb"), nullptr);
}

// A record is purged when its minutes since activity exceed 240. KEEP1 counts from its decode, 239
// minutes ago, not from its ten-hour-old spot. OLD3's missing time counts as 0, so its idle time
// is enormous.
TEST (ActivatorRoster, purgeRemovesOnlyRecordsIdleForMoreThan240MinutesAndKeepsTheOrder)
{
    ActivatorRoster roster;

    // Idle 241 minutes, never heard: removed.
    roster.updateFromSpot (makeSpot ("OLD1", 0, now - 241 * minute));
    // Heard 239 minutes ago, spot ten hours old: stays.
    roster.updateFromSpot (makeSpot ("KEEP1", 0, now - 600 * minute));
    roster.updateFromDecode (makeDecode ("CQ KEEP1"), "KEEP1", now - 239 * minute, true);
    // Exactly 240 minutes idle: stays.
    roster.updateFromSpot (makeSpot ("KEEP2", 1, now - 240 * minute));
    // Heard only, 300 minutes ago: removed.
    roster.updateFromDecode (makeDecode ("CQ OLD2"), "OLD2", now - 300 * minute, true);
    // A spot without time and never heard counts from 1970: removed.
    auto timeless = makeSpot ("OLD3", 0, 0);
    timeless.removeProperty (SpotIds::time, nullptr);
    roster.updateFromSpot (timeless);
    // Fresh: stays.
    roster.updateFromSpot (makeSpot ("KEEP3", 0, now - minute));

    // The survivors keep their original order of appearance.
    roster.purge (now);

    const juce::ScopedLock sl (roster.getLock());
    juce::StringArray left;
    for (auto& record : roster.getRecords())
        left.add (record.callsign);

    EXPECT_EQ (left.joinIntoString (","), "KEEP1,KEEP2,KEEP3");
}

TEST (ActivatorRoster, everyUpdateAnnouncesTheCallsignOnTheMessageThread)
{
    ActivatorRoster roster;
    MessageCollector collector;
    roster.addActionListener (&collector);

    roster.updateFromSpot (makeSpot ("Q1AAA", 0, now));
    // The decode comes from another thread, yet its announcement arrives on the message thread
    // after the spot's.
    std::thread receiveThread ([&roster] { roster.updateFromDecode (makeDecode ("Q1AAA Q2BBB R-05"), "Q2BBB", now, false); });
    receiveThread.join();

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return collector.messages.size() == 2; }));
    EXPECT_EQ (collector.messages.joinIntoString (","), "Q1AAA,Q2BBB");

    // Both records are removed here. Running posted work gives any stray message the chance to
    // arrive, and the count must still be 2.
    roster.purge (now + 1000 * minute);   // removals are not announced
    ASSERT_TRUE (testhelpers::runPostedWork (2));
    EXPECT_EQ (collector.messages.size(), 2);

    // The collector is destroyed before the roster, so it has to stop listening first.
    roster.removeActionListener (&collector);
}

TEST (ActivatorRoster, decodesFromAnotherThreadWhileTheMessageThreadReadsUnderTheLock)
{
    ActivatorRoster roster;
    std::atomic<bool> done { false };

    std::thread receiveThread ([&]
    {
        // 2000 decodes over 300 distinct callsigns, R0 to R299, with every third one a CQ.
        for (int i = 0; i < 2000; ++i)
            roster.updateFromDecode (makeDecode ("CQ"), "R" + juce::String (i % 300), now + i, (i % 3) == 0);
        done = true;
    });

    int spots = 0;
    // The main thread adds spots and walks the records under the lock while the receive thread
    // writes.
    while (! done)
    {
        roster.updateFromSpot (makeSpot ("S" + juce::String (spots++ % 50), 0, now));

        const juce::ScopedLock sl (roster.getLock());
        for (auto& record : roster.getRecords())
            EXPECT_TRUE (record.callsign.isNotEmpty());
    }

    receiveThread.join();
    roster.purge (now);
    // Purging at now removes nothing, because every decode is at now or later and every spot is at
    // now. That leaves 300 heard callsigns plus up to 50 spotted ones, fewer if the loop ended
    // before S49 was reached.
    EXPECT_EQ ((int) roster.getRecords().size(), 300 + juce::jmin (spots, 50));
}
