/*
 * End-to-end tests of MainComponent run through maintest::Harness. Each test builds the harness,
 * optionally with a lambda that changes the settings and a start time for the clock. It then adds
 * SOTA or POTA spots, sends WSJT-X datagrams with h.send, and calls settle or tick for the changes
 * to take effect. The checks cover what the window shows and what h.received() returns, which is
 * what the WSJT-X peer got since the last call. The helpers compare whole datagrams against those
 * the program would build: highlight for a style and callsign, and later loggedRecord and fieldsOf
 * for the ADIF records forwarded to a logger. cardCallsigns lists the cards top to bottom, so
 * order is part of what is compared.
 */
#include "app/MainComponentHarness.h"
#include "logs/AdifDocument.h"
#include "support/CapturingLogger.h"
#include "spots/SpotRecord.h"
#include "support/Snapshot.h"
#include "wsjtx/CallsignHighlighter.h"

// The whole program in one process: WSJT-X traffic from a UDP peer on 127.0.0.1, spots stored as the
// sources store them, and what the operator sees and what WSJT-X receives back.

using maintest::Harness;
using maintest::Status;
using maintest::capture;

namespace
{
    bool contains (const std::vector<juce::MemoryBlock>& datagrams, const juce::MemoryBlock& wanted)
    {
        // The whole datagram must match byte for byte, so a highlight in another style or with
        // another id does not count.
        return std::find (datagrams.begin(), datagrams.end(), wanted) != datagrams.end();
    }

    juce::MemoryBlock highlight (const juce::String& callsign, int style)
    {
        const auto [background, foreground] = CallsignHighlighter::getStyleColours (style);
        // The sender id "Skarvel" and the style's two colours make the exact datagram the program
        // sends for that call.
        return wsjtx::makeHighlightCallsign ("Skarvel", callsign, background, foreground);
    }

    juce::StringArray cardCallsigns (MainComponent& main)
    {
        juce::StringArray callsigns;
        auto& stack = main.getCardStack();

        // Cards are read by index, so the result follows the stack's top-to-bottom order.
        for (int i = 0; i < stack.getNumCards(); ++i)
            callsigns.add (stack.getCard (i)->getCallsign());

        return callsigns;
    }

    const juce::int64 minute = 60000;
}

//==============================================================================
TEST (MainComponent, theFirstStatusShowsTheRadioAndLaterFrequencyChangesClearWsjtxWhenAsked)
{
    // Each setting value runs against a fresh harness, so the two runs share no state.
    for (const auto clearOnChange : { false, true })
    {
        SCOPED_TRACE (clearOnChange ? "clear on change" : "no clear");
        Harness h ([clearOnChange] (juce::ValueTree& s) { s.setProperty (SettingsIds::clearWindowsOnFreqChange, clearOnChange, nullptr); });

        EXPECT_EQ (h.main->getRadioField().getText(), "WSJT-X OFFLINE");
        // The filter toggle stays disabled until a Status gives a dial frequency.
        EXPECT_FALSE (h.main->getFilterToggle().isEnabled());

        ASSERT_TRUE (h.send (Status {}.datagram()));
        EXPECT_EQ (h.main->getRadioField().getText(), "14.074.000 FT8");
        EXPECT_TRUE (h.main->getFilterToggle().isEnabled());
        // The first dial seen sets the frequency but never counts as a change, whatever the
        // setting.
        EXPECT_FALSE (contains (h.received(), wsjtx::makeClear ("Skarvel")));   // never on the first frequency

        Status moved;
        moved.dialFrequency = 7074500;
        // The dial moves from 14074000 to 7074500 Hz, shown below as "7.074.500" with the mode.
        ASSERT_TRUE (h.send (moved.datagram()));
        EXPECT_EQ (h.main->getRadioField().getText(), "7.074.500 FT8");
        // Clear is sent only in the run where clearWindowsOnFreqChange is true.
        EXPECT_EQ (contains (h.received(), wsjtx::makeClear ("Skarvel")), clearOnChange);

        // The same status again changes nothing and sends nothing.
        const auto rebuilds = h.main->getNumCardRebuilds();
        // An identical Status must not rebuild the cards; the counter is compared before and
        // after.
        ASSERT_TRUE (h.send (moved.datagram()));
        EXPECT_EQ (h.main->getNumCardRebuilds(), rebuilds);
        const auto late = h.received();
        // The hex of the first stray datagram is built only when the check fails, which is exactly
        // when the vector has one to show.
        EXPECT_TRUE (late.empty()) << DatagramBuilder::toHex (late.front());
    }
}

TEST (MainComponent, quittingClearsWsjtxHighlightingWithTheHighlightedCallsigns)
{
    Harness h;
    h.addSotaSpot ({ 1, "Q1AAA/P", h.now - 2 * minute, "14.074", "FT8", "Q1/AB-001" });
    h.settle();
    ASSERT_TRUE (h.send (Status {}.datagram()));
    // The "/P" suffix is kept in the highlighted callsign.
    ASSERT_TRUE (contains (h.received(), highlight ("Q1AAA/P", CallsignHighlighter::otherCallStyle)));

    h.main = nullptr;
    const auto sent = h.received();
    ASSERT_EQ (sent.size(), 1u) << "one un-highlight per coloured call, and nothing else";
    // The un-highlight is the same highlight datagram with empty colours for both background and
    // foreground.
    EXPECT_EQ (sent[0], wsjtx::makeHighlightCallsign ("Skarvel", "Q1AAA/P", {}, {}));
}

