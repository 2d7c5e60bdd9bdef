/*
 * Checks two callsign helpers: baseCallsign, which picks the main part out of a slash-separated
 * callsign, and isValidCallsign, which accepts only well-shaped callsigns.
 */
#include "radio/Callsigns.h"

#include <gtest/gtest.h>

TEST (Callsigns, baseCallsignIsTheFirstLongestPart)
{
    struct BaseCase { const char* callsign; const char* base; };

    // Parts are split on slashes and the longest part wins, the first one on a tie, so Q2BB/Q4CC
    // and Q4CC/Q2BB each keep their first part. Empty parts from leading, doubled or trailing
    // slashes are skipped, and a lone slash gives an empty result.
    const BaseCase cases[] =
    {
        { "",             "" },
        { "Q1AAA",        "Q1AAA" },
        { "Q1AAA/",       "Q1AAA" },
        { "Q1AAA/P",      "Q1AAA" },
        { "Q3/Q1AAA/P",   "Q1AAA" },
        { "Q2BB/Q4CC",    "Q2BB" },
        { "Q4CC/Q2BB",    "Q4CC" },
        { "EA8/DL1ABC",   "DL1ABC" },
        { "HB9/G4ABC/P",  "G4ABC" },
        { "PJ4/K1ABC",    "K1ABC" },
        { "/",            "" },
        { "//Q1AAA//",    "Q1AAA" },
        { "/Q1AAA",       "Q1AAA" },
        { "Q1AAA/QRPP",   "Q1AAA" },     // equal length: the first wins
    };

    for (const auto& c : cases)
        EXPECT_EQ (baseCallsign (c.callsign), juce::String (c.base)) << c.callsign;
}

TEST (Callsigns, validCallsignShape)
{
    struct ShapeCase { const char* callsign; bool valid; };

    // Prefixes and portable suffixes joined by a slash are accepted. Lower case, a trailing space,
    // angle brackets, a word without a digit and empty text are rejected, as are four suffix
    // letters after the digit.
    const ShapeCase cases[] =
    {
        { "Q1AAA", true }, { "K1A", true }, { "W1AW", true }, { "3DA0ABC", true }, { "2E0ABC", true },
        { "DL1ABC/P", true }, { "EA8/DL1ABC", true }, { "HB9/G4ABC/P", true }, { "9A1A", true },
        { "Q1AAAA", false }, { "QQQQ1A", false }, { "QAA", false }, { "q1aaa", false }, { "", false },
        { "CQ", false }, { "<Q1AAA>", false }, { "Q1AAA ", false }, { "/", false }, { "...", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isValidCallsign (c.callsign), c.valid) << c.callsign;
}
