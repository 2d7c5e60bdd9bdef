#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Calls a function once, a given time after start(), unless it is destroyed first: unlike
    juce::Timer::callAfterDelay, nothing is left behind when its owner goes before the time is up.
    Owned by a component; message thread only.
*/
class DelayedCall final : private juce::Timer
{
public:
    DelayedCall() = default;
    ~DelayedCall() override;

    /** Calls the function once, delayMs from now; a call still waiting is replaced. */
    void start (int delayMs, std::function<void()> function);

    /** True while a call is waiting. */
    bool isWaiting() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;

    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayedCall)
};
