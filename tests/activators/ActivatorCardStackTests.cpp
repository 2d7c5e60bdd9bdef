/*
 * Tests of ActivatorCardStack driven through CardWorld: each test adds activators to the world's
 * roster, sets WSJT-X's radio state with setRadio, calls rebuild (with or without a CardFilter)
 * and then reads the card order, the geometry and the selected index. The order tests fix the sort
 * keys from the top down: SOTA before POTA, not QRT, not worked today, heard less than 30 minutes
 * ago, mode equal to the radio's ignoring case, on the radio's band, newer spot, and finally
 * roster order. Selections, once attached to the stack, records each request to WSJT-X as a
 * "call|grid" string.
 */
#include "CardTestSupport.h"
#include "support/Snapshot.h"

using namespace cardtests;

//==============================================================================
TEST (ActivatorCardStack, cardOrderKeysInTurn)
{
    // Each case has two activators, in roster order; the first is better in every key below the deciding
    // one, so only that key can put the second in front. The radio is on 20m FT8 unless a case says not.
    struct Case
    {
        const char* key;
        // Activator fields as these cases use them, in order: call, program (0 SOTA, 1 POTA, as
        // the filter test shows), reference, frequency in Hz, mode, minutes since the spot,
        // minutes since last heard (-1 for not heard), QRT, worked today, grid.
        Activator first, second;
        const char* expectedFirst;
        // 14.074 MHz puts the radio on 20m; a case sets dialHz or radioMode only when it needs
        // another band, no band or no mode.
        juce::int64 dialHz = 14'074'000;
        const char* radioMode = "FT8";
    };

    // Cases whose radio gives no usable key ("no radio mode", "radio in no band", "radio off", the
    // 10.050 MHz case) expect Q1AAA, because with that key idle the newer spot (1 min against 20)
    // decides. In the last case the callsigns are swapped, so Q2BBB wins only by being added
    // first, not by its name.
    const Case cases[] = {
        { "program",      { "Q1AAA", 1, "QQ-0001", 14'074'000, "FT8", 1, 1 },
                          { "Q2BBB", 0, "QQ/ZZ-001", 7'074'000, "CW", 20, -1, true, true }, "Q2BBB" },
        { "QRT",          { "Q1AAA", 0, "QQ/ZZ-001", 14'074'000, "FT8", 1, 1, true },
                          { "Q2BBB", 0, "QQ/ZZ-002", 7'074'000, "CW", 20, -1, false, true }, "Q2BBB" },
        { "worked",       { "Q1AAA", 0, "QQ/ZZ-001", 14'074'000, "FT8", 1, 1, false, true },
                          { "Q2BBB", 0, "QQ/ZZ-002", 7'074'000, "CW", 20, -1 }, "Q2BBB" },
        { "heard",        { "Q1AAA", 0, "QQ/ZZ-001", 14'074'000, "FT8", 1, -1 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 7'074'000, "CW", 20, 10 }, "Q2BBB" },
        { "heard 30 min ago is not heard", { "Q1AAA", 0, "QQ/ZZ-001", 14'074'000, "FT8", 1, 30 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 7'074'000, "CW", 20, 29 }, "Q2BBB" },
        { "mode",         { "Q1AAA", 0, "QQ/ZZ-001", 14'074'000, "CW", 1 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 7'074'000, "FT8", 20 }, "Q2BBB" },
        { "mode ignores case", { "Q1AAA", 0, "QQ/ZZ-001", 14'074'000, "CW", 1 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 7'074'000, "ft8", 20 }, "Q2BBB" },
        { "no radio mode", { "Q1AAA", 0, "QQ/ZZ-001", 14'074'000, "CW", 1 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 14'074'000, "FT8", 20 }, "Q1AAA", 14'074'000, "" },
        { "band",         { "Q1AAA", 0, "QQ/ZZ-001", 7'074'000, "FT8", 1 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 14'074'000, "FT8", 20 }, "Q2BBB" },
        { "no frequency is off the band", { "Q1AAA", 0, "QQ/ZZ-001", 0, "FT8", 1 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 14'074'000, "FT8", 20 }, "Q2BBB" },
        { "radio on 30m", { "Q1AAA", 0, "QQ/ZZ-001", 14'074'000, "FT8", 1 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 10'136'000, "FT8", 20 }, "Q2BBB", 10'136'000 },
        // 10.050 MHz is in the wide 30m but not in the narrow one, which decides the radio's band.
        { "band from the narrow table", { "Q1AAA", 0, "QQ/ZZ-001", 14'074'000, "FT8", 1 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 10'050'000, "FT8", 20 }, "Q1AAA", 10'136'000 },
        { "radio in no band", { "Q1AAA", 0, "QQ/ZZ-001", 7'074'000, "FT8", 1 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 14'074'000, "FT8", 20 }, "Q1AAA", 4'500'000 },
        { "radio off",    { "Q1AAA", 0, "QQ/ZZ-001", 7'074'000, "CW", 1 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 14'074'000, "FT8", 20 }, "Q1AAA", 0, "" },
        { "time",         { "Q1AAA", 0, "QQ/ZZ-001", 14'074'000, "FT8", 20 },
                          { "Q2BBB", 0, "QQ/ZZ-002", 14'074'000, "FT8", 2 }, "Q2BBB" },
        { "all equal: roster order", { "Q2BBB", 0, "QQ/ZZ-001", 14'074'000, "FT8", 5, 3 },
                          { "Q1AAA", 0, "QQ/ZZ-002", 14'074'000, "FT8", 5, 3 }, "Q2BBB" },
    };

    for (const auto& c : cases)
    {
        // A fresh world per case, so neither roster records nor made cards carry over into the
        // next case.
        CardWorld world;
        world.setRadio (c.dialHz, c.radioMode);
        world.add (c.first);
        world.add (c.second);
        world.rebuild();

        // ASSERT ends the test if a case loses a card, so the index below never reads past the
        // end; the key names the failing case.
        ASSERT_EQ (world.stack.getNumCards(), 2) << c.key;
        EXPECT_EQ (world.cardCallsigns()[0], juce::String (c.expectedFirst)) << c.key;
    }
}

