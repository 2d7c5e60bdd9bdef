/*
 * Pins down the decoded-text parser. It covers parseText splitting a text into sender, receiver,
 * CQ modifier, grid, flags and an AP level; parseDecode copying a WSJTXDecode and stamping its
 * times; the mode-character table; and formatHistoryLine. One table of cases drives both the
 * single-threaded classification test and the concurrency test. Other tests cover limits: local
 * time zones, a 4000-character text on a small stack, non-ASCII input, and calling
 * prepareDecodedTextParser more than once.
 */
#include "wsjtx/DecodedTextParser.h"

#include "radio/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    /** What parseText should make of one text. */
    struct TextCase
    {
        const char* input;
        const char* text;
        // The number taken from a trailing " aN"; it is 0 when there is no suffix or the suffix is
        // not stripped.
        int apLevel;
        const char* sender;
        const char* receiver;
        const char* cqModifier;
        const char* grid;
        bool isCQ;
        bool isDX;
        bool isSignoff;
    };

    // Named values for the three flag columns, so each row of the table reads cq, dx, signoff or
    // no in place of bare true and false.
    constexpr bool cq = true, dx = true, signoff = true, no = false;

    // The rows fix these rules among others. A trailing " a1" to " a7", optionally after " ?", is
    // stripped into apLevel, while a8, a0 or a bare "?" leave the line unclassified. Lower-case
    // text is never classified. "CQ Q1AAA -12" only fits the directed form, so CQ becomes the
    // receiver. A call in angle brackets loses the brackets, but "<...>" leaves the line
    // unclassified. Outer blanks are trimmed from text, while inner spacing is kept.
    const TextCase textCases[] =
    {
        // input                         text                     ap  sender     receiver   modifier  grid    CQ  DX  signoff
        { "CQ Q1AAA FN42",               "CQ Q1AAA FN42",         0, "Q1AAA",   "",        "",       "FN42", cq, no, no },
        { "CQ POTA Q1AAA FN42",          "CQ POTA Q1AAA FN42",    0, "Q1AAA",   "",        "POTA",   "FN42", cq, no, no },
        { "CQ SOTA Q1AAA/P",             "CQ SOTA Q1AAA/P",       0, "Q1AAA/P", "",        "SOTA",   "",     cq, no, no },
        { "CQ 123 Q1AAA",                "CQ 123 Q1AAA",          0, "Q1AAA",   "",        "123",    "",     cq, no, no },
        { "CQ Q1AAA RR73",               "CQ Q1AAA RR73",         0, "Q1AAA",   "",        "",       "RR73", cq, no, no },
        { "QRZ Q1AAA FN42",              "QRZ Q1AAA FN42",        0, "Q1AAA",   "",        "",       "FN42", no, no, no },
        { "DE Q1AAA FN42",               "DE Q1AAA FN42",         0, "Q1AAA",   "",        "",       "FN42", no, no, no },
        { "CQ DX Q1AAA FN42",            "CQ DX Q1AAA FN42",      0, "Q1AAA",   "",        "",       "FN42", cq, dx, no },
        { "CQDX Q1AAA FN42",             "CQDX Q1AAA FN42",       0, "Q1AAA",   "",        "",       "FN42", cq, dx, no },
        { "CQ NA Q1AAA FN42",            "CQ NA Q1AAA FN42",      0, "Q1AAA",   "",        "NA",     "FN42", cq, no, no },
        { "CQ DX",                       "CQ DX",                 0, "DX",      "",        "",       "",     cq, no, no },
        { "CQ Q1AAA",                    "CQ Q1AAA",              0, "Q1AAA",   "",        "",       "",     cq, no, no },
        { "CQ Q1AAA SS99",               "CQ Q1AAA SS99",         0, "",        "",        "",       "",     no, no, no },  // SS99 is no locator
        { "CQ Q1AAA -12",                "CQ Q1AAA -12",          0, "Q1AAA",   "CQ",      "",       "",     no, no, no },  // only the directed form fits
        { "Q2BBB Q1AAA -12",             "Q2BBB Q1AAA -12",       0, "Q1AAA",   "Q2BBB",   "",       "",     no, no, no },
        { "Q2BBB Q1AAA R+05",            "Q2BBB Q1AAA R+05",      0, "Q1AAA",   "Q2BBB",   "",       "",     no, no, no },
        { "Q2BBB Q1AAA FN42",            "Q2BBB Q1AAA FN42",      0, "Q1AAA",   "Q2BBB",   "",       "FN42", no, no, no },
        { "Q2BBB Q1AAA RR73",            "Q2BBB Q1AAA RR73",      0, "Q1AAA",   "Q2BBB",   "",       "",     no, no, signoff },
        { "Q2BBB Q1AAA RRR",             "Q2BBB Q1AAA RRR",       0, "Q1AAA",   "Q2BBB",   "",       "",     no, no, signoff },
        { "Q2BBB Q1AAA 73",              "Q2BBB Q1AAA 73",        0, "Q1AAA",   "Q2BBB",   "",       "",     no, no, signoff },
        { "Q2BBB Q1AAA",                 "Q2BBB Q1AAA",           0, "Q1AAA",   "Q2BBB",   "",       "",     no, no, no },
        { "Q2BBB  Q1AAA\tFN42",          "Q2BBB  Q1AAA\tFN42",    0, "Q1AAA",   "Q2BBB",   "",       "FN42", no, no, no },
        { "<Q2BBB> Q1AAA R-05",          "<Q2BBB> Q1AAA R-05",    0, "Q1AAA",   "Q2BBB",   "",       "",     no, no, no },
        { "Q2BBB <Q1AAA/P> RR73",        "Q2BBB <Q1AAA/P> RR73",  0, "Q1AAA/P", "Q2BBB",   "",       "",     no, no, signoff },
        { "<...> Q1AAA -12",             "<...> Q1AAA -12",       0, "",        "",        "",       "",     no, no, no },
        { "CQ Q1AAA FN42 a2",            "CQ Q1AAA FN42",         2, "Q1AAA",   "",        "",       "FN42", cq, no, no },
        { "CQ Q1AAA FN42 ? a3",          "CQ Q1AAA FN42",         3, "Q1AAA",   "",        "",       "FN42", cq, no, no },
        { "Q2BBB Q1AAA RR73 a6",         "Q2BBB Q1AAA RR73",      6, "Q1AAA",   "Q2BBB",   "",       "",     no, no, signoff },
        { "Q2BBB Q1AAA -08 a7",          "Q2BBB Q1AAA -08",       7, "Q1AAA",   "Q2BBB",   "",       "",     no, no, no },
        { "  CQ Q1AAA FN42 a1  ",        "CQ Q1AAA FN42",         1, "Q1AAA",   "",        "",       "FN42", cq, no, no },
        { "CQ Q1AAA FN42 a8",            "CQ Q1AAA FN42 a8",      0, "",        "",        "",       "",     no, no, no },
        { "CQ Q1AAA FN42 a0",            "CQ Q1AAA FN42 a0",      0, "",        "",        "",       "",     no, no, no },
        { "CQ Q1AAA FN42?",              "CQ Q1AAA FN42?",        0, "",        "",        "",       "",     no, no, no },
        { "CQ Q1AAA FN42 ?",             "CQ Q1AAA FN42 ?",       0, "",        "",        "",       "",     no, no, no },
        { "X a1",                        "X",                     1, "",        "",        "",       "",     no, no, no },
        { "TNX 73 GL",                   "TNX 73 GL",             0, "",        "",        "",       "",     no, no, signoff },
        { "TNX 73 GL a1",                "TNX 73 GL",             1, "",        "",        "",       "",     no, no, signoff },
        { "TNX 73 GL!",                  "TNX 73 GL!",            0, "",        "",        "",       "",     no, no, no },
        { "CQ TIME SYNC",                "CQ TIME SYNC",          0, "",        "",        "",       "",     no, no, no },
        { "CQ TIME SYNC a4",             "CQ TIME SYNC",          4, "",        "",        "",       "",     no, no, no },
        { "cq q1aaa fn42",               "cq q1aaa fn42",         0, "",        "",        "",       "",     no, no, no },
        { "q2bbb q1aaa rr73",            "q2bbb q1aaa rr73",      0, "",        "",        "",       "",     no, no, no },
        { "TU 73 QRP",                   "TU 73 QRP",             0, "",        "",        "",       "",     no, no, no },
        { "Q1AAA",                       "Q1AAA",                 0, "",        "",        "",       "",     no, no, no },
        { "",                            "",                      0, "",        "",        "",       "",     no, no, no },
        { "   ",                         "",                      0, "",        "",        "",       "",     no, no, no },
        { "Q2BBB Q1AAA RR73; Q3CCC <Q4DDD> -12", "Q2BBB Q1AAA RR73; Q3CCC <Q4DDD> -12", 0, "", "", "", "", no, no, no },
    };

    // Compares every expected field. The C strings go through juce::String so the checks compare
    // strings, not pointers.
    void expectClassified (const DecodedMessage& m, const TextCase& c)
    {
        EXPECT_EQ (m.text, juce::String (c.text));
        EXPECT_EQ (m.apLevel, c.apLevel);
        EXPECT_EQ (m.sender, juce::String (c.sender));
        EXPECT_EQ (m.receiver, juce::String (c.receiver));
        EXPECT_EQ (m.cqModifier, juce::String (c.cqModifier));
        EXPECT_EQ (m.grid, juce::String (c.grid));
        EXPECT_EQ (m.isCQ, c.isCQ);
        EXPECT_EQ (m.isDX, c.isDX);
        EXPECT_EQ (m.isSignoff, c.isSignoff);
    }

    // Builds a new decode with fixed numbers so tests can check that parseDecode copies them
    // unchanged; only time, mode and message vary.
    WSJTXDecode makeDecode (juce::uint32 time, const char* mode, const char* message)
    {
        WSJTXDecode decode;
        decode.isNew = true;
        decode.time = time;
        decode.snr = -7;
        // An exact, non-round double that is later compared with EXPECT_EQ, so any narrowing or
        // rounding along the way shows up.
        decode.deltaTime = 0.20000000298023224;
        decode.deltaFrequency = 456;
        decode.mode = mode;
        decode.message = message;
        return decode;
    }

    constexpr juce::int64 msPerDay = 86400000;
}

