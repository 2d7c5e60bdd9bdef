// Memory held by audible alerts while no audio device runs (a machine without a sound card, or one
// whose device was taken away):
//
//   ThousandAlertsWithoutDevice    1,000 alerts through the alert player (10 s apart on its clock, so
//                                  each one is sounded) and 1,000 "S" key sounds. Counters: the growth
//                                  of resident memory over them (KB) and the sounds the output still
//                                  holds afterwards. Both stay at 0.
//   ThousandSoundsIntoABarePlayer  for comparison, the same 2,000 built-in sounds handed straight to a
//                                  juce::SoundPlayer with no device: each one stays, with its reader
//                                  and decoder, until a device plays it to its end.
//
// Resident memory is read from /proc/self/status (Linux); elsewhere the memory counter reads 0.

#include "activators/ActivatorRoster.h"
#include "alerts/AlertPlayer.h"
#include "logs/HunterLog.h"
#include "settings/SettingsIds.h"
#include "wsjtx/RadioStatus.h"

#include <BinaryData.h>
#include <benchmark/benchmark.h>

namespace
{
    constexpr int numAlerts = 1000;

    double residentKB()
    {
        const auto status = juce::File ("/proc/self/status").loadFileAsString();

        for (const auto& line : juce::StringArray::fromLines (status))
            if (line.startsWith ("VmRSS:"))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue();

        return 0.0;
    }

    void ThousandAlertsWithoutDevice (benchmark::State& state)
    {
        juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
        settings.setProperty (SettingsIds::anyActivatorHeardEnable, true, nullptr);
        ActivatorRoster roster;
        HunterLog contacts;
        RadioStatus radio;
        juce::int64 now = 1'800'000'000'000;
        AlertPlayer player (settings, roster, contacts, radio, [&now] { return now; });
        juce::SharedResourcePointer<SoundOutput> output;

        const auto sound = [&]
        {
            now += 10'000;
            player.playAlert (AlertType::anyActivatorHeard);
            player.playBuiltInSound (AlertType::txWatchdog);
        };

        for (int i = 0; i < 20; ++i)   // what the first sounds set up once (decoder tables, the log line)
            sound();

        double growth = 0, held = 0;

        for (auto _ : state)
        {
            const auto before = residentKB();

            for (int i = 0; i < numAlerts; ++i)
                sound();

            growth += residentKB() - before;
            held += output->getNumSoundsHeld();
        }

        state.counters["rssGrowthKB"] = benchmark::Counter (growth, benchmark::Counter::kAvgIterations);
        state.counters["soundsHeld"] = benchmark::Counter (held, benchmark::Counter::kAvgIterations);
    }

    void ThousandSoundsIntoABarePlayer (benchmark::State& state)
    {
        double growth = 0;

        for (auto _ : state)
        {
            juce::SoundPlayer bare;
            const auto before = residentKB();

            for (int i = 0; i < 2 * numAlerts; ++i)
                bare.play (BinaryData::dog_bark_mp3, (size_t) BinaryData::dog_bark_mp3Size);

            growth += residentKB() - before;
        }

        state.counters["rssGrowthKB"] = benchmark::Counter (growth, benchmark::Counter::kAvgIterations);
    }
}

BENCHMARK (ThousandAlertsWithoutDevice)->Iterations (3)->Unit (benchmark::kMillisecond);
BENCHMARK (ThousandSoundsIntoABarePlayer)->Iterations (1)->Unit (benchmark::kMillisecond);
