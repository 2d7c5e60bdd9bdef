#include "logs/HunterLog.h"
#include "logs/HunterLogFiles.h"
#include "spots/SpotRecord.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

/*  The hunter's log: reading an operator's ADIF log (contacts as a desktop logger exports them, a third
    of them with a summit and a third with one or two parks) and deciding the need of a screenful of
    spots. HunterLogRead reads the text of N contacts into a fresh log (run at two sizes to show the time
    grows with the size, not faster); HunterLogReadFile reads a log file as the "My Logs" reader does, in
    pieces on its own thread; HunterLogNeedFor decides 500 spots against a log of 100,000 contacts;
    HunterLogNeedsWhileReading200MB decides them over and over while a 200 MB file is read.
*/

namespace
{
    const char* const bands[] = { "160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m", "2m" };
    const char* const modes[] = { "FT8", "CW", "SSB", "FT4", "FM", "RTTY" };

    void field (std::string& text, const char* name, const std::string& value)
    {
        text += "<";
        text += name;
        text += ":" + std::to_string (value.size()) + ">" + value + " ";
    }

    std::string reference (int i)
    {
        return i % 3 == 0 ? "W7/WE-" + std::to_string (i % 4000) : "US-" + std::to_string (i % 9000);
    }

    /** count contacts in the shape of a logbook export, about 250 bytes each. */
    std::string makeLog (int count)
    {
        std::string text = "Exported for the benchmark\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>Bench <EOH>\n";
        text.reserve ((size_t) count * 260);

        for (int i = 0; i < count; ++i)
        {
            field (text, "CALL", "Q" + std::to_string (i % 10) + "ABC" + std::to_string (i % 977));
            field (text, "QSO_DATE", "2024" + std::string (i % 12 < 9 ? "0" : "") + std::to_string (i % 12 + 1) + "1" + std::to_string (i % 9));
            field (text, "TIME_ON", "1234" + std::to_string (10 + i % 50));
            field (text, "BAND", bands[(size_t) i % std::size (bands)]);
            field (text, "MODE", modes[(size_t) i % std::size (modes)]);
            field (text, "RST_SENT", "599");
            field (text, "RST_RCVD", "579");
            field (text, "STATION_CALLSIGN", "Q9ZZZ");
            field (text, "MY_GRIDSQUARE", "JN47AA");

            if (i % 3 == 0)
                field (text, "SOTA_REF", reference (i));
            else if (i % 3 == 1)
                field (text, "POTA_REF", reference (i) + (i % 2 ? ",US-" + std::to_string (i % 700) : std::string()));

            field (text, "APP_BENCH_ID", std::to_string (i));
            text += "<EOR>\n";
        }

        return text;
    }

    void HunterLogRead (benchmark::State& state)
    {
        const auto text = makeLog ((int) state.range (0));

        for (auto _ : state)
        {
            HunterLog log;
            HunterLog::ParsedAdif parsed;
            HunterLog::parseAdif (text.data(), text.size(), parsed);
            log.addEntries ("bench", parsed.entries);
            benchmark::DoNotOptimize (parsed.contacts);
        }

        state.SetItemsProcessed (state.iterations() * state.range (0));
        state.SetBytesProcessed (state.iterations() * (juce::int64) text.size());
    }

    void HunterLogReadFile (benchmark::State& state)
    {
        const auto text = makeLog ((int) state.range (0));
        const auto file = juce::File::createTempFile (".adi");
        file.replaceWithData (text.data(), text.size());

        for (auto _ : state)
        {
            HunterLog log;
            HunterLogFiles files (log, {}, 60 * 60 * 1000);
            files.setFiles ({ file.getFullPathName() });

            while (! files.isUpToDate())
                juce::Thread::sleep (1);
        }

        file.deleteFile();
        state.SetItemsProcessed (state.iterations() * state.range (0));
        state.SetBytesProcessed (state.iterations() * (juce::int64) text.size());
    }

    /** A screenful of 500 spots, a third SOTA, some of them activators in the log. */
    std::vector<juce::ValueTree> makeSpots()
    {
        std::vector<juce::ValueTree> spots;

        for (int i = 0; i < 500; ++i)
        {
            juce::ValueTree spot (SpotIds::spot);
            spot.setProperty (SpotIds::program, i % 3 == 0 ? SpotProgram::sota : SpotProgram::pota, nullptr);
            spot.setProperty (SpotIds::activator, "Q" + juce::String (i % 10) + "ABC" + juce::String (i * 7 % 977), nullptr);
            spot.setProperty (SpotIds::locationCode, juce::String (reference (i * 37)), nullptr);
            spot.setProperty (SpotIds::frequency, (juce::int64) (i % 2 ? 14'074'000 : 7'032'000), nullptr);
            spot.setProperty (SpotIds::mode, i % 2 ? "FT8" : "CW", nullptr);
            spots.push_back (spot);
        }

        return spots;
    }

    /** The window's side of a 200 MB "My Logs" file being read: while the reader works through it in
        pieces on its own thread, this thread decides the need of 500 spots again and again, as each card
        rebuild does. The counter longestPassMs is the longest one of those passes took (waits on the log's
        lock included): how long the window could stand still; passes is how many ran during the read. */
    void HunterLogNeedsWhileReading200MB (benchmark::State& state)
    {
        const auto file = juce::File::createTempFile (".adi");

        {
            const auto text = makeLog (1'020'000);   // about 206 bytes a contact
            file.replaceWithData (text.data(), text.size());
        }

        const auto spots = makeSpots();
        const auto now = juce::Time::currentTimeMillis();
        double longestPassMs = 0;
        int passes = 0;

        for (auto _ : state)
        {
            HunterLog log;
            HunterLogFiles files (log, {}, 60 * 60 * 1000);
            files.setFiles ({ file.getFullPathName() });

            while (! files.isUpToDate())
            {
                const auto start = juce::Time::getMillisecondCounterHiRes();
                int needed = 0;

                for (const auto& spot : spots)
                    needed += isNeeded (log.needFor (spot, now)) ? 1 : 0;

                benchmark::DoNotOptimize (needed);
                longestPassMs = juce::jmax (longestPassMs, juce::Time::getMillisecondCounterHiRes() - start);
                ++passes;
            }
        }

        state.counters["fileMB"] = (double) file.getSize() / (1 << 20);
        state.counters["longestPassMs"] = longestPassMs;
        state.counters["passes"] = passes;
        file.deleteFile();
    }

    void HunterLogNeedFor (benchmark::State& state)
    {
        HunterLog log;
        const auto text = makeLog (100000);
        HunterLog::ParsedAdif parsed;
        HunterLog::parseAdif (text.data(), text.size(), parsed);
        log.addEntries ("bench", parsed.entries);

        const auto spots = makeSpots();
        const auto now = juce::Time::currentTimeMillis();

        for (auto _ : state)
        {
            int needed = 0;

            for (const auto& spot : spots)
                needed += isNeeded (log.needFor (spot, now)) ? 1 : 0;

            benchmark::DoNotOptimize (needed);
        }

        state.SetItemsProcessed (state.iterations() * (juce::int64) spots.size());
    }
}

BENCHMARK (HunterLogRead)->Arg (50000)->Arg (100000)->Unit (benchmark::kMillisecond);
BENCHMARK (HunterLogReadFile)->Arg (100000)->Arg (800000)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (HunterLogNeedFor)->Unit (benchmark::kMicrosecond);
BENCHMARK (HunterLogNeedsWhileReading200MB)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
