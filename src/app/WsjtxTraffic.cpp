#include "app/WsjtxTraffic.h"

#include "activators/ActivatorRoster.h"
#include "alerts/AlertPlayer.h"
#include "radio/Modes.h"
#include "spots/SpottedActivators.h"
#include "wsjtx/DataMessageHistory.h"
#include "wsjtx/DecodedTextParser.h"
#include "wsjtx/DialFrequencyHistory.h"
#include "wsjtx/RadioStatus.h"

namespace
{
    template <typename Function, typename... Args>
    void call (const Function& hook, Args&&... args)
    {
        if (hook)
            hook (std::forward<Args> (args)...);
    }
}

WsjtxTraffic::WsjtxTraffic (DataMessageHistory& historyToUse, ActivatorRoster& rosterToUse,
                            DialFrequencyHistory& dialFrequenciesToUse, const SpottedActivators& spottedToUse,
                            AlertPlayer& alertsToUse, RadioStatus& radioStatusToUse, Clock clockToUse, Hooks hooksToUse)
    : history (historyToUse), roster (rosterToUse), dialFrequencies (dialFrequenciesToUse), spotted (spottedToUse),
      alerts (alertsToUse), radioStatus (radioStatusToUse), clock (std::move (clockToUse)), hooks (std::move (hooksToUse))
{
    jassert (clock != nullptr);
}

//==============================================================================
void WsjtxTraffic::heartbeatReceived()
{
    radioStatus.markAlive();
}

void WsjtxTraffic::statusReceived (const WSJTXStatus& status)
{
    radioStatus.markAlive();

    if (status.txWatchdog)
        alerts.alertForStatus (status);

    dialFrequencies.recordAt (clock(), (juce::int64) status.dialFrequency);

    const auto previous = radioStatus.exchangeLastStatus (status);
    const auto frequencyChanged = previous.dialFrequency != status.dialFrequency;
    const auto dxCallChanged = previous.dxCall != status.dxCall;
    const auto changed = frequencyChanged || dxCallChanged || previous.mode != status.mode;

    const auto wasShowingOffline = radioFieldShowsOffline.exchange (false);

    if (changed || wasShowingOffline)
    {
        call (hooks.radioFieldChanged);
        call (hooks.cardsChanged);
    }

    if (previous.transmitting != status.transmitting)
        call (hooks.transmittingChanged);

    if (frequencyChanged)
        call (hooks.dialFrequencyChanged, (juce::int64) previous.dialFrequency);

    if (dxCallChanged)
        call (hooks.dxCallChanged, previous.dxCall);
}

void WsjtxTraffic::decodeReceived (const WSJTXDecode& decode)
{
    countDecode();

    const auto now = clock();
    auto message = parseDecode (decode, now);

    if (message.sender.isEmpty())
        return;

    const auto start = message.decodeTime;
    const auto end = juce::jmax (start, start + transmissionLengthMs (message.modeCode));
    message.dialFrequency = dialFrequencies.dominantFrequency (start, end);

    history.add (message);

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
    if (! countingDecodes)
        return;

    ++pendingDecodes;
    call (hooks.decodesToCount);
}