TEST (MainComponent, spottedActivatorsOnTheDialAreHighlightedAndTheDxCallInItsOwnStyle)
{
    Harness h;
    h.addSotaSpot ({ 1, "Q1AAA/P", h.now - 2 * minute, "14.074", "FT8", "Q1/AB-001" });
    h.addSotaSpot ({ 2, "Q2BBB",   h.now - 3 * minute, "14.074", "FT8", "Q1/AB-002" });
    h.addSotaSpot ({ 3, "Q3CCC",   h.now - 4 * minute, "7.074",  "FT8", "Q1/AB-003" });
    h.settle();

    ASSERT_TRUE (h.send (Status {}.datagram()));
    auto sent = h.received();
    EXPECT_TRUE (contains (sent, highlight ("Q1AAA/P", CallsignHighlighter::otherCallStyle)));
    EXPECT_TRUE (contains (sent, highlight ("Q2BBB", CallsignHighlighter::otherCallStyle)));
    // Q3CCC is spotted on 7.074 and the dial is 14.074, so it gets no highlight.
    EXPECT_FALSE (contains (sent, highlight ("Q3CCC", CallsignHighlighter::otherCallStyle)));

    Status selected;
    selected.dxCall = "Q2BBB";
    ASSERT_TRUE (h.send (selected.datagram()));
    sent = h.received();
    // Selecting Q2BBB in WSJT-X re-sends its highlight in the DX-call style.
    EXPECT_TRUE (contains (sent, highlight ("Q2BBB", CallsignHighlighter::dxCallStyle)));

    // A spot arriving on the dial frequency is highlighted at once; 1 Hz off it is not.
    h.addSotaSpot ({ 4, "Q4DDD", h.now - minute, "14.074", "FT8", "Q1/AB-004" });
    // 14.074001 MHz is 1 Hz off the 14074000 Hz dial, and the dial must match exactly for a
    // highlight.
    h.addSotaSpot ({ 5, "Q5EEE", h.now - minute, "14.074001", "FT8", "Q1/AB-005" });
    h.settle();
    sent = h.received();
    EXPECT_TRUE (contains (sent, highlight ("Q4DDD", CallsignHighlighter::otherCallStyle)));
    EXPECT_FALSE (contains (sent, highlight ("Q5EEE", CallsignHighlighter::otherCallStyle)));

    // Switching highlighting off clears every highlight in WSJT-X.
    h.main->getSettings().setProperty (SettingsIds::highlightSpots, false, nullptr);
    h.settle();
    sent = h.received();
    // Each coloured call gets the empty-colour datagram after settle.
    EXPECT_TRUE (contains (sent, wsjtx::makeHighlightCallsign ("Skarvel", "Q1AAA/P", {}, {})));
    EXPECT_TRUE (contains (sent, wsjtx::makeHighlightCallsign ("Skarvel", "Q2BBB", {}, {})));
}

