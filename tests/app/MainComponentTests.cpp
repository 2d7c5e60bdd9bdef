#include "app/MainComponentHarness.h"
#include "spots/SpotRecord.h"
#include "support/Snapshot.h"
#include "wsjtx/CallsignHighlighter.h"

// The whole program in one process: WSJT-X traffic from a UDP peer on 127.0.0.1, spots stored as the
// sources store them, and what the operator sees and what WSJT-X receives back.

using maintest::Harness;
using maintest::Status;

namespace
{
    bool contains (const std::vector<juce::MemoryBlock>& datagrams, const juce::MemoryBlock& wanted)
    {
        return std::find (datagrams.begin(), datagrams.end(), wanted) != datagrams.end();
    }

    juce::MemoryBlock highlight (const juce::String& callsign, int style)
    {
        const auto [background, foreground] = CallsignHighlighter::getStyleColours (style);
        return wsjtx::makeHighlightCallsign ("Skarvel", callsign, background, foreground);
    }

    juce::StringArray cardCallsigns (MainComponent& main)
    {
        juce::StringArray callsigns;
        auto& stack = main.getCardStack();

        for (int i = 0; i < stack.getNumCards(); ++i)
            callsigns.add (stack.getCard (i)->getCallsign());

        return callsigns;
    }

    juce::MemoryBlock capture (const juce::String& name)
    {
        return DatagramBuilder::fromHex (juce::File (SKARVEL_FIXTURES_DIR).getChildFile ("wsjtx-2.6.1")
                                             .getChildFile (name).loadFileAsString());
    }

    const juce::int64 minute = 60000;
}

//==============================================================================
TEST (MainComponent, theFirstStatusShowsTheRadioAndLaterFrequencyChangesClearWsjtxWhenAsked)
{
    for (const auto clearOnChange : { false, true })
    {
        SCOPED_TRACE (clearOnChange ? "clear on change" : "no clear");
        Harness h ([clearOnChange] (juce::ValueTree& s) { s.setProperty (SettingsIds::clearWindowsOnFreqChange, clearOnChange, nullptr); });

        EXPECT_EQ (h.main->getRadioField().getText(), "WSJT-X OFFLINE");
        EXPECT_FALSE (h.main->getFilterToggle().isEnabled());

        ASSERT_TRUE (h.send (Status {}.datagram()));
        EXPECT_EQ (h.main->getRadioField().getText(), "14.074.000 FT8");
        EXPECT_TRUE (h.main->getFilterToggle().isEnabled());
        EXPECT_FALSE (contains (h.received(), wsjtx::makeClear ("Skarvel")));   // never on the first frequency

        Status moved;
        moved.dialFrequency = 7074500;
        ASSERT_TRUE (h.send (moved.datagram()));
        EXPECT_EQ (h.main->getRadioField().getText(), "7.074.500 FT8");
        EXPECT_EQ (contains (h.received(), wsjtx::makeClear ("Skarvel")), clearOnChange);

        // The same status again changes nothing and sends nothing.
        const auto rebuilds = h.main->getNumCardRebuilds();
        ASSERT_TRUE (h.send (moved.datagram()));
        EXPECT_EQ (h.main->getNumCardRebuilds(), rebuilds);
        const auto late = h.received();
        EXPECT_TRUE (late.empty()) << DatagramBuilder::toHex (late.front());
    }
}

TEST (MainComponent, quittingClearsWsjtxHighlightingWithTheHighlightedCallsigns)
{
    Harness h;
    h.addSotaSpot ({ 1, "Q1AAA/P", h.now - 2 * minute, "14.074", "FT8", "Q1/AB-001" });
    h.settle();
    ASSERT_TRUE (h.send (Status {}.datagram()));
    ASSERT_TRUE (contains (h.received(), highlight ("Q1AAA/P", CallsignHighlighter::otherCallStyle)));

    h.main = nullptr;
    const auto sent = h.received();
    ASSERT_EQ (sent.size(), 1u) << "one un-highlight per coloured call, and nothing else";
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
    EXPECT_FALSE (contains (sent, highlight ("Q3CCC", CallsignHighlighter::otherCallStyle)));

    Status selected;
    selected.dxCall = "Q2BBB";
    ASSERT_TRUE (h.send (selected.datagram()));
    sent = h.received();
    EXPECT_TRUE (contains (sent, highlight ("Q2BBB", CallsignHighlighter::dxCallStyle)));

    // A spot arriving on the dial frequency is highlighted at once; 1 Hz off it is not.
    h.addSotaSpot ({ 4, "Q4DDD", h.now - minute, "14.074", "FT8", "Q1/AB-004" });
    h.addSotaSpot ({ 5, "Q5EEE", h.now - minute, "14.074001", "FT8", "Q1/AB-005" });
    h.settle();
    sent = h.received();
    EXPECT_TRUE (contains (sent, highlight ("Q4DDD", CallsignHighlighter::otherCallStyle)));
    EXPECT_FALSE (contains (sent, highlight ("Q5EEE", CallsignHighlighter::otherCallStyle)));

    // Switching highlighting off clears every highlight in WSJT-X.
    h.main->getSettings().setProperty (SettingsIds::highlightSpots, false, nullptr);
    h.settle();
    sent = h.received();
    EXPECT_TRUE (contains (sent, wsjtx::makeHighlightCallsign ("Skarvel", "Q1AAA/P", {}, {})));
    EXPECT_TRUE (contains (sent, wsjtx::makeHighlightCallsign ("Skarvel", "Q2BBB", {}, {})));
}

