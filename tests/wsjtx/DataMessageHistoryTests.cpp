/*
 * Tests for DataMessageHistory. They cover a capacity of 10000, where the oldest message is pushed
 * out; per-callsign lookups that match exactly and keep decode-time order; a clear that moves the
 * start time but keeps the messages; and adds from another thread, announced to change listeners
 * on the message thread. ChangeCounter counts those announcements and checks the thread each one
 * arrives on.
 */
#include "support/TestHelpers.h"
#include "wsjtx/DataMessageHistory.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // The text is derived from the sender, so a reader can tell whether it saw a whole message.
    DecodedMessage messageFrom (const juce::String& sender, juce::int64 decodeTime)
    {
        DecodedMessage m;
        m.sender = sender;
        m.decodeTime = decodeTime;
        m.text = "CQ " + sender;
        return m;
    }

    struct ChangeCounter final : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            // Every announcement must arrive on the message thread, even after an add from another
            // thread.
            EXPECT_TRUE (juce::MessageManager::existsAndIsCurrentThread());
            ++changes;
        }

        int changes = 0;
    };
}

TEST (DataMessageHistory, keepsTheLatestTenThousandInOrder)
{
    DataMessageHistory history;
    // Added first, so this is the message the 10001st add pushes out.
    history.add (messageFrom ("Q1AAA", 0));

    // Odd i gives W9XYZ and even i gives K1ABC, so K1ABC holds times 2 to 9998, 4999 messages. The
    // add of time 10000 below makes it 5000, from 2 to 10000.
    for (juce::int64 i = 1; i < 10000; ++i)
        history.add (messageFrom (i % 2 == 0 ? "K1ABC" : "W9XYZ", i));

    EXPECT_EQ (history.size(), 10000u);
    EXPECT_EQ (history.messagesFrom ("Q1AAA").size(), 1u);
    EXPECT_TRUE (history.messagesFrom ("q1aaa").empty()) << "callsigns compare exactly";

    history.add (messageFrom ("K1ABC", 10000));
    EXPECT_EQ (history.size(), 10000u);
    EXPECT_EQ (history.getNumAdded(), 10001u) << "the count of additions includes the pushed-out one";
    EXPECT_TRUE (history.messagesFrom ("Q1AAA").empty()) << "the 10001st message pushed out the first";

    const auto k1abc = history.messagesFrom ("K1ABC");
    ASSERT_EQ (k1abc.size(), 5000u);
    EXPECT_EQ (k1abc.front().decodeTime, 2);
    EXPECT_EQ (k1abc.back().decodeTime, 10000);
    EXPECT_TRUE (std::is_sorted (k1abc.begin(), k1abc.end(),
                                 [] (const auto& a, const auto& b) { return a.decodeTime < b.decodeTime; }));
    // An empty callsign matches nothing.
    EXPECT_TRUE (history.messagesFrom ({}).empty());
}

TEST (DataMessageHistory, aClearMovesTheStartTimeAndKeepsTheMessages)
{
    // The owner marks the session's start; until then every message belongs to it.
    DataMessageHistory history;
    EXPECT_EQ (history.getStartTime(), 0);

    ChangeCounter counter;
    history.addChangeListener (&counter);

    history.add (messageFrom ("K1ABC", 1));

    // The start time is 0 here, so clearedAt is 5.
    const auto clearedAt = history.getStartTime() + 5;
    history.markCleared (clearedAt);
    EXPECT_EQ (history.getStartTime(), clearedAt);
    EXPECT_EQ (history.messagesFrom ("K1ABC").size(), 1u);

    // The clear, or the add before it, is announced once the message loop runs.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return counter.changes > 0; }));
    history.removeChangeListener (&counter);
}

TEST (DataMessageHistory, addsFromAnotherThreadAreAnnouncedOnTheMessageThread)
{
    DataMessageHistory history;
    ChangeCounter counter;
    history.addChangeListener (&counter);

    // The receiver adds 1000 messages while the main thread reads at the same time.
    std::thread receiver ([&]
    {
        for (int i = 0; i < 1000; ++i)
            history.add (messageFrom ("K1ABC", i));
    });

    // Readers run meanwhile and always see whole messages.
    while (history.size() < 1000)
        for (const auto& m : history.messagesFrom ("K1ABC"))
            ASSERT_EQ (m.text, "CQ K1ABC");

    receiver.join();
    // Announcements of the background adds reach the counter once the message loop runs.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return counter.changes > 0; }));
    history.removeChangeListener (&counter);
}