TEST (MainComponent, selectingAnActivatorInWsjtxShowsItsDetailsAndMarksItsCard)
{
    Harness h;
    h.addSotaSpot ({ 1, "Q1AAA", h.now - 2 * minute, "14.074", "FT8", "Q1/AB-001" });
    h.addSotaSpot ({ 2, "Q2BBB", h.now - 1 * minute, "14.074", "FT8", "Q1/AB-002" });
    ASSERT_TRUE (h.send (Status {}.datagram()));

    // Q2BBB, spotted a minute after Q1AAA, comes first.
    EXPECT_EQ (cardCallsigns (*h.main), juce::StringArray ({ "Q2BBB", "Q1AAA" }));
    EXPECT_EQ (h.main->getCardStack().getSelectedIndex(), -1);
    EXPECT_EQ (h.main->getDetailPanel(), nullptr);

    Status selected;
    selected.dxCall = "Q1AAA";
    ASSERT_TRUE (h.send (selected.datagram()));

    ASSERT_NE (h.main->getDetailPanel(), nullptr);
    EXPECT_EQ (h.main->getDetailPanel()->getCallsign(), "Q1AAA");
    // At the harness's window size the panel takes the area right of the cards, the same rectangle
    // the layout test checks.
    EXPECT_EQ (h.main->getDetailPanel()->getBounds(), juce::Rectangle<int> (276, 110, 424, 600));
    // Index 1 is Q1AAA's card, the second in the order checked above.
    EXPECT_EQ (h.main->getCardStack().getSelectedIndex(), 1);

    // Down from the last card sends nothing; Up asks WSJT-X to select the card above.
    h.received();
    EXPECT_TRUE (h.main->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (h.received().empty());
    EXPECT_TRUE (h.main->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    // Moving the selection asks WSJT-X to select the call with a Configure message whose grid is
    // empty.
    EXPECT_TRUE (contains (h.received(), wsjtx::makeConfigure ("Skarvel", "Q2BBB", "")));

    // An unknown DX call, then none: no panel.
    selected.dxCall = "Q7ZZZ";
    ASSERT_TRUE (h.send (selected.datagram()));
    // A DX call with no spot clears the panel; selecting Q1AAA again brings it back.
    EXPECT_EQ (h.main->getDetailPanel(), nullptr);
    selected.dxCall = "Q1AAA";
    ASSERT_TRUE (h.send (selected.datagram()));
    EXPECT_NE (h.main->getDetailPanel(), nullptr);
    selected.dxCall = {};
    ASSERT_TRUE (h.send (selected.datagram()));
    EXPECT_EQ (h.main->getDetailPanel(), nullptr);
}

TEST (MainComponent, aCqFromASpottedActivatorJoinsTheHistoryAndMarksItsCardHeard)
{
    Harness h;
    h.addSotaSpot ({ 1, "Q1AAA", h.now - 2 * minute, "14.074", "FT8", "Q1/AB-001" });
    ASSERT_TRUE (h.send (Status {}.datagram()));
    ASSERT_EQ (h.main->getCardStack().getNumCards(), 1);
    EXPECT_FALSE (h.main->getCardStack().getCard (0)->getSortFacts().heard);

    const auto rebuilds = h.main->getNumCardRebuilds();
    // A CQ from a spotted activator 15 s ago.
    ASSERT_TRUE (h.send (maintest::decode ("CQ SOTA Q1AAA JN47", maintest::msOfDay (h.now - 15000))));

    juce::SharedResourcePointer<DataMessageHistory> history;
    const auto messages = history->messagesFrom ("Q1AAA");
    ASSERT_EQ (messages.size(), 1u);
    // The message keeps the dial of the Status in force when it arrived.
    EXPECT_EQ (messages[0].dialFrequency, 14074000);
    // Being heard changes the card's sort facts, so the cards are rebuilt.
    EXPECT_GT (h.main->getNumCardRebuilds(), rebuilds);
    ASSERT_EQ (h.main->getCardStack().getNumCards(), 1);
    EXPECT_TRUE (h.main->getCardStack().getCard (0)->getSortFacts().heard);

    // A line without a sender only counts in the graph.
    ASSERT_TRUE (h.send (maintest::decode ("TNX 73 GL", maintest::msOfDay (h.now))));
    // "TNX 73 GL" names no sender, so the history keeps its one entry.
    EXPECT_EQ (history->size(), 1u);
}

TEST (MainComponent, theSelectedActivatorsQsyAndQrtSoundTheirAlerts)
{
    Harness h ([] (juce::ValueTree& s)
    {
        // Both alerts are off unless enabled, so the settings switch them on for this test.
        s.setProperty (SettingsIds::selectedActivatorQSYEnable, true, nullptr);
        s.setProperty (SettingsIds::selectedActivatorQRTEnable, true, nullptr);
    });

    h.addSotaSpot ({ 1, "Q1AAA", h.now - 5 * minute, "14.074", "FT8", "Q1/AB-001" });
    Status selected;
    selected.dxCall = "Q1AAA";
    // The alerts concern the activator selected in WSJT-X.
    ASSERT_TRUE (h.send (selected.datagram()));

    auto& alerts = h.main->getAlertPlayer();

    // Each later spot for Q1AAA is compared with the one before it, so the 14.080 spot is judged
    // against 14.076 and not the first 14.074.
    h.addSotaSpot ({ 2, "Q1AAA", h.now - 4 * minute, "14.076", "FT8", "Q1/AB-001" });   // 2 kHz: no QSY
    h.settle();
    EXPECT_FALSE (alerts.getLastPlayed (AlertType::selectedActivatorQSY).has_value());

    h.addSotaSpot ({ 3, "Q1AAA", h.now - 3 * minute, "14.080", "FT8", "Q1/AB-001" });   // 4 kHz: QSY
    h.settle();
    EXPECT_TRUE (alerts.getLastPlayed (AlertType::selectedActivatorQSY).has_value());

    // A QRT spot at the same frequency sounds the QRT alert.
    spottest::SotaSpot qrt { 4, "Q1AAA", h.now - 2 * minute, "14.080", "FT8", "Q1/AB-001" };
    qrt.type = "QRT";
    h.addSotaSpot (qrt);
    h.settle();
    EXPECT_TRUE (alerts.getLastPlayed (AlertType::selectedActivatorQRT).has_value());
}

TEST (MainComponent, aLoggedContactMarksTheCardWorkedUntilTheUtcDayChanges)
{
    // Twenty minutes before midnight UTC.
    const auto dayStart = (juce::Time::currentTimeMillis() / 86400000) * 86400000;
    // The harness clock starts 20 minutes before the next UTC midnight. For example, 1700000000000
    // ms truncates to a day start of 1699920000000, so the start time is 1700005200000.
    Harness h ({}, dayStart + 86400000 - 20 * minute);

    h.addSotaSpot ({ 1, "W9XYZ", h.now - 2 * minute, "14.074", "FT8", "W9/IL-001" });
    ASSERT_TRUE (h.send (Status {}.datagram()));
    EXPECT_FALSE (h.main->getCardStack().getCard (0)->getSortFacts().worked);

    // The captured contact, dated today as a contact logged now would be.
    ASSERT_TRUE (h.send (maintest::loggedOnTheDayOf (capture ("05_QSOLogged.hex"), h.now)));
    juce::SharedResourcePointer<HunterLog> hunterLog;
    const auto spot = h.main->getSotaSpots().getLatestSpot ("W9XYZ");
    // The shared hunter log now reports this summit's spot as worked today.
    EXPECT_EQ (hunterLog->needFor (spot, h.now), Need::workedToday);
    EXPECT_TRUE (h.main->getCardStack().getCard (0)->getSortFacts().worked);

    // The logged ADIF is written through the save dialog, with the summit added.
    ASSERT_TRUE (h.send (capture ("12_LoggedADIF.hex")));
    ASSERT_EQ (h.chooserCalls.size(), 1);
    const auto written = h.folder.file (h.chooserCalls[0]);
    ASSERT_TRUE (written.existsAsFile()) << h.chooserCalls[0];
    EXPECT_TRUE (written.loadFileAsString().contains ("<sota_ref:9>W9/IL-001"));
    // The file name ends with the summit reference, its slash turned into a dash.
    EXPECT_TRUE (h.chooserCalls[0].endsWith ("--W9-IL-001.adi"));

    // Midnight UTC: the marks go.
    h.now = dayStart + 86400000 + 1000;
    h.main->tick();
    h.settle();
    EXPECT_EQ (hunterLog->needFor (spot, h.now), Need::none);
    EXPECT_FALSE (h.main->getCardStack().getCard (0)->getSortFacts().worked);
    // Exported references reset with the day as well.
    EXPECT_TRUE (h.main->getExportedReferences().isEmpty());
}

TEST (MainComponent, layoutAtTheStartAndAtTheMinimumSize)
{
    Harness h;
    h.addSotaSpot ({ 1, "Q1AAA", h.now - minute, "14.074", "FT8", "Q1/AB-001" });
    Status selected;
    selected.dxCall = "Q1AAA";
    ASSERT_TRUE (h.send (selected.datagram()));
    ASSERT_NE (h.main->getDetailPanel(), nullptr);

    // The spot and selection above make the detail panel present, so its bounds are part of the
    // layout checked.
    auto& m = *h.main;
    using R = juce::Rectangle<int>;

    // Where a part sits in the window, whichever component holds it.
    const auto inWindow = [&m] (juce::Component& c) { return m.getLocalArea (c.getParentComponent(), c.getBounds()); };

    EXPECT_EQ (inWindow (m.getClockField()),     R (10, 15, 690, 35));
    EXPECT_EQ (inWindow (m.getLinkIndicator()),  R (10, 60, 21, 35));
    EXPECT_EQ (inWindow (m.getRadioField()),     R (41, 60, 225, 35));
    EXPECT_EQ (inWindow (m.getCountdownField()), R (645, 60, 55, 35));
    EXPECT_EQ (inWindow (m.getGraph()),          R (276, 60, 359, 35));
    EXPECT_EQ (inWindow (m.getFilterToggle()),   R (10, 110, 256, 30));
    EXPECT_EQ (inWindow (m.getCardViewport()),   R (10, 145, 256, 560));
    EXPECT_EQ (inWindow (m.getBandSummary()),    R (10, 710, 515, 30));
    // The panel's parent is the main component itself, so its own bounds are compared.
    EXPECT_EQ (m.getDetailPanel()->getBounds(),   R (276, 110, 424, 600));

    snapshot::save (snapshot::render (m), "main-component-710x750");

    // At 542 x 455 the panel shrinks to 256 px wide and the card viewport to 265 px high.
    m.setSize (542, 455);
    EXPECT_EQ (m.getDetailPanel()->getWidth(), 256);
    EXPECT_EQ (m.getCardViewport().getHeight(), 265);

    // No child may end up with a negative size at this size.
    for (auto* child : m.getChildren())
        EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0);
}

TEST (MainComponent, countdownForFt8AndNoneForEcho)
{
    // Truncates to the start of the current minute, so the times below are offsets within FT8's 15
    // s periods.
    const auto minuteStart = (juce::Time::currentTimeMillis() / 60000) * 60000;
    // Starts 3.4 s into the period: 15 - 3.4 = 11.6 s remain, shown as "11".
    Harness h ({}, minuteStart + 3400);

    ASSERT_TRUE (h.send (Status {}.datagram()));
    h.main->tick();
    EXPECT_EQ (h.main->getCountdownField().getText(), "11");

    // 29.999 s is 1 ms before the period ending at 30 s, shown as "0".
    h.now = minuteStart + 15000 + 14999;
    h.main->tick();
    EXPECT_EQ (h.main->getCountdownField().getText(), "0");

    Status echo;
    echo.mode = "Echo";
    // Echo has no T/R period, so the countdown is blank.
    ASSERT_TRUE (h.send (echo.datagram()));
    h.main->tick();
    EXPECT_EQ (h.main->getCountdownField().getText(), "");
}

TEST (MainComponent, keysDoWhatTheKeyTableSays)
{
    Harness h;
    h.addSotaSpot ({ 1, "Q1AAA", h.now - minute, "14.074", "FT8", "Q1/AB-001" });
    h.addSotaSpot ({ 2, "Q2BBB", h.now - minute, "7.074", "FT8", "Q1/AB-002" });
    Status selected;
    selected.dxCall = "Q1AAA";
    ASSERT_TRUE (h.send (selected.datagram()));
    // Discards the highlight and other traffic from the setup, so the Clear check below sees only
    // the Backspace.
    h.received();
    auto& m = *h.main;

    // Space flips the filter (even while it is disabled) and rebuilds with it.
    EXPECT_EQ (m.getCardStack().getNumCards(), 2);
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    h.settle();
    EXPECT_TRUE (m.getFilterToggle().getToggleState());
    // With the filter on, only the card on the 14.074 dial remains.
    EXPECT_EQ (m.getCardStack().getNumCards(), 1);
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    h.settle();
    EXPECT_EQ (m.getCardStack().getNumCards(), 2);

    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_TRUE (contains (h.received(), wsjtx::makeClear ("Skarvel")));

    // The epoch request count before 'r', so the wait below succeeds only when 'r' starts a new
    // fetch.
    const auto fetches = h.services.getRequestCount ("/api/spots/epoch");
    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('r')));
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return h.services.getRequestCount ("/api/spots/epoch") > fetches; }));

    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('u')));
    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('L')));
    // 'u' and 'L' open the settings file and the log, in that order.
    EXPECT_EQ (h.openedFiles, juce::StringArray ({ "Skarvel Settings.xml", "Skarvel.log" }));

    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('i')));
    const auto lines = juce::StringArray::fromLines (h.clipboard);
    ASSERT_GE (lines.size(), 3);
    EXPECT_EQ (lines[1], juce::String ("Skarvel v") + SKARVEL_APPLICATION_VERSION);
    EXPECT_EQ (lines[2], juce::String::repeatedString ("-", lines[1].length()));

    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('m', juce::ModifierKeys::shiftModifier, 'M')));
    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('m')));
    ASSERT_EQ (h.openedLinks.size(), 2);
    // Shift+M opens a link for the operator's own call as transmitter; plain 'm' opens one for the
    // selected DX call without txrx=tx.
    EXPECT_TRUE (h.openedLinks[0].contains ("callsign=Q9OP") && h.openedLinks[0].contains ("txrx=tx"));
    EXPECT_TRUE (h.openedLinks[1].contains ("callsign=Q1AAA") && ! h.openedLinks[1].contains ("txrx=tx"));

    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('s')));       // the watchdog sound, whatever the settings
    // An unbound letter and Shift+Up are left unhandled.
    EXPECT_FALSE (m.keyPressed (juce::KeyPress ('x')));
    EXPECT_FALSE (m.keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
}