TEST (MainComponent, selectingAnActivatorInWsjtxShowsItsDetailsAndMarksItsCard)
{
    Harness h;
    h.addSotaSpot ({ 1, "Q1AAA", h.now - 2 * minute, "14.074", "FT8", "Q1/AB-001" });
    h.addSotaSpot ({ 2, "Q2BBB", h.now - 1 * minute, "14.074", "FT8", "Q1/AB-002" });
    ASSERT_TRUE (h.send (Status {}.datagram()));

    EXPECT_EQ (cardCallsigns (*h.main), juce::StringArray ({ "Q2BBB", "Q1AAA" }));
    EXPECT_EQ (h.main->getCardStack().getSelectedIndex(), -1);
    EXPECT_EQ (h.main->getDetailPanel(), nullptr);

    Status selected;
    selected.dxCall = "Q1AAA";
    ASSERT_TRUE (h.send (selected.datagram()));

    ASSERT_NE (h.main->getDetailPanel(), nullptr);
    EXPECT_EQ (h.main->getDetailPanel()->getCallsign(), "Q1AAA");
    EXPECT_EQ (h.main->getDetailPanel()->getBounds(), juce::Rectangle<int> (276, 110, 424, 600));
    EXPECT_EQ (h.main->getCardStack().getSelectedIndex(), 1);

    // Down from the last card sends nothing; Up asks WSJT-X to select the card above.
    h.received();
    EXPECT_TRUE (h.main->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (h.received().empty());
    EXPECT_TRUE (h.main->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (contains (h.received(), wsjtx::makeConfigure ("Skarvel", "Q2BBB", "")));

    // An unknown DX call, then none: no panel.
    selected.dxCall = "Q7ZZZ";
    ASSERT_TRUE (h.send (selected.datagram()));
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
    ASSERT_TRUE (h.send (maintest::decode ("CQ SOTA Q1AAA JN47", maintest::msOfDay (h.now - 15000))));

    juce::SharedResourcePointer<DataMessageHistory> history;
    const auto messages = history->messagesFrom ("Q1AAA");
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages[0].dialFrequency, 14074000);
    EXPECT_GT (h.main->getNumCardRebuilds(), rebuilds);
    ASSERT_EQ (h.main->getCardStack().getNumCards(), 1);
    EXPECT_TRUE (h.main->getCardStack().getCard (0)->getSortFacts().heard);

    // A line without a sender only counts in the graph.
    ASSERT_TRUE (h.send (maintest::decode ("TNX 73 GL", maintest::msOfDay (h.now))));
    EXPECT_EQ (history->size(), 1u);
}

TEST (MainComponent, theSelectedActivatorsQsyAndQrtSoundTheirAlerts)
{
    Harness h ([] (juce::ValueTree& s)
    {
        s.setProperty (SettingsIds::selectedActivatorQSYEnable, true, nullptr);
        s.setProperty (SettingsIds::selectedActivatorQRTEnable, true, nullptr);
    });

    h.addSotaSpot ({ 1, "Q1AAA", h.now - 5 * minute, "14.074", "FT8", "Q1/AB-001" });
    Status selected;
    selected.dxCall = "Q1AAA";
    ASSERT_TRUE (h.send (selected.datagram()));

    auto& alerts = h.main->getAlertPlayer();

    h.addSotaSpot ({ 2, "Q1AAA", h.now - 4 * minute, "14.076", "FT8", "Q1/AB-001" });   // 2 kHz: no QSY
    h.settle();
    EXPECT_FALSE (alerts.getLastPlayed (AlertType::selectedActivatorQSY).has_value());

    h.addSotaSpot ({ 3, "Q1AAA", h.now - 3 * minute, "14.080", "FT8", "Q1/AB-001" });   // 4 kHz: QSY
    h.settle();
    EXPECT_TRUE (alerts.getLastPlayed (AlertType::selectedActivatorQSY).has_value());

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
    Harness h ({}, dayStart + 86400000 - 20 * minute);

    h.addSotaSpot ({ 1, "W9XYZ", h.now - 2 * minute, "14.074", "FT8", "W9/IL-001" });
    ASSERT_TRUE (h.send (Status {}.datagram()));
    EXPECT_FALSE (h.main->getCardStack().getCard (0)->getSortFacts().worked);

    // The captured contact, dated today as a contact logged now would be.
    ASSERT_TRUE (h.send (maintest::loggedOnTheDayOf (capture ("05_QSOLogged.hex"), h.now)));
    juce::SharedResourcePointer<HunterLog> hunterLog;
    const auto spot = h.main->getSotaSpots().getLatestSpot ("W9XYZ");
    EXPECT_EQ (hunterLog->needFor (spot, h.now), Need::workedToday);
    EXPECT_TRUE (h.main->getCardStack().getCard (0)->getSortFacts().worked);

    // The logged ADIF is written through the save dialog, with the summit added.
    ASSERT_TRUE (h.send (capture ("12_LoggedADIF.hex")));
    ASSERT_EQ (h.chooserCalls.size(), 1);
    const auto written = h.folder.file (h.chooserCalls[0]);
    ASSERT_TRUE (written.existsAsFile()) << h.chooserCalls[0];
    EXPECT_TRUE (written.loadFileAsString().contains ("<sota_ref:9>W9/IL-001"));
    EXPECT_TRUE (h.chooserCalls[0].endsWith ("--W9-IL-001.adi"));

    // Midnight UTC: the marks go.
    h.now = dayStart + 86400000 + 1000;
    h.main->tick();
    h.settle();
    EXPECT_EQ (hunterLog->needFor (spot, h.now), Need::none);
    EXPECT_FALSE (h.main->getCardStack().getCard (0)->getSortFacts().worked);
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
    EXPECT_EQ (m.getDetailPanel()->getBounds(),   R (276, 110, 424, 600));

    snapshot::save (snapshot::render (m), "main-component-710x750");

    m.setSize (542, 455);
    EXPECT_EQ (m.getDetailPanel()->getWidth(), 256);
    EXPECT_EQ (m.getCardViewport().getHeight(), 265);

    for (auto* child : m.getChildren())
        EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0);
}

