#include "app/MainComponentHarness.h"
#include "logs/HunterLog.h"
#include "radio/TimeFunctions.h"
#include "wsjtx/DataMessageHistory.h"

// The program has one "now": the clock it was given. Moved a day ahead of the system's clock, every
// part of it agrees with that clock: the poll's age limit and the spots' ages, the cards, the band
// summary, the decodes and their dial frequency, the worked marks, the ADIF file's name and the
// roster's purge. A part still reading the system's clock would see these spots a day in the future.

using maintest::Harness;
using maintest::Status;

TEST (MainComponentClock, aClockADayAheadIsTheWholeProgramsNow)
{
    constexpr juce::int64 minute = 60000, day = 86400000;
    Harness h ({}, juce::Time::currentTimeMillis() + day);

    // The service answers in the program's time: one spot 7 minutes old and one past the 30-minute
    // maximum, which the poll leaves out.
    h.services.setAnswer ("/api/spots/10/all/data", spottest::listJson<spottest::SotaSpot> ({
        { 1, "W9XYZ", h.now - 7 * minute, "14.074", "FT8", "W9/IL-001" },
        { 2, "Q2BBB", h.now - 40 * minute, "14.074", "FT8", "Q2/AB-002" } }));

    auto& sota = h.main->getSotaSpots();
    ASSERT_TRUE (spottest::fetchNow (sota));
    ASSERT_TRUE (sota.getLatestSpot ("W9XYZ").isValid());
    EXPECT_FALSE (sota.getLatestSpot ("Q2BBB").isValid());

    // A stale spot that reached the store anyway counts nowhere.
    h.addSotaSpot ({ 3, "Q3CCC", h.now - 40 * minute, "7.074", "FT8", "Q3/AB-003" });

    ASSERT_TRUE (h.send (Status {}.datagram()));
    EXPECT_EQ (h.main->getBandSummary().getText(), "20m: 1");
    ASSERT_EQ (h.main->getCardStack().getNumCards(), 1);
    const auto* card = h.main->getCardStack().getCard (0);
    EXPECT_EQ (card->getCallsign(), "W9XYZ");
    EXPECT_EQ (card->getDetailLabel().getText(), "20m FT8, 7 min ago");
    EXPECT_FALSE (card->getSortFacts().heard);

    // A CQ heard 15 s ago: on the program's UTC day, on the dial, and heard recently.
    const auto heardAt = h.now - 15000;
    ASSERT_TRUE (h.send (maintest::decode ("CQ W9XYZ EN52", maintest::msOfDay (heardAt))));
    juce::SharedResourcePointer<DataMessageHistory> history;
    const auto messages = history->messagesFrom ("W9XYZ");
    ASSERT_FALSE (messages.empty());
    EXPECT_EQ (messages.back().decodeTime, timeOfDayToEpoch (maintest::msOfDay (heardAt), h.now));
    EXPECT_EQ (messages.back().dialFrequency, 14074000);
    ASSERT_EQ (h.main->getCardStack().getNumCards(), 1);
    EXPECT_TRUE (h.main->getCardStack().getCard (0)->getSortFacts().heard);

    // A contact logged now: worked today by the program's day, and the ADIF file named with its date.
    ASSERT_TRUE (h.send (maintest::loggedOnTheDayOf (maintest::capture ("05_QSOLogged.hex"), h.now)));
    juce::SharedResourcePointer<HunterLog> hunterLog;
    EXPECT_EQ (hunterLog->needFor (sota.getLatestSpot ("W9XYZ"), h.now), Need::workedToday);
    EXPECT_TRUE (h.main->getCardStack().getCard (0)->getSortFacts().worked);

    ASSERT_TRUE (h.send (maintest::capture ("12_LoggedADIF.hex")));
    ASSERT_EQ (h.chooserCalls.size(), 1);
    EXPECT_TRUE (h.chooserCalls[0].startsWith (formatUtc (h.now, "%Y-%m-%d-"))) << h.chooserCalls[0];

    // Five hours later by the program's clock, the idle activators have left the roster.
    juce::SharedResourcePointer<ActivatorRoster> roster;
    ASSERT_TRUE (roster->lookUp ("W9XYZ").has_value());
    h.now += 5 * 60 * minute;
    h.main->tick();
    EXPECT_FALSE (roster->lookUp ("W9XYZ").has_value());
    EXPECT_FALSE (roster->lookUp ("Q3CCC").has_value());
}