TEST (MainComponent, aBurstOf500SpotsLeavesTheCardsOfTheSlowPathAfterOneRebuild)
{
    // Spots at most 14 minutes old: the slow path takes minutes in a sanitizer build, and the
    // spots must not reach the 30-minute age limit of the wall clock meanwhile.
    const auto spotsOf = [] (juce::int64 now)
    {
        std::vector<spottest::PotaSpot> spots;
        const char* const bands[] = { "14074", "7074", "10136", "21074", "18100" };

        // For example, i = 23 gives "Q3P23", 8 minutes old, on 21074 kHz with FT8. The age cycles
        // over 0 to 14 minutes, the band over five values, and every third spot is FT4.
        for (int i = 0; i < 500; ++i)
            spots.push_back ({ 1000 + i, "Q" + juce::String (i % 10) + "P" + juce::String (i),
                               now - (i % 15) * minute, bands[i % 5], i % 3 == 0 ? "FT4" : "FT8" });

        return spots;
    };

    juce::StringArray slow, burst;

    {
        // The slow path settles after every spot, giving the reference order.
        Harness h;
        ASSERT_TRUE (h.send (Status {}.datagram()));

        for (const auto& s : spotsOf (h.now))
        {
            h.addPotaSpot (s);
            h.settle();
        }

        h.settle();
        slow = cardCallsigns (*h.main);
    }

    {
        Harness h;
        ASSERT_TRUE (h.send (Status {}.datagram()));
        const auto before = h.main->getNumCardRebuilds();

        // The burst adds all 500 spots before one settle, which must rebuild the cards exactly
        // once.
        for (const auto& s : spotsOf (h.now))
            h.addPotaSpot (s);

        h.settle();
        EXPECT_EQ (h.main->getNumCardRebuilds() - before, 1);
        burst = cardCallsigns (*h.main);
    }

    EXPECT_EQ (burst.size(), 500);
    // Both paths must give the same 500 cards in the same order.
    EXPECT_EQ (burst, slow);
}