//==============================================================================
TEST (DecodedTextParser, defaultRecord)
{
    const DecodedMessage m;
    EXPECT_EQ (m.receivedTime, -1);
    EXPECT_EQ (m.dialFrequency, -1);
    EXPECT_EQ (m.modeCode, 0);
    EXPECT_EQ (m.decodeTime, -1);
    EXPECT_EQ (m.snr, -999);
    EXPECT_EQ (m.deltaTime, -999.0);
    EXPECT_EQ (m.deltaFrequency, 0u);
    EXPECT_TRUE (m.sender.isEmpty() && m.receiver.isEmpty() && m.cqModifier.isEmpty() && m.grid.isEmpty() && m.text.isEmpty());
    EXPECT_FALSE (m.isCQ || m.isDX || m.isSignoff);
    EXPECT_EQ (m.apLevel, 0);
}

TEST (DecodedTextParser, classifiesTexts)
{
    for (const auto& c : textCases)
    {
        SCOPED_TRACE (c.input);
        DecodedMessage m;
        parseText (m, c.input);
        expectClassified (m, c);
    }
}

TEST (DecodedTextParser, parseDecodeStampsTimesAndCopiesNumbers)
{
    // 45300000 ms is 12:35:00, and the decode's 45285000 ms is 12:34:45 on the same day, so
    // decodeTime is simply dayStart plus the decode's time.
    const juce::int64 dayStart = 19700 * msPerDay;
    const auto now = dayStart + 45300000;   // 12:35:00 UTC
    const auto m = parseDecode (makeDecode (45285000, "~", "CQ POTA Q1AAA FN42"), now);

    EXPECT_EQ (m.receivedTime, now);
    EXPECT_EQ (m.decodeTime, dayStart + 45285000);
    // The dial frequency is left at its default of -1.
    EXPECT_EQ (m.dialFrequency, -1);
    EXPECT_EQ (m.snr, -7);
    EXPECT_EQ (m.deltaTime, 0.20000000298023224);
    EXPECT_EQ (m.deltaFrequency, 456u);
    // The "~" mode character maps to code 1, as the modeCharacters table also requires.
    EXPECT_EQ (m.modeCode, 1);
    EXPECT_TRUE (m.isCQ);
    EXPECT_EQ (m.sender, "Q1AAA");
    EXPECT_EQ (m.cqModifier, "POTA");
}