TEST (MainComponent, countdownForFt8AndNoneForEcho)
{
    const auto minuteStart = (juce::Time::currentTimeMillis() / 60000) * 60000;
    Harness h ({}, minuteStart + 3400);

    ASSERT_TRUE (h.send (Status {}.datagram()));
    h.main->tick();
    EXPECT_EQ (h.main->getCountdownField().getText(), "11");

    h.now = minuteStart + 15000 + 14999;
    h.main->tick();
    EXPECT_EQ (h.main->getCountdownField().getText(), "0");

    Status echo;
    echo.mode = "Echo";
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
    h.received();
    auto& m = *h.main;

    // Space flips the filter (even while it is disabled) and rebuilds with it.
    EXPECT_EQ (m.getCardStack().getNumCards(), 2);
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    h.settle();
    EXPECT_TRUE (m.getFilterToggle().getToggleState());
    EXPECT_EQ (m.getCardStack().getNumCards(), 1);
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    h.settle();
    EXPECT_EQ (m.getCardStack().getNumCards(), 2);

    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_TRUE (contains (h.received(), wsjtx::makeClear ("Skarvel")));

    const auto fetches = h.services.getRequestCount ("/api/spots/epoch");
    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('r')));
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return h.services.getRequestCount ("/api/spots/epoch") > fetches; }));

    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('u')));
    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('L')));
    EXPECT_EQ (h.openedFiles, juce::StringArray ({ "Skarvel Settings.xml", "Skarvel.log" }));

    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('i')));
    const auto lines = juce::StringArray::fromLines (h.clipboard);
    ASSERT_GE (lines.size(), 3);
    EXPECT_EQ (lines[1], juce::String ("Skarvel v") + SKARVEL_APPLICATION_VERSION);
    EXPECT_EQ (lines[2], juce::String::repeatedString ("-", lines[1].length()));

    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('m', juce::ModifierKeys::shiftModifier, 'M')));
    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('m')));
    ASSERT_EQ (h.openedLinks.size(), 2);
    EXPECT_TRUE (h.openedLinks[0].contains ("callsign=Q9OP") && h.openedLinks[0].contains ("txrx=tx"));
    EXPECT_TRUE (h.openedLinks[1].contains ("callsign=Q1AAA") && ! h.openedLinks[1].contains ("txrx=tx"));

    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('s')));       // the watchdog sound, whatever the settings
    EXPECT_FALSE (m.keyPressed (juce::KeyPress ('x')));
    EXPECT_FALSE (m.keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
}