TEST (ActivatorCardStack, everySotaCardBeforeEveryPotaCardAndQrtLast)
{
    CardWorld world;
    world.setRadio (14'074'000, "FT8");

    // The SOTA cards sort among themselves: Q4HEARD beats Q3OLD only by being heard 2 min ago, and
    // Q2QRT, better on band, mode and time, still closes the SOTA group because QRT outranks those
    // keys. Q1POTA, heard, comes before the unheard Q5POTA.
    world.add ({ "Q1POTA", 1, "QQ-0001", 14'074'000, "FT8", 0, 0 });
    world.add ({ "Q2QRT", 0, "QQ/ZZ-001", 14'074'000, "FT8", 0, 1, true });
    world.add ({ "Q3OLD", 0, "QQ/ZZ-002", 3'550'000, "CW", 29 });
    world.add ({ "Q4HEARD", 0, "QQ/ZZ-003", 3'550'000, "CW", 29, 2 });
    world.add ({ "Q5POTA", 1, "QQ-0002", 7'074'000, "FT8", 10 });
    world.rebuild();

    EXPECT_EQ (world.cardCallsigns(), juce::StringArray ({ "Q4HEARD", "Q3OLD", "Q2QRT", "Q1POTA", "Q5POTA" }));
}

TEST (ActivatorCardStack, rebuildAppliesTheFilterAndTheSettings)
{
    CardWorld world;
    world.add ({ "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", 5 });
    world.add ({ "Q2QRT", 0, "QQ/ZZ-002", 14'062'000, "CW", 5, -1, true });
    world.add ({ "Q3OLD", 0, "QQ/ZZ-003", 14'062'000, "CW", 31 });
    world.add ({ "Q4OLDHEARD", 0, "QQ/ZZ-004", 14'062'000, "CW", 31, 5 });
    world.add ({ "Q5POTA", 1, "QQ-0005", 7'030'000, "FT8", 5 });
    // A decode marks Q6HEARDONLY as heard although no spot for it exists.
    world.roster->updateFromDecode ({}, "Q6HEARDONLY", juce::Time::currentTimeMillis(), true);

    // "maxSpotAge" absent acts as 30 minutes; a station heard but never spotted gets no card.
    world.rebuild();
    // Under the default 30-minute limit Q3OLD (31 min, not heard) is dropped, while Q4OLDHEARD,
    // just as old, stays because it was heard 5 min ago, and leads on the heard key.
    EXPECT_EQ (world.cardCallsigns(), juce::StringArray ({ "Q4OLDHEARD", "Q1AAA", "Q2QRT", "Q5POTA" }));

    world.settings.setProperty (SettingsIds::maxSpotAge, 60, nullptr);
    world.settings.setProperty (SettingsIds::hideQRT, true, nullptr);
    world.rebuild();
    // The 60-minute limit brings Q3OLD back behind Q1AAA (31 min against 5); hideQRT removes
    // Q2QRT.
    EXPECT_EQ (world.cardCallsigns(), juce::StringArray ({ "Q4OLDHEARD", "Q1AAA", "Q3OLD", "Q5POTA" }));

    CardFilter filter;
    filter.band = "20m";
    // Lower-case "cw" still matches the spots' "CW".
    filter.mode = "cw";
    filter.programs = { SpotProgram::sota };
    world.rebuild (filter);
    // Q5POTA fails all three filter fields at once: 40m, FT8 and POTA.
    EXPECT_EQ (world.cardCallsigns(), juce::StringArray ({ "Q4OLDHEARD", "Q1AAA", "Q3OLD" }));

    filter.programs = { SpotProgram::pota };
    world.rebuild (filter);
    // With POTA only, band and mode still exclude Q5POTA, so the stack is empty: no cards, zero
    // height, no selection (-1).
    EXPECT_EQ (world.stack.getNumCards(), 0);
    EXPECT_EQ (world.stack.getHeight(), 0);
    EXPECT_EQ (world.stack.getSelectedIndex(), -1);
}