TEST (DecodedTextParser, decodeFromJustBeforeMidnightLandsOnTheNewDay)
{
    const juce::int64 newDay = 19701 * msPerDay;
    // The decode's time of day is 23:59:59 and now is two seconds into day 19701; the expected
    // stamp is that time of day added to the start of the day that holds now.
    const auto m = parseDecode (makeDecode (86399000, "~", "CQ Q1AAA FN42"), newDay + 2000);
    EXPECT_EQ (m.decodeTime, newDay + 86399000);
}

TEST (DecodedTextParser, modeCharacters)
{
    struct ModeCase { const char* mode; int code; };

    // Each single mode character has its own code. Anything else gives 0, including mode names, an
    // empty string, a doubled character or one led by a space.
    const ModeCase cases[] =
    {
        { "~", 1 }, { "+", 2 }, { "`", 10 }, { "$", 5 }, { "@", 4 }, { "#", 3 }, { ":", 12 }, { "&", 8 },
        { "FT8", 0 }, { "", 0 }, { "~~", 0 }, { " ~", 0 }, { "*", 0 }, { "!", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        EXPECT_EQ (modeCodeFromDecodeMode (c.mode), c.code);
        // Checked both directly and through parseDecode, so the two paths must agree.
        EXPECT_EQ (parseDecode (makeDecode (0, c.mode, "CQ Q1AAA"), 0).modeCode, c.code);
    }
}

TEST (DecodedTextParser, historyLine)
{
    // The line shows UTC whatever the local zone is.
    const ScopedTimeZone zone ("XST-2");
    const juce::int64 dayStart = 19700 * msPerDay;

    DecodedMessage m;
    m.decodeTime = dayStart + (12 * 3600 + 34 * 60 + 45) * 1000;
    m.snr = -7;
    m.deltaFrequency = 456;
    m.text = "CQ Q1AAA FN42";
    // The layout is the time, two spaces, the SNR right-aligned in 3 columns, two spaces, the
    // delta frequency right-aligned in 4 columns, two spaces, then the text.
    EXPECT_EQ (formatHistoryLine (m), "12:34:45   -7   456  CQ Q1AAA FN42");

    m.snr = 5;
    m.deltaFrequency = 1234;
    EXPECT_EQ (formatHistoryLine (m), "12:34:45    5  1234  CQ Q1AAA FN42");

    m.snr = -24;
    m.deltaFrequency = 999;
    EXPECT_EQ (formatHistoryLine (m), "12:34:45  -24   999  CQ Q1AAA FN42");

    m.snr = -1000;
    m.deltaFrequency = 0;
    m.text = {};
    // An SNR too wide for its column pushes the rest of the line right instead of being cut, and
    // an empty text still leaves the two spaces before it.
    EXPECT_EQ (formatHistoryLine (m), "12:34:45  -1000   0  ");
}

TEST (DecodedTextParser, historyLineInsideTheLocalSpringForwardHour)
{
    // 02:30:15 UTC on 31 March 2024, when Central European clocks skip from 02:00 to 03:00.
    const ScopedTimeZone zone ("CET-1CEST,M3.5.0,M10.5.0/3");

    DecodedMessage m;
    // juce::Time counts months from 0, so 2 is March, and false makes the fields UTC.
    m.decodeTime = juce::Time (2024, 2, 31, 2, 30, 15, 0, false).toMilliseconds();
    m.snr = -3;
    m.deltaFrequency = 1500;
    m.text = "CQ Q1AAA FN42";
    EXPECT_EQ (formatHistoryLine (m), "02:30:15   -3  1500  CQ Q1AAA FN42");
}

TEST (DecodedTextParser, outsizedTextIsKeptButNotClassified)
{
    // A datagram can carry up to about 4 kB of text. Classifying it must not exhaust a thread's stack,
    // even a small one: run it where a deep recursion would crash.
    juce::String longCall;
    // 4000 characters in one token, followed by a tail that, after a short text, would be
    // classified and have its AP suffix stripped.
    longCall << juce::String::repeatedString ("Q", 4000) << " Q1AAA RR73 a1";

    DecodedMessage m;
    std::atomic<bool> done { false };

    struct SmallStackThread final : public juce::Thread
    {
        // The thread gets 256 KB of stack, so parsing this text must fit within it.
        SmallStackThread (std::function<void()> f) : juce::Thread ("parser", 256 * 1024), work (std::move (f)) {}
        void run() override { work(); }
        std::function<void()> work;
    };

    SmallStackThread thread ([&] { parseText (m, longCall); done = true; });
    thread.startThread();
    // A ten-second limit; done confirms the work ran to its end, not merely that the thread
    // stopped.
    EXPECT_TRUE (thread.waitForThreadToExit (10000));
    EXPECT_TRUE (done);
    // The text is kept whole, " a1" included, and nothing is classified: AP level 0, no sender and
    // no sign-off.
    EXPECT_EQ (m.text, longCall);
    EXPECT_EQ (m.apLevel, 0);
    EXPECT_TRUE (m.sender.isEmpty());
    EXPECT_FALSE (m.isSignoff);
}

TEST (DecodedTextParser, nonAsciiTextIsHarmless)
{
    DecodedMessage m;
    // The literal is split after the escapes because \x takes every following hex digit, and the A
    // that follows is one.
    parseText (m, juce::String (juce::CharPointer_UTF8 ("CQ Q1\xc3\x85" "AA FN42")));
    EXPECT_FALSE (m.isCQ);
    EXPECT_TRUE (m.sender.isEmpty());

    DecodedMessage ap;
    // The AP suffix is still stripped when the rest of the text is non-ASCII.
    parseText (ap, juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac" " a5")));
    EXPECT_EQ (ap.apLevel, 5);
    EXPECT_EQ (ap.text, juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac")));
}

TEST (DecodedTextParser, parsesConcurrentlyFromManyThreads)
{
    // The first use from several threads at once also exercises the one-time compilation of the patterns.
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back ([&wrong]
        {
            // Four threads each run 200 rounds of the whole table; only sender, sign-off and AP
            // level are compared for each case.
            for (int i = 0; i < 200; ++i)
            {
                for (const auto& c : textCases)
                {
                    DecodedMessage m;
                    parseText (m, c.input);

                    if (m.sender != juce::String (c.sender) || m.isSignoff != c.isSignoff || m.apLevel != c.apLevel)
                        ++wrong;
                }
            }
        });
    }

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (wrong.load(), 0);
}

TEST (DecodedTextParser, prepareLeavesNothingBehind)
{
    // Called twice before any parse; parsing afterwards must still give the usual results.
    prepareDecodedTextParser();
    prepareDecodedTextParser();

    DecodedMessage m;
    parseText (m, "Q2BBB Q1AAA RR73 a6");
    EXPECT_EQ (m.apLevel, 6);
    EXPECT_TRUE (m.isSignoff);
}
