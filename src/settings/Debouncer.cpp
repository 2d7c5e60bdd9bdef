#include "settings/Debouncer.h"

Debouncer::Debouncer (int quietInterval, int maxDelay)
    : quietIntervalMs (quietInterval), maxDelayMs (maxDelay)
{
}

Debouncer::~Debouncer()
{
    stopTimer (quietTimerId);
    stopTimer (maxDelayTimerId);
}

void Debouncer::trigger()
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto now = juce::Time::getMillisecondCounterHiRes();

    lastTriggerMs = now;
    startTimer (quietTimerId, quietIntervalMs);

    if (maxDelayMs > 0 && ! isTimerRunning (maxDelayTimerId))
    {
        burstStartMs = now;
        startTimer (maxDelayTimerId, maxDelayMs);
    }
}

void Debouncer::timerCallback (int timerID)
{
    // The framework's timer thread counts a newly started timer from its own last wake-up, so a timer
    // can fire early by as much as that (more on a busy machine): wait out what is left.
    const auto due = timerID == quietTimerId ? lastTriggerMs + quietIntervalMs
                                             : burstStartMs + maxDelayMs;
    const auto remainingMs = (int) std::ceil (due - juce::Time::getMillisecondCounterHiRes());

    if (remainingMs > 0)
    {
        startTimer (timerID, remainingMs);
        return;
    }

    stopTimer (quietTimerId);
    stopTimer (maxDelayTimerId);
    debounced();
}
