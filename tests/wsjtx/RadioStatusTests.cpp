/*
 * Checks RadioStatus, which holds an online juce::Value that markAlive sets and a silence timer
 * clears, plus a last status shared across threads. The tests pump the message loop so the timer
 * can fire and posted notifications can arrive, which makes their timings real milliseconds.
 */
#include "support/TestHelpers.h"
#include "wsjtx/RadioStatus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    /** Counts the change notifications of a juce::Value (they arrive on the message thread). */
    struct ChangeCounter final : public juce::Value::Listener
    {
        // Registers on construction and unregisters on destruction, so the Value must outlive the
        // counter.
        explicit ChangeCounter (juce::Value& v) : value (v)   { value.addListener (this); }
        ~ChangeCounter() override                              { value.removeListener (this); }

        void valueChanged (juce::Value&) override              { ++changes; }

        juce::Value& value;
        int changes = 0;
    };
}

TEST (RadioStatus, goesOfflineAfterSilenceAndStaysOnlineWhileHeardFrom)
{
    // A shortened silence limit stands in for the real 16 s.
    RadioStatus status (1000);
    ChangeCounter counter (status.online);

    EXPECT_FALSE ((bool) status.online.getValue());
    EXPECT_FALSE (status.isTimerRunning()) << "no timer before the first sign of life";

    status.markAlive();
    EXPECT_TRUE ((bool) status.online.getValue());
    // 600 ms is below the 1000 ms limit, so the status is still online here.
    testhelpers::runMessageLoopFor (600);

    // A sign of life before the limit: still online, and no second notification.
    status.markAlive();
    // Another 600 ms makes 1200 ms since the first sign of life, past the limit; staying online
    // proves that the second markAlive restarted the countdown.
    testhelpers::runMessageLoopFor (600);
    EXPECT_TRUE ((bool) status.online.getValue()) << "the silence timer restarted";
    EXPECT_EQ (counter.changes, 1);

    // Allows up to 3000 ms for the timer to fire after the last markAlive.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! (bool) status.online.getValue(); }, 3000));
    ASSERT_TRUE (testhelpers::runPostedWork());   // the value's listeners hear of it asynchronously
    EXPECT_EQ (counter.changes, 2);

    // Further ticks change nothing.
    testhelpers::runMessageLoopFor (1200);
    // Two notifications so far, one online and one offline; further ticks while offline must not
    // set the value again.
    EXPECT_EQ (counter.changes, 2);
    EXPECT_FALSE ((bool) status.online.getValue());
}

TEST (RadioStatus, signsOfLifeFromTheReceiveThreadReachTheMessageThread)
{
    RadioStatus status;
    // markAlive runs on a plain std::thread with no message loop, and the flag appears only once
    // the loop runs, so the update is handed over to the message thread.
    std::thread receiver ([&] { status.markAlive(); });
    receiver.join();

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return (bool) status.online.getValue(); }));
    EXPECT_TRUE (status.isTimerRunning());
    EXPECT_EQ (status.getTimerInterval(), RadioStatus::defaultOfflineAfterMs);
}

TEST (RadioStatus, theLastStatusIsNeverSeenHalfAssigned)
{
    RadioStatus radio;
    EXPECT_EQ (radio.getLastStatus().dialFrequency, 0u);
    EXPECT_TRUE (radio.getLastStatus().dxCall.isEmpty());

    // Two statuses whose fields belong together; a reader must see one or the other.
    WSJTXStatus a, b;
    a.dialFrequency = 14074000;  a.dxCall = "K1ABC";  a.dxGrid = "FN42";  a.mode = "FT8";
    b.dialFrequency = 7074000;   b.dxCall = "JA1XYZ"; b.dxGrid = "PM95";  b.mode = "FT4";

    radio.setLastStatus (a);
    std::atomic<bool> running { true };
    std::thread writer ([&]
    {
        for (int i = 0; running; ++i)
            radio.setLastStatus ((i & 1) != 0 ? a : b);
    });

    int mixed = 0;

    // 20000 reads race a writer that alternates between a and b; any read whose four fields match
    // neither whole status counts as mixed.
    for (int i = 0; i < 20000; ++i)
    {
        const auto s = radio.getLastStatus();
        const bool isA = s.dialFrequency == a.dialFrequency && s.dxCall == a.dxCall && s.dxGrid == a.dxGrid && s.mode == a.mode;
        const bool isB = s.dialFrequency == b.dialFrequency && s.dxCall == b.dxCall && s.dxGrid == b.dxGrid && s.mode == b.mode;
        mixed += (isA || isB) ? 0 : 1;
    }

    running = false;
    writer.join();
    EXPECT_EQ (mixed, 0);

    // exchangeLastStatus stores the new status and returns the one it replaced, which is a or b
    // depending on where the writer stopped.
    const auto previous = radio.exchangeLastStatus (a);
    EXPECT_TRUE (previous.dxCall == "K1ABC" || previous.dxCall == "JA1XYZ");
    EXPECT_EQ (radio.getLastStatus().dxCall, "K1ABC");
}
