#pragma once

#include "wsjtx/RadioInstances.h"
#include "wsjtx/WSJTXStatus.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

/** The latest Status of the WSJT-X instance the program follows, whether any instance is heard from at all
    (false after 16 s of silence), and every instance's own status.
    Process-wide, held through juce::SharedResourcePointer. Written on the WSJT-X receive thread, read on the
    message thread; `online` changes only on the message thread.
*/
class RadioStatus final : public juce::Timer,
                          private juce::AsyncUpdater
{
public:
    /** WSJT-X counts as offline after this long without a Heartbeat or Status. */
    static constexpr int defaultOfflineAfterMs = 16000;

    RadioStatus();

    /** A status with another silence limit (for tests). */
    explicit RadioStatus (int offlineAfterMs);

    ~RadioStatus() override;

    //==============================================================================
    /** True while WSJT-X is heard from. Listeners are told on the message thread, only on a real change. */
    juce::Value online;

    /** A sign of life (every Heartbeat and Status): online becomes true and the silence timer starts again.
        May be called on any thread; off the message thread the change is made there a moment later.
    */
    void markAlive();

    /** The silence limit passed: online becomes false. */
    void timerCallback() override;

    //==============================================================================
    /** Stores a new latest status as a whole. Any thread. */
    void setLastStatus (const WSJTXStatus& status);

    /** Stores a new latest status and returns the one it replaces, in one step. Any thread. */
    WSJTXStatus exchangeLastStatus (const WSJTXStatus& status);

    /** A consistent copy of the latest status; all zero, false or empty before the first. Any thread. */
    WSJTXStatus getLastStatus() const;

    /** The latest status's DX call alone (cheaper than a copy of the whole status). Any thread. */
    juce::String getDxCall() const;

    //==============================================================================
    /** Every program heard on the link with its own status, and which one is followed. Any thread. */
    RadioInstances instances;

private:
    void handleAsyncUpdate() override;
    void becomeAlive();

    const int offlineAfterMs;
    mutable juce::CriticalSection statusLock;
    WSJTXStatus lastStatus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioStatus)
};