TEST (MainComponent, aBurstOf500SpotsLeavesTheCardsOfTheSlowPathAfterOneRebuild)
{
    const auto spotsOf = [] (juce::int64 now)
    {
        std::vector<spottest::PotaSpot> spots;
        const char* const bands[] = { "14074", "7074", "10136", "21074", "18100" };

        for (int i = 0; i < 500; ++i)
            spots.push_back ({ 1000 + i, "Q" + juce::String (i % 10) + "P" + juce::String (i),
                               now - (i % 29) * minute, bands[i % 5], i % 3 == 0 ? "FT4" : "FT8" });

        return spots;
    };

    juce::StringArray slow, burst;

    {
        Harness h;
        ASSERT_TRUE (h.send (Status {}.datagram()));

        for (const auto& s : spotsOf (h.now))
        {
            h.addPotaSpot (s);
            testhelpers::runMessageLoopFor (1);
        }

        h.settle();
        slow = cardCallsigns (*h.main);
    }

    {
        Harness h;
        ASSERT_TRUE (h.send (Status {}.datagram()));
        const auto before = h.main->getNumCardRebuilds();

        for (const auto& s : spotsOf (h.now))
            h.addPotaSpot (s);

        h.settle();
        EXPECT_EQ (h.main->getNumCardRebuilds() - before, 1);
        burst = cardCallsigns (*h.main);
    }

    EXPECT_EQ (burst.size(), 500);
    EXPECT_EQ (burst, slow);
}

TEST (MainComponent, aRebuildLeavesTheCardListWhereTheOperatorScrolledIt)
{
    Harness h;

    // Twenty cards, half of them on 40m: 1640 px of cards in a 560 px view.
    for (int i = 0; i < 20; ++i)
        h.addSotaSpot ({ 1 + i, "Q" + juce::String (i % 10) + "S" + juce::String (i), h.now - (20 - i) * 1000,
                         i % 2 == 0 ? "14.074" : "7.074", "FT8", "Q1/AB-" + juce::String (100 + i) });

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
    ASSERT_TRUE (rebuildAfter ([&] { h.addSotaSpot ({ 50, "Q9NEW", h.now, "14.074", "FT8", "Q1/AB-200" }); }));
    EXPECT_EQ (m.getCardStack().getNumCards(), 21);
    EXPECT_EQ (view.getViewPositionY(), 400);

    // Fewer cards than the view reached: it stays as far down as the new height allows.
    view.setViewPosition (0, 21 * ActivatorCardStack::cardHeight - view.getHeight());
    ASSERT_TRUE (rebuildAfter ([&] { m.getFilterToggle().setToggleState (true, juce::sendNotificationSync); }));
    ASSERT_EQ (m.getCardStack().getNumCards(), 11);
    EXPECT_EQ (view.getViewPositionY(), 11 * ActivatorCardStack::cardHeight - view.getHeight());
    ASSERT_TRUE (rebuildAfter ([&] { m.getFilterToggle().setToggleState (false, juce::sendNotificationSync); }));

    // With a selection, the selected card is brought into view, and kept there.
    view.setViewPosition (0, 0);
    Status selected;
    selected.dxCall = "Q0S10";
    ASSERT_TRUE (h.send (selected.datagram()));
    const auto index = m.getCardStack().getSelectedIndex();
    ASSERT_GE (index, 0);
    const auto top = index * ActivatorCardStack::cardHeight;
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

        const auto myCall = juce::String (inFile).trim().toUpperCase();
        EXPECT_EQ (h.main->getSettings()[SettingsIds::userCallsign].toString(), myCall);

        ASSERT_TRUE (h.send (Status {}.datagram()));
        ASSERT_TRUE (h.send (maintest::decode (myCall + " Q1AAA -10", maintest::msOfDay (h.now))));
        EXPECT_TRUE (h.main->getAlertPlayer().getLastPlayed (AlertType::callingMe).has_value());
    }
}
