#include "settings/Debouncer.h"

#include "support/TestHelpers.h"

namespace
{
    /** Notes when each debounced() call happens, in milliseconds since it was made. */
    struct RecordingDebouncer final : Debouncer
    {
        using Debouncer::Debouncer;

        void debounced() override   { calls.push_back (juce::Time::getMillisecondCounterHiRes() - start); }

        double start = juce::Time::getMillisecondCounterHiRes();
        std::vector<double> calls;
    };

    /** Triggers every intervalMs for durationMs while the message loop runs; returns when the last trigger was. */
    double triggerEvery (RecordingDebouncer& d, int intervalMs, int durationMs)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + durationMs;
        double last = 0;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            d.trigger();
            last = juce::Time::getMillisecondCounterHiRes() - d.start;
            testhelpers::runMessageLoopFor (intervalMs);
        }

        return last;
    }
}

TEST (Debouncer, ABurstRunsOnceAfterTheQuietInterval)
{
    RecordingDebouncer d (200, 2000);
    const auto lastTrigger = triggerEvery (d, 20, 300);

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! d.calls.empty(); }, 2000));
    testhelpers::runPostedWork();   // a run stops both timers: nothing more can come

    ASSERT_EQ (d.calls.size(), 1u);
    EXPECT_GE (d.calls[0] - lastTrigger, 150.0);   // JUCE timers may fire a little early
    EXPECT_LT (d.calls[0] - lastTrigger, 400.0);
    EXPECT_FALSE (d.isTimerRunning (Debouncer::quietTimerId) || d.isTimerRunning (Debouncer::maxDelayTimerId));
}

TEST (Debouncer, ANeverQuietStreamRunsAtLeastEveryMaxDelay)
{
    RecordingDebouncer d (200, 600);
    triggerEvery (d, 50, 2000);   // never quiet for 200 ms

    ASSERT_GE (d.calls.size(), 2u);
    EXPECT_GE (d.calls[0], 550.0);
    EXPECT_LT (d.calls[0], 900.0);

    for (size_t i = 1; i < d.calls.size(); ++i)
        EXPECT_LT (d.calls[i] - d.calls[i - 1], 900.0);
}

TEST (Debouncer, WithoutAMaximumOnlyQuietEndsABurst)
{
    RecordingDebouncer d (200, 0);
    triggerEvery (d, 50, 1000);
    EXPECT_TRUE (d.calls.empty());
    EXPECT_FALSE (d.isTimerRunning (Debouncer::maxDelayTimerId));

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! d.calls.empty(); }, 1000));
}