// Each 82 px slot holds a 70 px card 6 px below the slot's top, so card i sits at y = i * 82 + 6;
// for i = 4 that is 334, and five cards give 410 px.
TEST (ActivatorCardStack, cardsSitInSlotsOf82Pixels)
{
    CardWorld world;

    // Spot ages 0..4 minutes make "newer first" keep the adding order, so card i is Q{i}AAA.
    for (int i = 0; i < 5; ++i)
        world.add ({ "Q" + juce::String (i) + "AAA", 0, "QQ/ZZ-00" + juce::String (i), 14'062'000, "CW", i });

    world.rebuild();
    ASSERT_EQ (world.stack.getNumCards(), 5);
    EXPECT_EQ (world.stack.getHeight(), 5 * 82);
    EXPECT_EQ (world.stack.getWidth(), 256);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (world.stack.getCard (i)->getBounds(), juce::Rectangle<int> (0, i * 82 + 6, 256, 70)) << i;

    // The main component sets the width and a height of 0; the stack keeps its own height.
    world.stack.setBounds (0, 40, 300, 0);
    // The caller's x, y and width are kept but the height stays 410, and every card follows the
    // new width of 300.
    EXPECT_EQ (world.stack.getBounds(), juce::Rectangle<int> (0, 40, 300, 5 * 82));
    EXPECT_EQ (world.stack.getCard (4)->getBounds(), juce::Rectangle<int> (0, 4 * 82 + 6, 300, 70));

    // 1000 minutes on, every spot is past any age limit, so the purge empties the roster and the
    // rebuilt stack shrinks to height 0 at the same place.
    world.roster->purge (juce::Time::currentTimeMillis() + 1000 * minute);
    world.rebuild();
    EXPECT_EQ (world.stack.getBounds(), juce::Rectangle<int> (0, 40, 300, 0));
}

