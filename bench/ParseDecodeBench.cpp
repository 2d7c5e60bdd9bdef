#include "wsjtx/DecodedTextParser.h"

#include <benchmark/benchmark.h>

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

    void parseDecodeOverCorpus (benchmark::State& state)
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
            auto message = parseDecode (decodes[next]);
            benchmark::DoNotOptimize (message);

            if (++next == decodes.size())
                next = 0;
        }

        state.SetItemsProcessed (state.iterations());
        state.SetLabel (juce::String (static_cast<int> (decodes.size())).toStdString() + " corpus lines in turn");
    }

    void parseTextOverCorpus (benchmark::State& state)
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
            DecodedMessage message;
            parseText (message, decodes[next].message);
            benchmark::DoNotOptimize (message);

            if (++next == decodes.size())
                next = 0;
        }

        state.SetItemsProcessed (state.iterations());
    }
}

BENCHMARK (parseDecodeOverCorpus);
BENCHMARK (parseTextOverCorpus);
