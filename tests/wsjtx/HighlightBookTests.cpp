/*
 * Checks HighlightBook. wanted decides which calls to colour, and in which style, from the spotted
 * calls, the DX call and the calls worked today. A separate book for each instance turns a wanted
 * set into the sends needed. plan compares the wanted set with what sent has recorded as coloured,
 * and the test feeds every planned send back through sent, so getColoured then matches the wanted
 * set.
 */
#include "wsjtx/HighlightBook.h"

#include <gtest/gtest.h>

using Send = HighlightBook::Send;

namespace
{
    // Short names for the three styles used in the tables.
    constexpr int off = HighlightBook::none, dx = HighlightBook::dxCallStyle, spot = HighlightBook::otherCallStyle;

    // Renders sends in order as "call style", or as "call off" for none. Styles print as numbers,
    // so in the expected strings 0 is the DX-call style and 1 is the other-call style.
    juce::String describe (const std::vector<Send>& sends)
    {
        juce::StringArray texts;

        for (const auto& s : sends)
            texts.add (s.callsign + (s.style == off ? " off" : " " + juce::String (s.style)));

        return texts.joinIntoString (", ");
    }
}

TEST (HighlightBook, wantsTheSpottedActivatorsOnTheDialAndTheDxCallButNoneWorkedToday)
{
    const struct
    {
        const char* what;
        juce::StringArray spotted;
        juce::String dxCall;
        juce::StringArray worked;
        HighlightBook::Styles expected;
    } cases[] =
    {
        { "nothing spotted, no DX call",    {},                      {},        {},          {} },
        { "two spotted",                    { "Q1AAA", "Q2BBB" },    {},        {},          { { "Q1AAA", spot }, { "Q2BBB", spot } } },
        { "the DX call takes its style",    { "Q1AAA", "Q2BBB" },    "Q2BBB",   {},          { { "Q1AAA", spot }, { "Q2BBB", dx } } },
        { "a DX call nobody spotted",       {},                      "K1ABC",   {},          { { "K1ABC", dx } } },
        { "worked today: left out",         { "Q1AAA", "Q2BBB" },    "Q2BBB",   { "Q2BBB" }, { { "Q1AAA", spot } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Across the cases, the DX call overrides a spotted call's style and is coloured even when
        // nobody spotted it, while a call worked today is left out even when it is the DX call.
        EXPECT_EQ (HighlightBook::wanted (c.spotted, c.dxCall, c.worked), c.expected);
    }
}

// The book of one instance through the life of its spots: each step the wanted colouring, whether to clear first,
// the sends expected (applied as if they all reached the instance), and what the instance shows afterwards.
TEST (HighlightBook, sendsOnlyTheDifferenceAndUncoloursOnlyWhatItColoured)
{
    const struct
    {
        const char* what;
        HighlightBook::Styles wanted;
        bool clearFirst;
        const char* sends;
    } steps[] =
    {
        { "two spots on the dial",                   { { "Q1AAA", spot }, { "Q2BBB", spot } },                    false, "Q1AAA 1, Q2BBB 1" },
        { "the same again sends nothing",            { { "Q1AAA", spot }, { "Q2BBB", spot } },                    false, "" },
        { "a third spot",                            { { "Q1AAA", spot }, { "Q2BBB", spot }, { "Q3CCC", spot } }, false, "Q3CCC 1" },
        { "Q2BBB goes QRT",                          { { "Q1AAA", spot }, { "Q3CCC", spot } },                    false, "Q2BBB off" },
        { "Q1AAA becomes the DX call",               { { "Q1AAA", dx }, { "Q3CCC", spot } },                      false, "Q1AAA 0" },
        { "the filter changes: all off, then on",    { { "Q1AAA", dx }, { "Q3CCC", spot } },                      true,  "Q1AAA off, Q3CCC off, Q1AAA 0, Q3CCC 1" },
        { "another band: nothing spotted there",     {},                                                          true,  "Q1AAA off, Q3CCC off" },
        { "clearing what shows nothing sends nothing", {},                                                        true,  "" },
    };

    HighlightBook book;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // Only differences go out. A style change sends the new style without an off first, while
        // clearFirst sends an off for everything coloured and then the whole wanted set.
        const auto sends = book.plan ("WSJT-X", step.wanted, step.clearFirst);
        EXPECT_EQ (describe (sends), step.sends);

        for (const auto& s : sends)
            book.sent ("WSJT-X", s);

        // This holds only because every planned send was fed back through sent.
        EXPECT_EQ (book.getColoured ("WSJT-X"), step.wanted);
    }

    // Each instance has its own book: colours in one are never taken away through another.
    book.sent ("JTDX", { "Q9ZZZ", spot });
    EXPECT_EQ (describe (book.planClear ("WSJT-X")), "");
    // planClear only plans: JTDX still shows Q9ZZZ afterwards, as the last check confirms.
    EXPECT_EQ (describe (book.planClear ("JTDX")), "Q9ZZZ off");
    // WSJT-X has nothing coloured after the last step and is not listed.
    EXPECT_EQ (book.getInstances(), juce::StringArray ("JTDX"));

    // An un-highlight for a call it never coloured changes nothing.
    book.sent ("JTDX", { "K1ABC", off });
    EXPECT_EQ (book.getColoured ("JTDX"), (HighlightBook::Styles { { "Q9ZZZ", spot } }));
}