// Q2BBB sorts second (2 min against 1), hence index 1; the match against WSJT-X's DX call is
// case-sensitive, so "q2bbb" selects no card.
TEST (ActivatorCardStack, theSelectedCardIsWSJTXsDXCall)
{
    CardWorld world;
    world.add ({ "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", 1 });
    world.add ({ "Q2BBB", 0, "QQ/ZZ-002", 14'062'000, "CW", 2 });

    world.setRadio (14'074'000, "FT8", "Q2BBB");
    world.rebuild();
    EXPECT_EQ (world.stack.getSelectedIndex(), 1);

    world.setRadio (14'074'000, "FT8", "q2bbb");
    world.rebuild();
    EXPECT_EQ (world.stack.getSelectedIndex(), -1);
}

// Direction 1 asks for the card below, 0 and -1 both for the card above; the request carries the
// neighbour's call and grid, and an empty grid reads "Q3CCC|". At either end, or with no selected
// card, nothing is sent.
TEST (ActivatorCardStack, upAndDownAskWSJTXForTheNeighbour)
{
    CardWorld world;
    Selections selections;
    selections.attachTo (world.stack);
    world.add ({ "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", 1, -1, false, false, "QQ11aa" });
    world.add ({ "Q2BBB", 0, "QQ/ZZ-002", 14'062'000, "CW", 2, -1, false, false, "QQ22bb" });
    world.add ({ "Q3CCC", 0, "QQ/ZZ-003", 14'062'000, "CW", 3, -1, false, false, "" });

    struct Case { const char* dxCall; int direction; const char* sent; };

    const Case cases[] = {
        { "Q2BBB", 1,  "Q3CCC|" },
        { "Q2BBB", 0,  "Q1AAA|QQ11aa" },
        { "Q2BBB", -1, "Q1AAA|QQ11aa" },
        { "Q1AAA", 1,  "Q2BBB|QQ22bb" },
        { "Q1AAA", 0,  nullptr },   // up from the first card
        { "Q3CCC", 1,  nullptr },   // down from the last card
        { "",      1,  nullptr },   // no card selected
        { "",      0,  nullptr },
    };

    for (const auto& c : cases)
    {
        world.setRadio (14'074'000, "FT8", c.dxCall);
        world.rebuild();
        // Cleared before each move so only this case's request is compared.
        selections.sent.clear();
        world.stack.selectAdjacent (c.direction);

        SCOPED_TRACE (juce::String (c.dxCall) + " " + juce::String (c.direction));
        EXPECT_EQ (selections.sent, c.sent == nullptr ? juce::StringArray() : juce::StringArray (c.sent));
    }

    // A neighbour that has left the roster since the rebuild: nothing is sent.
    world.setRadio (14'074'000, "FT8", "Q2BBB");
    world.rebuild();
    selections.sent.clear();
    // Purged after the rebuild: the cards are still there but their records are gone from the
    // roster.
    world.roster->purge (juce::Time::currentTimeMillis() + 1000 * minute);
    world.stack.selectAdjacent (1);
    EXPECT_TRUE (selections.sent.isEmpty());
}

