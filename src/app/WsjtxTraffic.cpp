/*
 * Turns each WSJT-X datagram into updates of the shared stores and calls to the optional hooks.
 * Heartbeats and Statuses mark the radio alive and go through the follower, and followChanged maps
 * the resulting Change onto hooks. Decodes are parsed, given the followed dial frequency over
 * their transmission span, added to the history, checked for alerts and merged into the roster.
 * Clear, QSO-logged and ADIF datagrams pass straight on, and both kinds of decode feed an atomic
 * counter that the graph drains.
 */
#include "app/WsjtxTraffic.h"

#include "activators/ActivatorRoster.h"
#include "alerts/AlertPlayer.h"
#include "radio/Modes.h"
#include "spots/SpottedActivators.h"
#include "wsjtx/DataMessageHistory.h"
#include "wsjtx/DecodedTextParser.h"
#include "wsjtx/RadioStatus.h"

namespace
{
    // Calls a hook only when it is set, so an empty std::function in Hooks is skipped instead of
    // throwing bad_function_call.
    template <typename Function, typename... Args>
    void call (const Function& hook, Args&&... args)
    {
        if (hook)
            hook (std::forward<Args> (args)...);
    }
}

WsjtxTraffic::WsjtxTraffic (DataMessageHistory& historyToUse, ActivatorRoster& rosterToUse,
                            InstanceFollower& followerToUse, const SpottedActivators& spottedToUse,
                            AlertPlayer& alertsToUse, RadioStatus& radioStatusToUse, Clock clockToUse, Hooks hooksToUse)
    : history (historyToUse), roster (rosterToUse), follower (followerToUse), spotted (spottedToUse),
      alerts (alertsToUse), radioStatus (radioStatusToUse), clock (std::move (clockToUse)), hooks (std::move (hooksToUse))
{
    jassert (clock != nullptr);
}

//==============================================================================
void WsjtxTraffic::heartbeatReceived (const WSJTXHeartbeat& heartbeat, const juce::String& address, int port)
{
    radioStatus.markAlive();
    // Passes false: a heartbeat alone never brings the radio field back from offline; only a
    // Status does.
    followChanged (follower.heartbeat (heartbeat, address, port, clock()), false);
}

void WsjtxTraffic::statusReceived (const WSJTXStatus& status, const juce::String& address, int port)
{
    radioStatus.markAlive();

    if (status.txWatchdog)
        alerts.alertForStatus (status);

    followChanged (follower.status (status, address, port, clock()), true);
}

void WsjtxTraffic::followChanged (const InstanceFollower::Change& change, bool fromStatus)
{
    // The first Status after silence shows the radio again even when nothing of it changed.
    if (change.radioChanged() || (fromStatus && radioFieldShowsOffline))
    {
        radioFieldShowsOffline = false;
        call (hooks.radioFieldChanged);
        call (hooks.cardsChanged);
    }

    if (change.transmittingChanged())
        call (hooks.transmittingChanged);

    if (change.frequencyChanged())
        call (hooks.dialFrequencyChanged, (juce::int64) change.previous.dialFrequency, change.followsAnother);

    if (change.dxCallChanged())
        call (hooks.dxCallChanged, change.previous.dxCall);

    // A program coming back takes precedence: highlights are redone only when none came back and
    // the frequency stayed the same.
    if (change.cameBack.isNotEmpty())
        call (hooks.instanceCameBack, change.cameBack);
    else if (change.followsAnother && ! change.frequencyChanged())
        call (hooks.highlightsToRedo);

    if (change.onlineSetChanged || change.followsAnother)
        call (hooks.instancesChanged);
}

void WsjtxTraffic::decodeReceived (const WSJTXDecode& decode)
{
    countDecode();

    const auto now = clock();
    auto message = parseDecode (decode, now);

    // A decode that the parser gives no sender is dropped before the history, alerts and roster
    // see it.
    if (message.sender.isEmpty())
        return;

    const auto start = message.decodeTime;
    // The window spans the message's transmission; jmax keeps end no earlier than start, so the
    // follower always gets an ordered interval.
    const auto end = juce::jmax (start, start + transmissionLengthMs (message.modeCode));
    message.dialFrequency = follower.dialFrequencyOf (decode.header.id, start, end);
    message.instance = decode.header.id;

    history.add (message);

    // Taken once with the same now, before the roster update, whose return value describes the
    // roster as it was before this decode.
    const auto isSpotted = spotted.isSpotted (message.sender, now);

    alerts.alertForDecode (message.sender, message.receiver, decode.message, isSpotted);
    const auto before = roster.updateFromDecode (decode, message);

    // A spotted activator heard again after a while moves up among the cards and gets its mark.
    if (isSpotted && before.existed && ! before.heardRecently (now))
        call (hooks.cardsChanged);
}

void WsjtxTraffic::clearReceived()
{
    history.markCleared (clock());
}

void WsjtxTraffic::qsoLoggedReceived (const WSJTXQSOLogged& qso)
{
    call (hooks.qsoLogged, qso);
}

void WsjtxTraffic::loggedAdifReceived (const juce::String& adifText)
{
    call (hooks.adifLogged, adifText);
}

void WsjtxTraffic::wsprDecodeReceived()
{
    countDecode();
}

void WsjtxTraffic::countDecode()
{
    // Until startCountingDecodes() is called, decodes are discarded rather than kept for later.
    if (! countingDecodes)
        return;

    ++pendingDecodes;
    call (hooks.decodesToCount);
}
