#pragma once

#include "wsjtx/WSJTXStatus.h"

#include <optional>
#include <vector>

/** Every program heard on the WSJT-X link (two WSJT-X instances, JTDX beside WSJT-X ...), one entry per sender
    id: where its datagrams come from, its latest Status, and which instance the program follows: the one the
    operator pinned, or else the active one (the latest to change dial frequency, mode or DX call, or to
    transmit; ties go to the one heard most recently). An instance silent for 16 s drops out.

    Driven by explicit times, so that it needs no timer. Held by RadioStatus; written on the WSJT-X receive
    thread and read and pinned on the message thread (it has a lock of its own).
*/
class RadioInstances final
{
public:
    /** An instance counts as gone after this long without a Heartbeat or Status. */
    static constexpr juce::int64 offlineAfterMs = 16000;

    /** The most instances kept: a stream of datagrams with ever new ids (from a faulty or hostile sender)
        pushes out the one heard longest ago instead of growing the list without end. */
    static constexpr size_t maxInstances = 16;

    /** One program's radio status, with the address and port its datagrams come from. */
    struct Instance
    {
        juce::String id;                 /**< the sender id of its datagrams, e.g. "WSJT-X - IC7300" */
        juce::String address;            /**< dotted IPv4 address of its latest datagram */
        int port = 0;                    /**< UDP source port of its latest datagram */
        WSJTXStatus status;              /**< its latest Status; all zero or empty before the first */
        bool hasStatus = false;
        bool online = false;             /**< heard within the last 16 s */
        juce::int64 lastHeard = 0;       /**< ms since 1970 UTC of its latest Heartbeat or Status */
        juce::int64 lastActivity = 0;    /**< ms of its latest change of frequency, mode or DX call, or transmission */
    };

    /** What one Heartbeat or Status did to the instances. */
    struct Update
    {
        bool isNew = false;              /**< the first datagram ever from this id */
        bool cameBack = false;           /**< it had dropped out, or now speaks from another address or port */
        bool onlineSetChanged = false;   /**< an instance joined the online ones */
    };

    RadioInstances() = default;

    //==============================================================================
    /** A Heartbeat: the instance is heard at nowMs from this address and port. */
    Update heard (const juce::String& id, const juce::String& address, int port, juce::int64 nowMs);

    /** A Status: as heard(), and the status is stored; a change of dial frequency, mode or DX call, a
        transmitting status, or the first status of an instance makes it the most recently active one. */
    Update statusReceived (const WSJTXStatus& status, const juce::String& address, int port, juce::int64 nowMs);

    /** Instances silent for offlineAfterMs at nowMs drop out; returns their ids. A pin on one of them is
        released. */
    juce::StringArray expire (juce::int64 nowMs);

    //==============================================================================
    /** The operator chooses the instance to follow whatever the others do; an empty id follows the active
        one again. False (and nothing changes) for an id that is not online. */
    bool pin (const juce::String& id);

    /** The pinned instance's id; empty while the active one is followed. */
    juce::String getPinnedId() const;

    /** The id of the instance followed now: the pinned one, else the active one; empty when none is online. */
    juce::String getFollowedId() const;

    /** A copy of the followed instance; none when no instance is online. */
    std::optional<Instance> getFollowed() const;

    /** The instance that messages go to: the followed one, or while none is online the one followed last. */
    juce::String getTargetId() const;

    /** A copy of the instance with this id, online or not. */
    std::optional<Instance> find (const juce::String& id) const;

    /** Copies of the online instances, in the order they were first heard. */
    std::vector<Instance> getOnline() const;

    /** How many instances are online. */
    int getNumOnline() const;

private:
    Instance& touch (const juce::String& id, const juce::String& address, int port, juce::int64 nowMs, Update&);
    const Instance* followed() const;
    void noteFollowed();

    mutable juce::CriticalSection lock;
    std::vector<Instance> instances;
    juce::String pinnedId, lastFollowedId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioInstances)
};
