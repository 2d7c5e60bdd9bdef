// A busy day of POTA: 500 spotted activators in the roster, and the card stack rebuilt from them.
//
//   CardStackRebuild500/filterOff   every activator gets a card (500 cards)
//   CardStackRebuild500/filterOn    only those on the radio's band and mode (20m FT8)
//   CardStackRebuild500OneChanged   every activator shown, one of them newly spotted before each rebuild
//
// Each rebuild copies the roster's records, filters, makes the cards, sorts and lays them out, as the
// main component's rebuild does. The number of cards made is reported as the counter "cards".

#include "activators/ActivatorCardStack.h"
#include "wsjtx/RadioStatus.h"
#include "settings/SettingsIds.h"
#include "spots/SpotRecord.h"
#include "ui/SkarvelLAF.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int activatorsOnTheAir = 500;

    struct Fixture
    {
        Fixture()
        {
            const char* modes[] = { "FT8", "CW", "SSB", "FT4", "FT8" };
            const juce::int64 frequencies[] = { 14'074'000, 7'032'000, 14'285'000, 21'074'000, 10'136'000 };
            const auto now = juce::Time::currentTimeMillis();

            for (int i = 0; i < activatorsOnTheAir; ++i)
            {
                const auto callsign = "Q" + juce::String (i % 10) + "A" + juce::String (i);

                juce::ValueTree spot (SpotIds::spot);
                spot.setProperty (SpotIds::program, i % 8 == 0 ? SpotProgram::sota : SpotProgram::pota, nullptr);
                spot.setProperty (SpotIds::time, now - (juce::int64) (i % 25) * 60000, nullptr);
                spot.setProperty (SpotIds::activator, callsign, nullptr);
                spot.setProperty (SpotIds::frequency, frequencies[i % 5] + i * 100, nullptr);
                spot.setProperty (SpotIds::mode, modes[(i / 5) % 5], nullptr);
                spot.setProperty (SpotIds::locationCode, "Q-" + juce::String (1000 + i), nullptr);
                spot.setProperty (SpotIds::gridSquare, "CN87ta", nullptr);
                spot.setProperty (SpotIds::isQRT, i % 17 == 0, nullptr);
                roster->updateFromSpot (spot);

                if (i % 3 == 0)
                    roster->updateFromDecode ({}, callsign, now - (juce::int64) (i % 40) * 60000, false);
            }

            WSJTXStatus status;
            status.dialFrequency = 14'074'000;
            status.mode = "FT8";
            status.dxCall = "Q0A100";
            radio->setLastStatus (status);

            settings.setProperty (SettingsIds::maxSpotAge, 30, nullptr);
            top.setLookAndFeel (&laf.get());
            top.addAndMakeVisible (stack);
            stack.setBounds (0, 0, 256, 0);

            // Deliver the roster's announcements now, not during the measurement.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        ~Fixture()
        {
            top.removeAllChildren();
            top.setLookAndFeel (nullptr);
        }

        juce::SharedResourcePointer<SkarvelLAF> laf;
        juce::SharedResourcePointer<ActivatorRoster> roster;
        juce::SharedResourcePointer<RadioStatus> radio;
        juce::SharedResourcePointer<HunterLog> hunterLog;
        juce::ValueTree settings { SettingsIds::SKARVEL_SETTINGS };
        juce::Component top;
        ActivatorCardStack stack { settings, *roster, *hunterLog, [] { return juce::Time::currentTimeMillis(); } };
    };

    void rebuildFromRoster (benchmark::State& state, const CardFilter& filter)
    {
        Fixture f;

        for (auto _ : state)
            f.stack.rebuild (f.roster->copyRecords(), filter, f.radio->getLastStatus());

        state.counters["cards"] = f.stack.getNumCards();
    }
}

static void CardStackRebuild500 (benchmark::State& state)
{
    CardFilter filter;
    filter.programs = { SpotProgram::sota, SpotProgram::pota };

    if (state.range (0) != 0)
    {
        filter.band = "20m";
        filter.mode = "FT8";
    }

    rebuildFromRoster (state, filter);
}

BENCHMARK (CardStackRebuild500)->ArgName ("filterOn")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

static void CardStackRebuild500OneChanged (benchmark::State& state)
{
    Fixture f;
    CardFilter filter;
    filter.programs = { SpotProgram::sota, SpotProgram::pota };
    f.stack.rebuild (f.roster->copyRecords(), filter, f.radio->getLastStatus());

    auto spot = f.roster->lookUp ("Q7A7")->spot.createCopy();
    juce::int64 time = (juce::int64) spot[SpotIds::time];

    for (auto _ : state)
    {
        spot.setProperty (SpotIds::time, ++time, nullptr);
        f.roster->updateFromSpot (spot);
        f.stack.rebuild (f.roster->copyRecords(), filter, f.radio->getLastStatus());
    }

    state.counters["cards"] = f.stack.getNumCards();
    state.counters["cardsMade"] = f.stack.getNumCardsMade();
}

BENCHMARK (CardStackRebuild500OneChanged)->Unit (benchmark::kMillisecond);
