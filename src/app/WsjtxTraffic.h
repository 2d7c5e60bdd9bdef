#pragma once

#include "wsjtx/WSJTXDecode.h"
#include "wsjtx/WSJTXHeader.h"
#include "wsjtx/WSJTXQSOLogged.h"
#include "wsjtx/WSJTXStatus.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

class ActivatorRoster;
class AlertPlayer;
class DataMessageHistory;
class DialFrequencyHistory;
class RadioStatus;
class SpottedActivators;

//==============================================================================
/** What the program decides about each WSJT-X datagram as it arrives: the radio status and the dial
    frequency history, the message history, the roster, the alerts for decodes and the transmit
    watchdog, and which views need to show something new.

    Owned by the main component, whose WSJT-X listener slots forward to it. Every method except
    radioWentOffline() and takeDecodesToCount() runs on the link's receive thread. It only touches
    thread-safe stores and never waits for the message thread: what the views must do is handed out
    through the hooks, which are called on the receive thread and must only trigger or post work.
*/
class WsjtxTraffic final
{
public:
    /** Gives the current time in ms since 1970 UTC. */
    using Clock = std::function<juce::int64()>;

    /** Where the decisions go. Each is called on the receive thread and must not wait; an empty one is
        skipped. */
    struct Hooks
    {
        std::function<void()> radioFieldChanged;            ///< the radio's frequency or mode is new, or WSJT-X is back
        std::function<void()> cardsChanged;                 ///< the cards' order, marks or filter may have changed
        std::function<void()> decodesToCount;               ///< takeDecodesToCount() has something for the graph
        std::function<void()> transmittingChanged;
        std::function<void (juce::int64 previousDialFrequency)> dialFrequencyChanged;
        std::function<void (const juce::String& previousDxCall)> dxCallChanged;
        std::function<void (const WSJTXQSOLogged&)> qsoLogged;
        std::function<void (const juce::String& adifText)> adifLogged;
    };

    WsjtxTraffic (DataMessageHistory& history, ActivatorRoster& roster, DialFrequencyHistory& dialFrequencies,
                  const SpottedActivators& spotted, AlertPlayer& alerts, RadioStatus& radioStatus,
                  Clock clock, Hooks hooks);

    //==============================================================================
    void heartbeatReceived();
    void statusReceived (const WSJTXStatus& status);
    void decodeReceived (const WSJTXDecode& decode);
    void clearReceived();
    void qsoLoggedReceived (const WSJTXQSOLogged& qso);
    void loggedAdifReceived (const juce::String& adifText);
    void wsprDecodeReceived();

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
    DialFrequencyHistory& dialFrequencies;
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