TEST (MainComponent, aRebuildLeavesTheCardListWhereTheOperatorScrolledIt)
{
    Harness h;

    // Twenty cards, half of them on 40m: 1640 px of cards in a 560 px view.
    for (int i = 0; i < 20; ++i)
        h.addSotaSpot ({ 1 + i, "Q" + juce::String (i % 10) + "S" + juce::String (i), h.now - (20 - i) * 1000,
                         i % 2 == 0 ? "14.074" : "7.074", "FT8", "Q1/AB-" + juce::String (100 + i) });

    // Twenty cards at 82 px each (1640 / 20) in a 560 px viewport.
    ASSERT_TRUE (h.send (Status {}.datagram()));
    auto& m = *h.main;
    auto& view = m.getCardViewport();
    ASSERT_EQ (m.getCardStack().getNumCards(), 20);

    const auto rebuildAfter = [&] (const std::function<void()>& change)
    {
        const auto before = m.getNumCardRebuilds();
        change();
        return testhelpers::runMessageLoopUntil ([&] { return m.getNumCardRebuilds() > before; });
    };

    // No selection: a new spot rebuilds the cards and the view stays put.
    view.setViewPosition (0, 400);
    // A newest spot on 14.074 makes 21 cards. With no selection, the scroll offset is kept.
    ASSERT_TRUE (rebuildAfter ([&] { h.addSotaSpot ({ 50, "Q9NEW", h.now, "14.074", "FT8", "Q1/AB-200" }); }));
    EXPECT_EQ (m.getCardStack().getNumCards(), 21);
    EXPECT_EQ (view.getViewPositionY(), 400);

    // Fewer cards than the view reached: it stays as far down as the new height allows.
    view.setViewPosition (0, 21 * ActivatorCardStack::cardHeight - view.getHeight());
    // Scrolled to the bottom of 21 cards (21 x 82 - 560 = 1162), the filter leaves 11 cards, the
    // ten even-numbered ones and Q9NEW. The view clamps to 11 x 82 - 560 = 342.
    ASSERT_TRUE (rebuildAfter ([&] { m.getFilterToggle().setToggleState (true, juce::sendNotificationSync); }));
    ASSERT_EQ (m.getCardStack().getNumCards(), 11);
    EXPECT_EQ (view.getViewPositionY(), 11 * ActivatorCardStack::cardHeight - view.getHeight());
    ASSERT_TRUE (rebuildAfter ([&] { m.getFilterToggle().setToggleState (false, juce::sendNotificationSync); }));

    // With a selection, the selected card is brought into view, and kept there.
    view.setViewPosition (0, 0);
    Status selected;
    // Q0S10 is spot i = 10, on the 14.074 dial.
    selected.dxCall = "Q0S10";
    ASSERT_TRUE (h.send (selected.datagram()));
    const auto index = m.getCardStack().getSelectedIndex();
    ASSERT_GE (index, 0);
    const auto top = index * ActivatorCardStack::cardHeight;
    // The selected card's whole height must lie inside the visible range.
    EXPECT_TRUE (top >= view.getViewPositionY() && top + ActivatorCardStack::cardHeight <= view.getViewPositionY() + view.getHeight())
        << index << " " << view.getViewPositionY();
}

