#pragma once

#include "radio/Clock.h"

#include "wsjtx/InstanceFollower.h"
#include "wsjtx/WSJTXDecode.h"
#include "wsjtx/WSJTXHeartbeat.h"
#include "wsjtx/WSJTXHeader.h"
#include "wsjtx/WSJTXQSOLogged.h"
#include "wsjtx/WSJTXStatus.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

class ActivatorRoster;
class AlertPlayer;
class DataMessageHistory;
class RadioStatus;
class SpottedActivators;

//==============================================================================
/** What the program decides about each WSJT-X datagram as it arrives: which program on the link is
    followed and its radio status, the message history, the roster, the alerts for decodes and the transmit
    watchdog, and which views need to show something new.

    Owned by the main component, whose WSJT-X listener slots forward to it. The datagram methods run on
    the link's receive thread; followChanged() on any thread, radioWentOffline() on the message thread. It only touches
    thread-safe stores and never waits for the message thread: what the views must do is handed out
    through the hooks, which are called on the receive thread and must only trigger or post work.
*/
class WsjtxTraffic final
{
public:
    /** Gives the current time in ms since 1970 UTC. */

    /** Where the decisions go. Each is called on the receive thread and must not wait; an empty one is
        skipped. */
    struct Hooks
    {
        std::function<void()> radioFieldChanged;            ///< the radio's frequency or mode is new, or WSJT-X is back
        std::function<void()> cardsChanged;                 ///< the cards' order, marks or filter may have changed
        std::function<void()> decodesToCount;               ///< takeDecodesToCount() has something for the graph
        std::function<void()> transmittingChanged;
        std::function<void (juce::int64 previousDialFrequency, bool followsAnother)> dialFrequencyChanged;
        std::function<void (const juce::String& previousDxCall)> dxCallChanged;
        std::function<void (const juce::String& instanceId)> instanceCameBack;   ///< heard again after silence
        std::function<void()> highlightsToRedo;             ///< another program is followed on the same frequency
        std::function<void()> instancesChanged;             ///< programs came or went, or another is followed
        std::function<void (const WSJTXQSOLogged&)> qsoLogged;
        std::function<void (const juce::String& adifText)> adifLogged;
    };

    WsjtxTraffic (DataMessageHistory& history, ActivatorRoster& roster, InstanceFollower& follower,
                  const SpottedActivators& spotted, AlertPlayer& alerts, RadioStatus& radioStatus,
                  Clock clock, Hooks hooks);

    //==============================================================================
    void heartbeatReceived (const WSJTXHeartbeat& heartbeat, const juce::String& address, int port);
    void statusReceived (const WSJTXStatus& status, const juce::String& address, int port);
    void decodeReceived (const WSJTXDecode& decode);
    void clearReceived();
    void qsoLoggedReceived (const WSJTXQSOLogged& qso);
    void loggedAdifReceived (const juce::String& adifText);
    void wsprDecodeReceived();

    /** What a change of the followed program's status means for the views (any thread): from a Status,
        or from the message thread's tick and the operator pinning a program. */
    void followChanged (const InstanceFollower::Change& change, bool fromStatus);

    //==============================================================================
    /** WSJT-X went silent (message thread): the next Status shows the radio again even if unchanged. */
    void radioWentOffline() noexcept                 { radioFieldShowsOffline = true; }

    /** From now on decodes are counted for the graph (it has a series to count them in). Any thread. */
    void startCountingDecodes() noexcept             { countingDecodes = true; }

    /** The decodes counted since the last call, for the graph's current column. Any thread. */
    int takeDecodesToCount() noexcept                { return pendingDecodes.exchange (0); }

private:
    void countDecode();

    DataMessageHistory& history;
    ActivatorRoster& roster;
    InstanceFollower& follower;
    const SpottedActivators& spotted;
    AlertPlayer& alerts;
    RadioStatus& radioStatus;
    const Clock clock;
    const Hooks hooks;

    std::atomic<bool> radioFieldShowsOffline { true };
    std::atomic<bool> countingDecodes { false };
    std::atomic<int> pendingDecodes { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WsjtxTraffic)
};
