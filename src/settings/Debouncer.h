#pragma once

#include <juce_events/juce_events.h>

/** Runs an action once per burst of triggers: after a quiet interval, or at the latest after a
    maximum delay from the burst's first trigger when the triggers never pause.

    A base class; the subclass supplies debounced(). Timer 0 measures the quiet interval, timer 1
    the maximum delay (none when maxDelayMs is 0 or less). Message thread only.
*/
class Debouncer : public juce::MultiTimer
{
public:
    Debouncer (int quietIntervalMs, int maxDelayMs);
    ~Debouncer() override;

    /** (Re)starts the quiet interval, and the maximum delay unless it is already running. */
    void trigger();

    /** Either timer, once its full interval has really passed: stops both and runs debounced(). */
    void timerCallback (int timerID) override;

    /** The action to run once per burst. */
    virtual void debounced() = 0;

    //==============================================================================
    static constexpr int quietTimerId = 0;
    static constexpr int maxDelayTimerId = 1;

    const int quietIntervalMs;
    const int maxDelayMs;

private:
    double lastTriggerMs = 0.0, burstStartMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Debouncer)
};