TEST (MainComponent, aLowerCaseCallsignFromTheSettingsFileHearsItselfCalled)
{
    for (const auto* inFile : { " k9spk ", "gb100rsgb" })
    {
        SCOPED_TRACE (inFile);
        Harness h ([inFile] (juce::ValueTree& s)
        {
            s.setProperty (SettingsIds::userCallsign, inFile, nullptr);
            s.setProperty (SettingsIds::callingMeEnable, true, nullptr);
        });

        // For example, " k9spk " becomes "K9SPK". The settings must hold the trimmed, upper-case
        // form after loading.
        const auto myCall = juce::String (inFile).trim().toUpperCase();
        EXPECT_EQ (h.main->getSettings()[SettingsIds::userCallsign].toString(), myCall);

        ASSERT_TRUE (h.send (Status {}.datagram()));
        // A decode addressed to that call must sound the calling-me alert.
        ASSERT_TRUE (h.send (maintest::decode (myCall + " Q1AAA -10", maintest::msOfDay (h.now))));
        EXPECT_TRUE (h.main->getAlertPlayer().getLastPlayed (AlertType::callingMe).has_value());
    }
}

//==============================================================================
namespace
{
    /** The record of the first Logged ADIF a logger received, or an invalid tree. */
    juce::ValueTree loggedRecord (const juce::MemoryBlock& datagram, juce::String& id)
    {
        const auto message = wsjtx::decodeDatagram (datagram.getData(), datagram.getSize());

        // Any datagram that fails to decode or is another message type gives an invalid tree.
        if (! message.has_value() || ! std::holds_alternative<WSJTXLoggedADIF> (*message))
            return {};

        const auto& logged = std::get<WSJTXLoggedADIF> (*message);
        // The forwarded datagram must use schema 2.
        EXPECT_EQ (logged.header.schema, 2u);
        id = logged.header.id;
        // The first record is copied so it stays valid after the parsed document goes away.
        return readAdif (logged.adifText).getChildWithName (AdifIds::record).createCopy();
    }

    /** Every field of a record, in order, as "name=value|...". */
    juce::String fieldsOf (const juce::ValueTree& record)
    {
        juce::StringArray fields;

        for (int i = 0; i < record.getNumProperties(); ++i)
            fields.add (record.getPropertyName (i).toString().toLowerCase() + "=" + record[record.getPropertyName (i)].toString());

        return fields.joinIntoString ("|");
    }

    juce::MemoryBlock loggedAdifFrom (const juce::String& call)
    {
        // The call tag's length is counted from the call, e.g. "<call:5>Q7ZZZ".
        return wsjtx::makeLoggedAdif ("WSJT-X", "\n<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n<call:" + juce::String (call.length())
                                                + ">" + call + " <mode:3>FT8 <band:3>20m <EOR>");
    }
}

TEST (MainComponent, aContactLoggedInWsjtxLandsInTheRunningLogAndReachesTheLoggerWithItsPark)
{
    LoopbackPeer logger;
    Harness h ([&logger] (juce::ValueTree& s)
    {
        s.setProperty (SettingsIds::forwardContacts, true, nullptr);
        s.setProperty (SettingsIds::forwardAddress, "127.0.0.1", nullptr);
        // Forwarding goes to the logger peer's port on 127.0.0.1.
        s.setProperty (SettingsIds::forwardPort, logger.getPort(), nullptr);
    });

    spottest::PotaSpot park (7, "W9XYZ", h.now - 2 * minute, "14074", "FT8");
    park.reference = "US-1234";
    h.addPotaSpot (park);
    // The Status makes the POTA spot for W9XYZ current, so the logged contact can be matched to
    // its park.
    ASSERT_TRUE (h.send (Status {}.datagram()));

    // WSJT-X logs the contact: QSO Logged, then Logged ADIF, as 2.6.1 sent them.
    ASSERT_TRUE (h.send (capture ("05_QSOLogged.hex")));
    // Only the Logged ADIF message carries the record that is saved and forwarded.
    ASSERT_TRUE (h.send (capture ("12_LoggedADIF.hex")));

    // Its own file, as before.
    ASSERT_EQ (h.chooserCalls.size(), 1);
    // The contact's own file, written through the chooser, is the reference the other two copies
    // must match.
    const auto ownFile = readAdif (h.folder.file (h.chooserCalls[0]).loadFileAsString()).getChildWithName (AdifIds::record);

    // The running log beside it: header once, the same record.
    const auto logFile = h.folder.file ("Skarvel hunter log.adi");
    EXPECT_EQ (h.main->getRunningLogFile(), logFile);
    ASSERT_TRUE (logFile.existsAsFile());
    const auto logText = logFile.loadFileAsString();
    EXPECT_TRUE (logText.startsWith ("Skarvel hunter log: "));
    const auto logRecord = readAdif (logText).getChildWithName (AdifIds::record);
    EXPECT_EQ (fieldsOf (logRecord), fieldsOf (ownFile));
    // The park fields are added at the end of the record, after the fields WSJT-X wrote.
    EXPECT_TRUE (fieldsOf (logRecord).endsWith ("|name=Test Op|sig=POTA|sig_info=US-1234|pota_ref=US-1234")) << fieldsOf (logRecord);

    // The logger heard it once, with the park, from "Skarvel".
    juce::String id;
    // The logger must get exactly one forward with the same fields, sent under the id "Skarvel".
    const auto forwarded = loggedRecord (logger.receive(), id);
    EXPECT_EQ (id, "Skarvel");
    EXPECT_EQ (fieldsOf (forwarded), fieldsOf (ownFile));
    EXPECT_TRUE (h.receivedBy (logger).empty());

    // The operator cancels the next contact's own file: the running log and the logger still get it.
    h.cancelSave = true;
    ASSERT_TRUE (h.send (capture ("12_LoggedADIF.hex")));
    // Cancelling the chooser skips only the contact's own file; the running log gains a second
    // record.
    EXPECT_EQ (readAdif (logFile.loadFileAsString()).getNumChildren(), 3);   // header and two records
    EXPECT_TRUE (loggedRecord (logger.receive(), id).isValid());

    // A contact with a station nobody spotted: no reference, no running-log entry, but the logger
    // (which hears only from us) still gets it, as WSJT-X wrote it.
    ASSERT_TRUE (h.send (loggedAdifFrom ("Q7ZZZ")));
    EXPECT_EQ (readAdif (logFile.loadFileAsString()).getNumChildren(), 3);
    // With no matching spot, the record is forwarded exactly as WSJT-X wrote it and added to no
    // running log.
    EXPECT_EQ (fieldsOf (loggedRecord (logger.receive(), id)), "call=Q7ZZZ|mode=FT8|band=20m");
    EXPECT_TRUE (h.receivedBy (logger).empty());

    // A re-spot of the activator just worked offers the report sent in that contact.
    Status selected;
    selected.dxCall = "W9XYZ";
    ASSERT_TRUE (h.send (selected.datagram()));
    ASSERT_TRUE (h.main->keyPressed (juce::KeyPress ('p')));
    ASSERT_NE (h.main->getRespotDialog(), nullptr);
    // The re-spot comment takes the report sent in the contact logged for W9XYZ.
    EXPECT_EQ (h.main->getRespotDialog()->getCommentEditor().getText(), "tnx -10");
}

