#pragma once

#include <juce_events/juce_events.h>

#include <functional>

//==============================================================================
/** A piece of message-thread work that any thread may ask for, where a burst of requests runs it
    once: trigger() from anywhere, the function runs on the message thread soon after, once for every
    burst (a request made while it runs gives one more run). Owned by the object whose work it is;
    destroying it cancels a pending run.

    The main component folds card rebuilds, band-summary updates and graph increments through these,
    so that a flood of WSJT-X datagrams reaches the message thread as a handful of updates.
*/
class CoalescedCall final : private juce::AsyncUpdater
{
public:
    explicit CoalescedCall (std::function<void()> work) : function (std::move (work)) {}

    ~CoalescedCall() override   { cancelPendingUpdate(); }

    /** Asks for one run on the message thread. Any thread; never waits. */
    void trigger()              { triggerAsyncUpdate(); }

    /** Runs now if a run is pending (message thread). */
    void flush()                { handleUpdateNowIfNeeded(); }

private:
    void handleAsyncUpdate() override   { function(); }

    std::function<void()> function;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoalescedCall)
};
