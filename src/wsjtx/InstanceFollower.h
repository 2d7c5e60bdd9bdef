#pragma once

#include "wsjtx/DialFrequencyHistory.h"
#include "wsjtx/RadioStatus.h"
#include "wsjtx/WSJTXHeartbeat.h"

#include <map>
#include <memory>

class WSJTXInterface;

/** Keeps the program on the WSJT-X instance it follows: each Heartbeat and Status goes into the instances of
    the shared RadioStatus, the followed instance's status becomes RadioStatus's latest status, the link's
    messages are aimed at that instance, and each instance's dial frequencies are kept apart so that a decoded
    line is given the frequency of the program that decoded it.

    Owned by the main component. Heartbeats, statuses and dial frequencies come on the WSJT-X receive thread;
    the silence check and the pin on the message thread. Each call reports what changed for the followed
    instance as one consistent step (it has a lock of its own and never waits for another thread).
*/
class InstanceFollower final
{
public:
    /** Neither is owned; both must outlive the follower. The link may be null (nothing is aimed). */
    InstanceFollower (RadioStatus& radioStatus, WSJTXInterface* link);

    /** What one event changed for the program. */
    struct Change
    {
        WSJTXStatus previous;             /**< the followed status before the event */
        WSJTXStatus current;              /**< and after it */
        bool followsAnother = false;      /**< the program now follows another instance than before */
        juce::String cameBack;            /**< an instance heard again after it dropped out or moved: its colours are unknown */
        juce::StringArray dropped;        /**< instances that went quiet */
        bool onlineSetChanged = false;    /**< an instance joined or left the online ones */

        bool frequencyChanged() const     { return previous.dialFrequency != current.dialFrequency; }
        bool dxCallChanged() const        { return previous.dxCall != current.dxCall; }
        bool transmittingChanged() const  { return previous.transmitting != current.transmitting; }
        bool radioChanged() const         { return frequencyChanged() || dxCallChanged() || previous.mode != current.mode; }
    };

    /** A Heartbeat from this address and port at nowMs. Receive thread. */
    Change heartbeat (const WSJTXHeartbeat& heartbeat, const juce::String& address, int port, juce::int64 nowMs);

    /** A Status from this address and port at nowMs. Receive thread. */
    Change status (const WSJTXStatus& status, const juce::String& address, int port, juce::int64 nowMs);

    /** Instances silent for 16 s at nowMs drop out. Message thread (the one-second tick). */
    Change expire (juce::int64 nowMs);

    /** The operator pins an instance (an empty id follows the active one again). Message thread. */
    Change pin (const juce::String& instanceId);

    /** The dial frequency the instance was on for most of [start, end]; 0 when unknown. Any thread. */
    juce::int64 dialFrequencyOf (const juce::String& instanceId, juce::int64 start, juce::int64 end) const;

    /** The id of the instance followed now; empty when none is online. */
    juce::String getFollowedId() const;

private:
    Change follow (const RadioInstances::Update&, const juce::String& instanceId);

    RadioStatus& radioStatus;
    WSJTXInterface* link;

    mutable juce::CriticalSection lock;
    juce::String followedId;
    std::map<juce::String, std::unique_ptr<DialFrequencyHistory>> dialHistories;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceFollower)
};
