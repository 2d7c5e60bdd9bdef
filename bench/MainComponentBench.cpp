// The whole program's hot paths, measured on a MainComponent with a full history and 500 spotted
// activators (a busy POTA day):
//
//   ReceiveThreadDecode      what the WSJT-X receive thread does for one Decode of a spotted
//                            activator's CQ: parse, dial frequency, history, spot check, alert
//                            decision and roster update. It never waits for the message thread.
//   SettledAfter500Spots     from the last of 500 spots posted to the message thread (as a fetch
//                            posts them) until the card stack shows them: manual time, one burst
//                            per iteration; the counter "rebuilds" is the card rebuilds per burst.
//
// The spot services point at a closed port on 127.0.0.1 and no audio device is opened.

#include "app/MainComponent.h"
#include "settings/SettingsIds.h"
#include "spots/SpotRecord.h"
#include "wsjtx/DecodedTextParser.h"

#include "BusyPotaDay.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int activatorsOnTheAir = 500;

    juce::ValueTree potaSpot (juce::int64 id, int i, juce::int64 now)
    {
        const juce::int64 frequencies[] = { 14'074'000, 7'074'000, 10'136'000, 21'074'000, 18'100'000 };

        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::spotId, id, nullptr);
        spot.setProperty (SpotIds::program, SpotProgram::pota, nullptr);
        spot.setProperty (SpotIds::time, now - (juce::int64) (i % 25) * 60000, nullptr);
        spot.setProperty (SpotIds::activator, busyday::callsignOf (i), nullptr);
        spot.setProperty (SpotIds::frequency, frequencies[i % 5], nullptr);
        spot.setProperty (SpotIds::mode, i % 3 == 0 ? "FT4" : "FT8", nullptr);
        spot.setProperty (SpotIds::locationCode, "Q-" + juce::String (1000 + i), nullptr);
        spot.setProperty (SpotIds::latitude, 47.0, nullptr);
        spot.setProperty (SpotIds::longitude, 8.0, nullptr);
        spot.setProperty (SpotIds::gridSquare, "JN47aa", nullptr);
        spot.setProperty (SpotIds::isQRT, false, nullptr);
        return spot;
    }

    void runMessageLoop (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    struct Program
    {
        Program()
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("skarvel-bench", "", false);
            folder.createDirectory();

            juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
            settings.setProperty (SettingsIds::userCallsign, "Q9OP", nullptr);
            settings.setProperty (SettingsIds::udpAddress, "127.0.0.1", nullptr);
            settings.setProperty (SettingsIds::udpPort, 0, nullptr);
            settings.setProperty (SettingsIds::anyActivatorHeardEnable, true, nullptr);

            if (auto xml = settings.createXml())
                xml->writeTo (folder.getChildFile ("Skarvel Settings.xml"));

            MainComponent::Options options;
            options.sotaServiceUrl = "http://127.0.0.1:1";
            options.potaServiceUrl = "http://127.0.0.1:1";
            options.settingsFile = folder.getChildFile ("Skarvel Settings.xml");
            options.logFolder = folder;
            options.logSaveFolder = folder;
            options.openAudioDevice = false;
            main = std::make_unique<MainComponent> (options);

            const auto now = juce::Time::currentTimeMillis();

            for (int i = 0; i < activatorsOnTheAir; ++i)
                main->getPotaSpots().addSpot (potaSpot (nextId++, i, now));

            // A full history.
            DecodedMessage message;
            message.sender = "Q1HIST";
            message.text = "CQ Q1HIST JN47";

            for (size_t i = 0; i < DataMessageHistory::limit; ++i)
                history->add (message);

            runMessageLoop (200);
        }

        ~Program()
        {
            main = nullptr;
            runMessageLoop (50);
            folder.deleteRecursively();
        }

        juce::File folder;
        juce::SharedResourcePointer<DataMessageHistory> history;
        std::unique_ptr<MainComponent> main;
        juce::int64 nextId = 1;
    };

    void ReceiveThreadDecode (benchmark::State& state)
    {
        Program program;

        auto decode = busyday::cqDecode (juce::Time::currentTimeMillis());
        const auto lines = busyday::cqLines();
        int n = 0;

        for (auto _ : state)
        {
            decode.message = lines[n++ & 63];
            program.main->decodeReceived (decode, "127.0.0.1", 2237);
        }

        state.SetItemsProcessed (state.iterations());
        runMessageLoop (50);
    }

    void SettledAfter500Spots (benchmark::State& state)
    {
        Program program;
        auto& main = *program.main;
        double rebuilds = 0;

        for (auto _ : state)
        {
            const auto now = juce::Time::currentTimeMillis();
            const auto before = main.getNumCardRebuilds();
            juce::Component::SafePointer<MainComponent> safeMain (&main);

            for (int i = 0; i < activatorsOnTheAir; ++i)
            {
                juce::MessageManager::callAsync ([safeMain, spot = potaSpot (program.nextId++, i, now + 1000)]
                {
                    if (safeMain != nullptr)
                        safeMain->getPotaSpots().addSpot (spot);
                });
            }

            // The last spot is posted: the clock runs until the posted spots are stored and the cards rebuilt.
            const auto start = juce::Time::getMillisecondCounterHiRes();
            auto settled = false;

            while (! settled)
            {
                runMessageLoop (1);
                settled = main.getNumCardRebuilds() > before
                           && main.getCardStack().getNumCards() == activatorsOnTheAir
                           && main.getPotaSpots().getSpots().getChild (activatorsOnTheAir - 1)[SpotIds::spotId]
                                == juce::var (program.nextId - 1);
            }

            state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
            rebuilds += main.getNumCardRebuilds() - before;
        }

        state.counters["rebuilds"] = benchmark::Counter (rebuilds, benchmark::Counter::kAvgIterations);
    }
}

BENCHMARK (ReceiveThreadDecode);
BENCHMARK (SettledAfter500Spots)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10);
