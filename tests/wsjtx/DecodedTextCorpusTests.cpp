/*
 * Checks the text parser against a hand-classified, tab-separated corpus, and checks parseDecode
 * against decodes captured from real WSJT-X traffic. loadCorpus turns each data line into a
 * CorpusLine of expected fields; the first test parses each input and compares all nine fields,
 * and the second rebuilds WSJTXDecode records from JSON and checks their time stamping and
 * classification.
 */
#include "wsjtx/DecodedTextParser.h"

#include <gtest/gtest.h>

namespace
{
    /** One line of the corpus with what the parser must make of it. */
    struct CorpusLine
    {
        int lineNumber = 0;
        juce::String input, text, sender, receiver, cqModifier, grid;
        int apLevel = 0;
        bool isCQ = false, isDX = false, isSignoff = false;
    };

    // Reads the corpus file. A line with the wrong column count is reported as a test failure and
    // skipped, so the remaining lines still load.
    std::vector<CorpusLine> loadCorpus()
    {
        const auto file = juce::File (SKARVEL_TEST_DATA_DIR).getChildFile ("decoded-lines.tsv");
        juce::StringArray lines;
        file.readLines (lines);

        std::vector<CorpusLine> corpus;
        int lineNumber = 0;

        for (const auto& line : lines)
        {
            // Counted before the skip checks, so a reported number is the line's position in the
            // file, with comments and blank lines included.
            ++lineNumber;

            if (line.isEmpty() || line.startsWithChar ('#'))
                continue;

            juce::StringArray fields;
            fields.addTokens (line, "\t", "");

            // The columns are input, text, AP level, sender, receiver, modifier, grid and flags.
            if (fields.size() != 8)
            {
                ADD_FAILURE() << "decoded-lines.tsv:" << lineNumber << " has " << fields.size() << " fields";
                continue;
            }

            CorpusLine c;
            c.lineNumber = lineNumber;
            c.input = fields[0];
            c.text = fields[1];
            c.apLevel = fields[2].getIntValue();
            c.sender = fields[3];
            c.receiver = fields[4];
            c.cqModifier = fields[5];
            c.grid = fields[6];
            // The flags column holds any of the letters C, D and S in any order; "CS", for
            // instance, sets isCQ and isSignoff.
            c.isCQ = fields[7].containsChar ('C');
            c.isDX = fields[7].containsChar ('D');
            c.isSignoff = fields[7].containsChar ('S');
            corpus.push_back (c);
        }

        return corpus;
    }
}

TEST (DecodedTextCorpus, everyLineIsClassifiedAsCheckedByHand)
{
    const auto corpus = loadCorpus();
    // Guards against an unreadable or truncated file, which would otherwise load no lines and pass
    // with nothing checked.
    ASSERT_GE (corpus.size(), 300u);

    for (const auto& c : corpus)
    {
        SCOPED_TRACE ("decoded-lines.tsv:" + std::to_string (c.lineNumber) + " " + c.input.toStdString());

        DecodedMessage m;
        parseText (m, c.input);

        EXPECT_EQ (m.text, c.text);
        EXPECT_EQ (m.apLevel, c.apLevel);
        EXPECT_EQ (m.sender, c.sender);
        EXPECT_EQ (m.receiver, c.receiver);
        EXPECT_EQ (m.cqModifier, c.cqModifier);
        EXPECT_EQ (m.grid, c.grid);
        EXPECT_EQ (m.isCQ, c.isCQ);
        EXPECT_EQ (m.isDX, c.isDX);
        EXPECT_EQ (m.isSignoff, c.isSignoff);
    }
}

TEST (DecodedTextCorpus, decodesCapturedFromWSJTX)
{
    // The Decode fields of real WSJT-X 2.6.1 datagrams, as an independent decoder read them.
    const auto file = juce::File (SKARVEL_FIXTURES_DIR).getChildFile ("wsjtx-2.6.1/decoded.jsonl");
    juce::StringArray lines;
    file.readLines (lines);

    int decodes = 0;

    for (const auto& line : lines)
    {
        const auto json = juce::JSON::parse (line);

        if (json["type_name"].toString() != "Decode")
            continue;

        ++decodes;
        WSJTXDecode decode;
        const auto hms = juce::StringArray::fromTokens (json["time"].toString(), ":", "");
        // Turns H:M:S with fractional seconds into milliseconds since midnight; 12:30:30 gives
        // (12*3600 + 30*60)*1000 + 30000 = 45030000.
        decode.time = static_cast<juce::uint32> ((hms[0].getIntValue() * 3600 + hms[1].getIntValue() * 60) * 1000
                                                   + juce::roundToInt (hms[2].getDoubleValue() * 1000.0));
        decode.snr = static_cast<juce::int32> (static_cast<int> (json["snr"]));
        decode.deltaTime = json["delta_time"];
        decode.deltaFrequency = static_cast<juce::uint32> (static_cast<int> (json["delta_frequency"]));
        decode.mode = json["mode"].toString();
        decode.message = json["message"].toString();

        // A whole number of days, so this is a UTC midnight; now falls 46000000 ms (12:46:40)
        // after it, later on the same day than the 12:30:30 decodes.
        const juce::int64 dayStart = 19700LL * 86400000LL;
        const auto m = parseDecode (decode, dayStart + 46000000);

        EXPECT_EQ (m.decodeTime, dayStart + 45030000);   // 12:30:30
        EXPECT_EQ (m.modeCode, 1);
        EXPECT_EQ (m.snr, decode.snr);
        EXPECT_EQ (m.deltaFrequency, decode.deltaFrequency);
        EXPECT_TRUE (m.isCQ);
        EXPECT_EQ (m.text, decode.message);

        if (decode.message == "CQ POTA W9XYZ EN61")
        {
            EXPECT_EQ (m.sender, "W9XYZ");
            EXPECT_EQ (m.cqModifier, "POTA");
            EXPECT_EQ (m.grid, "EN61");
        }
        else
        {
            // Any other message fails here, so the fixture may hold only these two texts.
            EXPECT_EQ (decode.message, "CQ K1ABC FN42");
            EXPECT_EQ (m.sender, "K1ABC");
            EXPECT_EQ (m.cqModifier, "");
            EXPECT_EQ (m.grid, "FN42");
        }
    }

    // Without this count, a missing or changed fixture would skip every expectation silently.
    EXPECT_EQ (decodes, 3);
}