TEST (MainComponent, theLoggingSettingsTurnTheRunningLogAndForwardingOnOffAndElsewhere)
{
    LoopbackPeer logger;
    testhelpers::TempFolder elsewhere;

    struct Case
    {
        const char* what;
        std::function<void (juce::ValueTree&)> settings;
        // getChildFile accepts an absolute path as well, so one check below covers both forms.
        juce::String logFile;      // relative to the contact files' folder, or absolute; empty: none written
        bool forwarded;
        bool logLineSaysSo;        // the running log could not be written
    };

    const auto forwardTo = [&logger] (juce::ValueTree& s)
    {
        s.setProperty (SettingsIds::forwardContacts, true, nullptr);
        s.setProperty (SettingsIds::forwardPort, logger.getPort(), nullptr);
    };

    const Case cases[] = {
        { "the defaults: a running log, forwarding off", {}, "Skarvel hunter log.adi", false, false },
        { "no running log", [] (juce::ValueTree& s) { s.setProperty (SettingsIds::runningLogEnabled, false, nullptr); },
          "", false, false },
        { "a name of its own beside the contact files",
          [] (juce::ValueTree& s) { s.setProperty (SettingsIds::runningLogFile, "my parks.adi", nullptr); },
          "my parks.adi", false, false },
        { "a file elsewhere, forwarding on",
          [&] (juce::ValueTree& s) { s.setProperty (SettingsIds::runningLogFile, elsewhere.file ("logbook/all.adi").getFullPathName(), nullptr); forwardTo (s); },
          elsewhere.file ("logbook/all.adi").getFullPathName(), true, false },
        { "a running log that cannot be written",
          [&] (juce::ValueTree& s) { s.setProperty (SettingsIds::runningLogFile, elsewhere.folder.getFullPathName(), nullptr); forwardTo (s); },
          "", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Harness h (c.settings);
        // Captures what the program writes to its log during this case.
        testhelpers::CapturingLogger log;
        spottest::PotaSpot park (7, "W9XYZ", h.now - 2 * minute, "14074", "FT8");
        park.reference = "US-1234";
        h.addPotaSpot (park);

        ASSERT_TRUE (h.send (capture ("12_LoggedADIF.hex")));

        // The contact's own file is written whatever becomes of the running log.
        ASSERT_EQ (h.chooserCalls.size(), 1);
        EXPECT_TRUE (h.folder.file (h.chooserCalls[0]).existsAsFile());

        if (c.logFile.isNotEmpty())
            EXPECT_TRUE (h.folder.folder.getChildFile (c.logFile).loadFileAsString().contains ("<POTA_REF:7>US-1234"));
        else
            EXPECT_EQ (h.folder.folder.findChildFiles (juce::File::findFiles, false, "*.adi").size(), 1);

        EXPECT_EQ (h.receivedBy (logger).empty(), ! c.forwarded);

        const auto lines = log.getLines().joinIntoString ("\n");
        // The log line must appear only in the case where appending failed.
        EXPECT_EQ (lines.contains ("Running log: could not append to "), c.logLineSaysSo) << lines;
    }
}

TEST (MainComponent, pOrTheReSpotButtonSpotsTheSelectedParkActivatorOnceAMinute)
{
    Harness h;
    // The /spot answer is set before anything is posted.
    h.services.setAnswer ("/spot", "[]");
    spottest::PotaSpot park (7, "K1ABC", h.now - 2 * minute, "14074", "FT8");
    park.reference = "US-1234";
    h.addPotaSpot (park);
    h.addSotaSpot ({ 8, "Q2BBB", h.now - minute, "14.062", "CW", "Q1/AB-002" });

    Status selected;
    selected.dxCall = "K1ABC";
    ASSERT_TRUE (h.send (selected.datagram()));
    // The decode "Q9OP K1ABC R-12" carries a report of -12 from the selected activator, which the
    // dialog's comment picks up.
    ASSERT_TRUE (h.send (maintest::decode ("Q9OP K1ABC R-12", maintest::msOfDay (h.now), -12)));
    auto& m = *h.main;
    ASSERT_NE (m.getDetailPanel(), nullptr);
    EXPECT_TRUE (m.getDetailPanel()->isShown (m.getDetailPanel()->getRespotButton()));
    snapshot::save (snapshot::render (*m.getDetailPanel()), "detail-panel-with-respot-button");

    // P opens the dialog with what will be posted; the comment carries the operator's report.
    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('p')));
    auto* dialog = m.getRespotDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isVisible() && dialog->getParentComponent() == &m);
    EXPECT_EQ (dialog->getFieldText ("Activator"), "K1ABC");
    EXPECT_EQ (dialog->getFieldText ("Park"), "US-1234");
    EXPECT_EQ (dialog->getFieldText ("Frequency"), "14074 kHz");
    EXPECT_EQ (dialog->getFieldText ("Mode"), "FT8");
    EXPECT_EQ (dialog->getCommentEditor().getText(), "tnx -12");
    // The dialog covers the whole main window.
    EXPECT_EQ (dialog->getBounds(), m.getLocalBounds());
    snapshot::save (snapshot::render (m), "respot-dialog-over-main-window");

    // Return posts once; the dialog closes and the radio field says so.
    dialog->getCommentEditor().setText ("tnx -12 from EN52");
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // The second Return, pressed while the first post is still running, must not post again; the
    // request count below is 1.
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));   // a second press while it posts
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return m.getRespotDialog() == nullptr; }, 10000));
    EXPECT_EQ (m.getRadioField().getText(), "Spotted K1ABC at US-1234 on 14074");

    auto requests = h.services.getRequests();
    // Only /spot requests are kept, so the spot fetches do not affect the count.
    requests.erase (std::remove_if (requests.begin(), requests.end(), [] (const auto& r) { return r.path != "/spot"; }), requests.end());
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    const auto body = juce::JSON::parse (requests[0].body);
    EXPECT_EQ (body["spotter"].toString(), "Q9OP");
    EXPECT_EQ (body["comments"].toString(), "tnx -12 from EN52");
    EXPECT_EQ (body["frequency"].toString(), "14074");

    // Within the minute the button opens the dialog again, but Spot only says to wait.
    m.getDetailPanel()->getRespotButton().triggerClick();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return m.getRespotDialog() != nullptr; }));
    m.getRespotDialog()->getSpotButton().triggerClick();
    // The wait is over only when both the message is shown and the Spot button is enabled again.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return m.getRespotDialog()->getMessageLabel().getText().isNotEmpty()
                                                                 && m.getRespotDialog()->getSpotButton().isEnabled(); }));
    EXPECT_EQ (m.getRespotDialog()->getMessageLabel().getText(),
               "K1ABC was spotted from here less than a minute ago: wait 60 s");
    // The wait message comes without a second request.
    EXPECT_EQ (h.services.getRequestCount ("/spot"), 1);

    // Escape cancels.
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return m.getRespotDialog() == nullptr; }));

    // A refusal a minute later stays in the dialog with the service's words.
    h.now += 61 * 1000;
    // A 400 answer carrying a JSON message, sent 61 s after the first spot.
    h.services.setAnswer ("/spot", "{\"message\":\"Duplicate spot\"}", 400);
    // Ctrl+Shift+P also opens the dialog.
    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('P', juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier, 0)));
    ASSERT_NE (m.getRespotDialog(), nullptr);
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return m.getRespotDialog()->getSpotButton().isEnabled(); }, 10000));
    // The service's message is quoted in the dialog, which stays open.
    EXPECT_EQ (m.getRespotDialog()->getMessageLabel().getText(), "POTA refused the spot: Duplicate spot");
    EXPECT_EQ (h.services.getRequestCount ("/spot"), 2);
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));

    // A summit activator has no button and P does nothing for it.
    selected.dxCall = "Q2BBB";
    ASSERT_TRUE (h.send (selected.datagram()));
    ASSERT_NE (m.getDetailPanel(), nullptr);
    EXPECT_FALSE (m.getDetailPanel()->isShown (m.getDetailPanel()->getRespotButton()));
    // The key is left unhandled, and no dialog opens.
    EXPECT_FALSE (m.keyPressed (juce::KeyPress ('p')));
    EXPECT_EQ (m.getRespotDialog(), nullptr);
}