TEST (ActivatorCardStack, aRebuildKeepsTheCardsStillShownAndMakesOnlyNewOnes)
{
    CardWorld world;
    world.add ({ "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", 1 });
    world.add ({ "Q2BBB", 0, "QQ/ZZ-002", 14'062'000, "CW", 2 });
    world.rebuild();
    ASSERT_EQ (world.cardCallsigns(), juce::StringArray ({ "Q1AAA", "Q2BBB" }));
    auto* second = world.stack.getCard (1);

    // A newer spot moves Q2BBB to the top; a new activator comes; nothing else is made again.
    world.add ({ "Q2BBB", 0, "QQ/ZZ-002", 14'062'000, "CW", 0 });
    world.add ({ "Q3CCC", 0, "QQ/ZZ-003", 14'062'000, "CW", 3 });
    world.rebuild();
    EXPECT_EQ (world.cardCallsigns(), juce::StringArray ({ "Q2BBB", "Q1AAA", "Q3CCC" }));
    // The newer spot for Q2BBB moved its existing card object to slot 0 at y = cardMargin; only
    // Q3CCC's card is new, so three cards made in all and three child components.
    EXPECT_EQ (world.stack.getCard (0), second);
    EXPECT_EQ (world.stack.getNumCardsMade(), 3);
    EXPECT_EQ (world.stack.getNumChildComponents(), 3);
    EXPECT_EQ (second->getBounds().getY(), ActivatorCardStack::cardMargin);

    // Filtered out: its card goes.
    CardFilter fortyMetresOnly;
    fortyMetresOnly.band = "40m";
    // Every spot is on 20m, so the 40m filter removes all cards together with their child
    // components.
    world.rebuild (fortyMetresOnly);
    EXPECT_EQ (world.stack.getNumCards(), 0);
    EXPECT_EQ (world.stack.getNumChildComponents(), 0);
    EXPECT_EQ (world.stack.getHeight(), 0);
}

//==============================================================================
TEST (ActivatorCardStack, aBusyAfternoonRendered)
{
    // WSJT-X's DX call QS7ABC/P selects that card, which also sorts first, so the selected index
    // is 0.
    CardWorld world;
    world.setRadio (14'074'000, "FT8", "QS7ABC/P");

    const Activator activators[] = {
        { "QS7ABC/P",  0, "Q7/QS-045",  14'074'000, "FT8",  4, 1, false, false },
        { "QA1SUM",     0, "QA/NO-012",  10'136'000, "FT8",  2, 8, false, true },
        { "QB2XYZ/P",   0, "QB/LD-049",   7'032'000, "CW",  11, -1 },
        { "QC3MTN",     0, "QC3/SW-101", 14'285'000, "SSB", 27, -1 },
        { "QD9OLD",     0, "QD/ST-007",  18'095'000, "CW",   6, 2, true },
        { "QE4PARK",    1, "QE-12345",   14'074'000, "FT8",  1, 0, false, true },
        { "QF5AB",      1, "QF-0823",    14'074'000, "FT8", 13, -1 },
        { "QG1LONGCALL/P", 1, "QG-104567", 21'074'000, "FT8", 3, 4 },
        { "QH7RV",      1, "QH-4411",     7'074'000, "FT4", 22, -1 },
        { "QJ2NOFREQ",  1, "QJ-0099",             0, "SSB",  9, -1 },
        { "QK8PQ",      1, "QK-2210",    50'313'000, "FT8", 17, -1, true },
        { "QL3WX",      1, "QL-0007",     3'573'000, "FT8", 29, 12, false, true },
    };

    for (const auto& a : activators)
        world.add (a);

    world.rebuild();
    ASSERT_EQ (world.stack.getNumCards(), 12);
    EXPECT_EQ (world.stack.getHeight(), 12 * 82);
    EXPECT_EQ (world.stack.getSelectedIndex(), 0);

    // In the POTA group QG1LONGCALL/P leads as the only one heard among the not QRT, not worked
    // ones; QF5AB follows on mode FT8; QJ2NOFREQ (9 min) beats QH7RV (22 min) as neither matches
    // mode or band; worked QE4PARK precedes worked QL3WX by being on 20m; QRT QK8PQ ends. Among
    // SOTA, QC3MTN beats QB2XYZ/P only on band.
    EXPECT_EQ (world.cardCallsigns(),
               juce::StringArray ({ "QS7ABC/P", "QC3MTN", "QB2XYZ/P", "QA1SUM", "QD9OLD",
                                    "QG1LONGCALL/P", "QF5AB", "QJ2NOFREQ", "QH7RV", "QE4PARK", "QL3WX", "QK8PQ" }));

    // The top component is sized to the whole stack, so the rendered image shows every card on the
    // dark grey background.
    world.top.setSize (256, world.stack.getHeight());
    const auto file = snapshot::save (snapshot::renderOn (world.top, juce::Colour (0xff303030)), "ActivatorCardStack-dozen");
    EXPECT_TRUE (file.existsAsFile());
}

