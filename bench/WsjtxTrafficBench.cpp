// What the WSJT-X receive thread decides per datagram, without a window: WsjtxTraffic on a roster of
// 500 spotted activators and a full message history (a busy POTA day).
//
//   TrafficDecodeFromSpottedActivator   one Decode of a spotted activator's CQ: parse, dial frequency,
//                                       history, spot check, alert decision and roster update
//
// Nothing runs the message loop during the measurement: the hooks only count.

#include "app/TrafficStores.h"
#include "app/WsjtxTraffic.h"
#include "settings/SettingsIds.h"
#include "spots/SpotRecord.h"
#include "spots/PotaSpots.h"
#include "wsjtx/DecodedTextParser.h"

#include "BusyPotaDay.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int activatorsOnTheAir = 500;

    struct World : TrafficStores
    {
        World() : TrafficStores (juce::Time::currentTimeMillis(), juce::ValueTree (SettingsIds::SKARVEL_SETTINGS))
        {
            settings.setProperty (SettingsIds::maxSpotAge, 30, nullptr);
            settings.setProperty (SettingsIds::userCallsign, "Q9OP", nullptr);
            settings.setProperty (SettingsIds::anyActivatorHeardEnable, true, nullptr);
            settings.setProperty (SettingsIds::includePotaSpots, true, nullptr);

            for (int i = 0; i < activatorsOnTheAir; ++i)
            {
                juce::ValueTree spot (SpotIds::spot);
                spot.setProperty (SpotIds::spotId, i + 1, nullptr);
                spot.setProperty (SpotIds::program, SpotProgram::pota, nullptr);
                spot.setProperty (SpotIds::time, now - (juce::int64) (i % 25) * 60000, nullptr);
                spot.setProperty (SpotIds::activator, busyday::callsignOf (i), nullptr);
                spot.setProperty (SpotIds::frequency, 14'074'000, nullptr);
                spot.setProperty (SpotIds::mode, "FT8", nullptr);
                spot.setProperty (SpotIds::locationCode, "Q-" + juce::String (1000 + i), nullptr);
                source.addSpot (spot);
                roster.updateFromSpot (spot);
            }

            spotted.update ({ &source }, 30);

            DecodedMessage message;
            message.sender = "Q1HIST";
            message.text = "CQ Q1HIST JN47";

            for (size_t i = 0; i < DataMessageHistory::limit; ++i)
                history.add (message);

            WSJTXStatus status;
            status.dialFrequency = 14'074'000;
            status.mode = "FT8";
            status.header.id = "WSJT-X";
            traffic.statusReceived (status, "127.0.0.1", 2237);
            prepareDecodedTextParser();
        }

        PotaSpots source { settings, "http://127.0.0.1:1" };   // never fetches: the spots are added here
        int cardRequests = 0;
        WsjtxTraffic traffic { history, roster, follower, spotted, alerts, radio, clock(), hooks() };

        WsjtxTraffic::Hooks hooks()
        {
            WsjtxTraffic::Hooks h;
            h.cardsChanged = [this] { ++cardRequests; };
            return h;
        }
    };
}

static void TrafficDecodeFromSpottedActivator (benchmark::State& state)
{
    World world;

    auto decode = busyday::cqDecode (world.now);
    const auto lines = busyday::cqLines();
    int n = 0;

    for (auto _ : state)
    {
        decode.message = lines[n++ & 63];
        world.traffic.decodeReceived (decode);
    }

    state.SetItemsProcessed (state.iterations());
    state.counters["cardRequests"] = world.cardRequests;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

BENCHMARK (TrafficDecodeFromSpottedActivator);
