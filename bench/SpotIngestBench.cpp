// A busy day of POTA: one answer with 500 spots, parsed and handed over to the store.
//
//   PotaAnswerParse500      the worker's part: JSON parsing, age check, parseSpot, one post per spot
//   PotaMessageThread500    the message thread's part: the 500 posted addSpot calls
//   PotaParseAndIngest500   both, end to end (without the HTTP exchange)
//
// Time per spot is reported as the counter "per_spot" (seconds per spot).

#include "settings/SettingsIds.h"
#include "spots/PotaSpots.h"
#include "spots/SpotterBase.h"
#include "support/UtcText.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
    constexpr int spotsPerAnswer = 500;

    /** Keeps the benchmark's output clean of the sources' log lines. */
    struct SilentLogger final : public juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    /** An answer shaped like the POTA service's spot list, every spot fresh and of a kept mode. */
    juce::String busyDayAnswer()
    {
        const char* modes[] = { "FT8", "FT4", "PSK31", "DATA" };
        const char* frequencies[] = { "14074", "7074.5", "21074", "10136", "18100" };
        const auto now = juce::Time::currentTimeMillis();
        juce::Array<juce::var> list;

        for (int i = 0; i < spotsPerAnswer; ++i)
        {
            auto* o = new juce::DynamicObject();
            o->setProperty ("spotId", (juce::int64) 25000000 + i);
            o->setProperty ("activator", "Q" + juce::String (i % 10) + "A" + juce::String (i));
            o->setProperty ("frequency", frequencies[i % 5]);
            o->setProperty ("mode", modes[i % 4]);
            o->setProperty ("reference", "Q-" + juce::String (1000 + i));
            o->setProperty ("parkName", juce::var());
            o->setProperty ("spotTime", testhelpers::utcText (now - (juce::int64) (i % 25) * 60000));
            o->setProperty ("spotter", "Q9ZZZ");
            o->setProperty ("comments", i % 17 == 0 ? "QRT thanks" : "tnx fer park");
            o->setProperty ("source", "Web");
            o->setProperty ("invalid", juce::var());
            o->setProperty ("name", "Test Park Number " + juce::String (i));
            o->setProperty ("locationDesc", "Q-TS");
            o->setProperty ("grid4", "CN87");
            o->setProperty ("grid6", "CN87ta");
            o->setProperty ("latitude", 47.1234567 + i * 0.001);
            o->setProperty ("longitude", -122.5 - i * 0.001);
            o->setProperty ("count", 3);
            o->setProperty ("expire", 1500);
            list.add (juce::var (o));
        }

        return juce::JSON::toString (juce::var (list), true);
    }

    struct Fixture
    {
        Fixture()
        {
            juce::Logger::setCurrentLogger (&logger);
            settings.setProperty (SettingsIds::maxSpotAge, 30, nullptr);
        }

        ~Fixture() { juce::Logger::setCurrentLogger (nullptr); }

        /** Runs the message loop until every posted spot is stored. */
        void drain()
        {
            auto& store = source.getSpots();

            while (store.getNumChildren() < spotsPerAnswer)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        }

        SilentLogger logger;
        juce::ValueTree settings { SettingsIds::SKARVEL_SETTINGS };
        // A closed port on 127.0.0.1: its own poll (if the benchmark ran long enough for one)
        // would fail at once and leave the store alone.
        PotaSpots source { settings, "http://127.0.0.1:9" };
        const juce::String answer = busyDayAnswer();
    };

    void reportPerSpot (benchmark::State& state)
    {
        state.counters["per_spot"] = benchmark::Counter ((double) spotsPerAnswer * (double) state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

static void PotaAnswerParse500 (benchmark::State& state)
{
    Fixture f;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (f.source.ingestAnswer (f.answer, 30));

        state.PauseTiming();
        f.drain();
        f.source.getSpots().removeAllChildren (nullptr);
        state.ResumeTiming();
    }

    reportPerSpot (state);
}

static void PotaMessageThread500 (benchmark::State& state)
{
    Fixture f;

    for (auto _ : state)
    {
        state.PauseTiming();
        f.source.ingestAnswer (f.answer, 30);
        state.ResumeTiming();

        f.drain();

        state.PauseTiming();
        f.source.getSpots().removeAllChildren (nullptr);
        state.ResumeTiming();
    }

    reportPerSpot (state);
}

static void PotaParseAndIngest500 (benchmark::State& state)
{
    Fixture f;

    for (auto _ : state)
    {
        f.source.ingestAnswer (f.answer, 30);
        f.drain();

        state.PauseTiming();
        f.source.getSpots().removeAllChildren (nullptr);
        state.ResumeTiming();
    }

    reportPerSpot (state);
}

BENCHMARK (PotaAnswerParse500)->Unit (benchmark::kMillisecond);
BENCHMARK (PotaMessageThread500)->Unit (benchmark::kMillisecond);
BENCHMARK (PotaParseAndIngest500)->Unit (benchmark::kMillisecond);
