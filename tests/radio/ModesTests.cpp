#include "radio/Modes.h"

#include <gtest/gtest.h>

TEST (Modes, namesCodesAndTimings)
{
    struct ModeCase { int code; const char* name; juce::int64 length; juce::int64 period; };

    const ModeCase cases[] =
    {
        { 0,  "ALL",   -1,     -1 },
        { 1,  "FT8",   12640,  15000 },
        { 2,  "FT4",   5600,   7500 },
        { 3,  "JT65",  -1,     60000 },
        { 4,  "JT9",   -1,     60000 },
        { 5,  "JT4",   -1,     60000 },
        { 6,  "WSPR",  110600, 120000 },
        { 7,  "Echo",  -1,     -1 },
        { 8,  "MSK",   -1,     15000 },
        { 9,  "Cal",   -1,     15000 },
        { 10, "FST4",  -1,     60000 },
        { 11, "FST4W", -1,     -1 },
        { 12, "Q65",   -1,     30000 },
        { 13, "JS8",   12640,  15000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (modeNameFromCode (c.code), c.name);
        EXPECT_EQ (modeCodeFromName (c.name), c.code);
        EXPECT_EQ (transmissionLengthMs (c.code), c.length);
        EXPECT_EQ (trPeriodMs (c.code), c.period);
    }
}

TEST (Modes, codesOutsideTheTableHaveNoNameOrTiming)
{
    for (const int code : { -1, 14, 255 })
    {
        EXPECT_EQ (modeNameFromCode (code), juce::String());
        EXPECT_EQ (transmissionLengthMs (code), -1);
        EXPECT_EQ (trPeriodMs (code), -1);
    }
}

TEST (Modes, namesAreMatchedExactly)
{
    EXPECT_EQ (modeCodeFromName ("MSK144"), ModeCode::msk);
    EXPECT_EQ (modeCodeFromName ("FreqCal"), ModeCode::cal);
    EXPECT_EQ (modeCodeFromName ("ft8"), 0);
    EXPECT_EQ (modeCodeFromName ("FT8 "), 0);
    EXPECT_EQ (modeCodeFromName ("CW"), 0);
    EXPECT_EQ (modeCodeFromName ("DATA"), 0);
    EXPECT_EQ (modeCodeFromName (""), 0);
}

TEST (Modes, modeFromFrequencyTriesExactMatchesThenWindows)
{
    struct FrequencyCase { juce::int64 hz; int code; };

    const FrequencyCase cases[] =
    {
        { 14074000, 1 },
        { 14076500, 1 },    // inside the FT8 window of 14074000
        { 14071000, 1 },    // window starts 3000 Hz below, inclusive
        { 14070999, 0 },
        { 14077000, 2 },    // FT8 window ends just below; FT4 window of 14080000 starts here
        { 14076000, 1 },    // also in the JS8 window of 14078000, but FT8 is tried first
        { 14078000, 13 },   // exact JS8 beats the FT8/FT4 windows around it
        { 14080000, 2 },
        { 14082999, 2 },
        { 14083000, 0 },
        { 18104000, 2 },    // in the FT4 and JS8 lists: the first list wins
        { 50318000, 2 },
        { 14095600, 6 },
        { 14095000, 0 },    // WSPR has no window
        { 3568600, 6 },     // exact WSPR beats the FT4 window of 3568000
        { 3569000, 2 },
        { 136000, 6 },
        { 1296500000, 6 },
        { 7047500, 2 },
        { 0, 0 },
        { -7074000, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hz).toStdString());
        EXPECT_EQ (modeCodeFromFrequency (c.hz), c.code);
    }
}