//==============================================================================
TEST (ActivatorCardStack, neededSpotsFirstAndOnlyNeededSpots)
{
    CardWorld world;
    world.setRadio (14'074'000, "FT8");
    // Thirty days before now, far from today so that these contacts never count as worked today.
    const auto lastMonth = juce::Time::currentTimeMillis() - 30LL * 24 * 60 * minute;

    // In roster order: nothing new, new mode, worked today, new band, new reference, QRT and new.
    world.hunterLog->addContact ("Q9OLD", lastMonth, 14'074'000, "FT8", 0, "QQ/ZZ-001");
    // These contacts make QQ/ZZ-001 and QQ/ZZ-002 worked on 20m FT8, and QQ/ZZ-004 worked on 40m
    // only.
    world.hunterLog->addContact ("Q9OLD", lastMonth, 14'074'000, "FT8", 0, "QQ/ZZ-002");
    world.hunterLog->addContact ("Q9OLD", lastMonth, 7'074'000, "FT8", 0, "QQ/ZZ-004");

    world.add ({ "Q1NONE", 0, "QQ/ZZ-001", 14'074'000, "FT8", 1, 1 });
    world.add ({ "Q2MODE", 0, "QQ/ZZ-002", 14'062'000, "CW", 2, 2 });
    world.add ({ "Q3TODAY", 0, "QQ/ZZ-003", 14'074'000, "FT8", 3, 3, false, true });
    world.add ({ "Q4BAND", 0, "QQ/ZZ-004", 14'074'000, "FT8", 4 });
    world.add ({ "Q5NEW", 1, "QQ-0005", 7'074'000, "FT8", 5 });
    world.add ({ "Q6QRT", 0, "QQ/ZZ-006", 14'074'000, "FT8", 6, -1, true });

    world.settings.setProperty (SettingsIds::neededFirst, true, nullptr);
    world.rebuild();
    // neededFirst puts needed spots in the order new reference, new band, new mode, lifting the
    // POTA Q5NEW above every SOTA card; Q6QRT, at a never logged reference, is not lifted.
    EXPECT_EQ (world.cardCallsigns(), juce::StringArray ({ "Q5NEW", "Q4BAND", "Q2MODE", "Q1NONE", "Q3TODAY", "Q6QRT" }))
        << "new reference, new band, new mode; then the usual order (SOTA first, QRT after, worked after)";

    world.settings.setProperty (SettingsIds::neededFirst, false, nullptr);
    world.rebuild();
    // The usual keys: Q1NONE beats Q2MODE on mode (both heard), unheard Q4BAND follows, worked
    // Q3TODAY comes before QRT Q6QRT, and POTA Q5NEW is last.
    EXPECT_EQ (world.cardCallsigns(), juce::StringArray ({ "Q1NONE", "Q2MODE", "Q4BAND", "Q3TODAY", "Q6QRT", "Q5NEW" }));

    CardFilter onlyNeeded;
    onlyNeeded.onlyNeeded = true;
    world.settings.setProperty (SettingsIds::neededFirst, true, nullptr);
    world.rebuild (onlyNeeded);
    // onlyNeeded hides Q1NONE and Q3TODAY but keeps Q6QRT, whose reference was never logged.
    EXPECT_EQ (world.cardCallsigns(), juce::StringArray ({ "Q5NEW", "Q4BAND", "Q2MODE", "Q6QRT" }))
        << "nothing new and worked today are hidden";

    world.top.setSize (256, world.stack.getHeight());
    snapshot::save (snapshot::renderOn (world.top, juce::Colour (0xff303030)), "ActivatorCardStack-needed");
}
