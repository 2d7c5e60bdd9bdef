#include "wsjtx/DecodedTextParser.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

/*  How fast WSJT-X's decoded lines are turned into DecodedMessages, over the corpus of realistic lines
    in tests/data/decoded-lines.tsv. One iteration parses one line (the lines are taken in turn), so the
    reported time is the time per line and items_per_second is lines per second.
*/

namespace
{
    std::vector<WSJTXDecode> loadCorpusDecodes()
    {
        juce::StringArray lines;
        juce::File (SKARVEL_TEST_DATA_DIR).getChildFile ("decoded-lines.tsv").readLines (lines);

        std::vector<WSJTXDecode> decodes;
        juce::uint32 time = 45000000;

        for (const auto& line : lines)
        {
            if (line.isEmpty() || line.startsWithChar ('#'))
                continue;

            WSJTXDecode decode;
            decode.isNew = true;
            decode.time = time;
            decode.snr = -12;
            decode.deltaTime = 0.2;
            decode.deltaFrequency = 1234;
            decode.mode = "~";
            decode.message = line.upToFirstOccurrenceOf ("\t", false, false);
            decodes.push_back (decode);
            time += 15000;
        }

        return decodes;
    }

    const std::vector<WSJTXDecode>& corpus()
    {
        static const auto decodes = loadCorpusDecodes();
        return decodes;
    }

    /** Runs parseOne on the corpus lines in turn, one line per iteration. */
    template <typename ParseOne>
    void overCorpus (benchmark::State& state, ParseOne&& parseOne)
    {
        const auto& decodes = corpus();

        if (decodes.empty())
        {
            state.SkipWithError ("no corpus found");
            return;
        }

        prepareDecodedTextParser();
        size_t next = 0;

        for (auto _ : state)
        {
            auto message = parseOne (decodes[next]);
            benchmark::DoNotOptimize (message);

            if (++next == decodes.size())
                next = 0;
        }

        state.SetItemsProcessed (state.iterations());
        state.SetLabel (std::to_string (decodes.size()) + " corpus lines in turn");
    }

    void parseDecodeOverCorpus (benchmark::State& state)
    {
        overCorpus (state, [] (const WSJTXDecode& decode) { return parseDecode (decode, juce::Time::currentTimeMillis()); });
    }

    void parseTextOverCorpus (benchmark::State& state)
    {
        overCorpus (state, [] (const WSJTXDecode& decode)
        {
            DecodedMessage message;
            parseText (message, decode.message);
            return message;
        });
    }
}

BENCHMARK (parseDecodeOverCorpus);
BENCHMARK (parseTextOverCorpus);