TEST (MainComponent, withoutTheOperatorsCallsignNoSpotIsPosted)
{
    Harness h;
    // The callsign is cleared after the harness is built, so no spot can name a spotter.
    h.main->getSettings().setProperty (SettingsIds::userCallsign, "", nullptr);
    h.services.setAnswer ("/spot", "[]");
    spottest::PotaSpot park (7, "K1ABC", h.now - 2 * minute, "14074", "FT8");
    park.reference = "US-1234";
    h.addPotaSpot (park);

    Status selected;
    selected.dxCall = "K1ABC";
    ASSERT_TRUE (h.send (selected.datagram()));
    ASSERT_TRUE (h.main->keyPressed (juce::KeyPress ('p')));

    auto* dialog = h.main->getRespotDialog();
    ASSERT_NE (dialog, nullptr);
    // No decode has been heard, so the comment has no report.
    EXPECT_EQ (dialog->getCommentEditor().getText(), "tnx");
    EXPECT_FALSE (dialog->getSpotButton().isEnabled());
    EXPECT_EQ (dialog->getMessageLabel().getText(), "Set your callsign in the settings to spot");

    EXPECT_TRUE (h.main->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // Calling spot directly, past the disabled button, must still post nothing.
    dialog->spot();
    h.settle();
    EXPECT_EQ (h.services.getRequestCount ("/spot"), 0);
}
