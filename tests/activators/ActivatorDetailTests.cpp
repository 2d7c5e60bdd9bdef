/*
 * Checks the activator detail panel against a shared roster, message history, radio status and
 * hunter log. The fixture builds a panel over these objects, feeds them spots, decodes and
 * settings, and reads back row texts, visibility, buttons, layout and rendered pixels. Changes
 * made after the panel is shown only arrive through the message loop, so those cases spin it with
 * the helpers until the expected text appears. The reply case passes a real WSJT-X Decode datagram
 * over loopback UDP. The flood case adds decodes from a second thread while the loop runs.
 */
#include "support/Snapshot.h"
#include "support/GuiTestHelpers.h"
#include "ui/SkarvelLAFTop.h"
#include "wsjtx/DatagramBuilder.h"

#include "activators/ActivatorDetail.h"
#include "radio/Modes.h"
#include "radio/TimeFunctions.h"
#include "activators/WebLinks.h"
#include "settings/SettingsIds.h"
#include "spots/SpotRecord.h"
#include "wsjtx/DecodedTextParser.h"
#include "wsjtx/WSJTXCodec.h"
#include "wsjtx/WSJTXInterface.h"

#include <cmath>
#include <thread>

namespace
{
    // Times are in milliseconds, so hour is 3,600,000 and the day used in today() is 86,400,000.
    constexpr juce::int64 minute = 60 * 1000;
    constexpr juce::int64 hour = 60 * minute;

    /** Midnight UTC of the current day: decode times are placed on it. */
    juce::int64 today()
    {
        // Epoch milliseconds count whole days from a UTC midnight, so removing the remainder of
        // one day leaves today's midnight; for example, 1.5 days in ms becomes 1 day.
        const auto now = juce::Time::currentTimeMillis();
        return now - now % (24 * hour);
    }

    // Each spot is five minutes old and on 14.074 MHz FT8; cases that need another time, frequency
    // or mode overwrite those properties afterwards.
    juce::ValueTree makeSpot (const juce::String& activator, int program, const juce::String& reference,
                              const juce::String& extra, const juce::String& name)
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::program, program, nullptr);
        spot.setProperty (SpotIds::time, juce::Time::currentTimeMillis() - 5 * minute, nullptr);
        spot.setProperty (SpotIds::activator, activator, nullptr);
        // Cast so the property holds a 64-bit integer, the same way the full-panel case sets it.
        spot.setProperty (SpotIds::frequency, (juce::int64) 14'074'000, nullptr);
        spot.setProperty (SpotIds::mode, "FT8", nullptr);
        spot.setProperty (SpotIds::locationCode, reference, nullptr);
        spot.setProperty (SpotIds::locationExtra, extra, nullptr);
        spot.setProperty (SpotIds::locationName, name, nullptr);
        return spot;
    }

    /** The position distance (km, great circle on the 6371 km sphere) away from start on the bearing. */
    std::pair<double, double> travel (double lat, double lon, double bearingDegrees, double km)
    {
        const auto toRad = juce::MathConstants<double>::pi / 180.0;
        // d is the angular distance in radians; for example, 123.9 km gives 123.9 / 6371 ≈
        // 0.01945.
        const auto d = km / 6371.0, b = bearingDegrees * toRad, p1 = lat * toRad;
        // Destination latitude on a sphere from the start latitude, the angular distance and the
        // bearing.
        const auto p2 = std::asin (std::sin (p1) * std::cos (d) + std::cos (p1) * std::sin (d) * std::cos (b));
        // The longitude is not wrapped to ±180, which is harmless for the short hops from 8°E used
        // here.
        const auto l2 = lon * toRad + std::atan2 (std::sin (b) * std::sin (d) * std::cos (p1),
                                                  std::cos (d) - std::sin (p1) * std::sin (p2));
        return { p2 / toRad, l2 / toRad };
    }

    // The parsed text decides fields such as isCQ. receivedTime is left as the message has it, so
    // add() can stamp it.
    DecodedMessage makeMessage (const juce::String& sender, const juce::String& text, juce::int64 decodeTime,
                                int modeCode = ModeCode::ft8, juce::int64 dialFrequency = 14'074'000)
    {
        DecodedMessage message;
        message.dialFrequency = dialFrequency;
        message.modeCode = modeCode;
        message.decodeTime = decodeTime;
        message.snr = -7;
        message.deltaTime = 0.2;
        message.deltaFrequency = 1234;
        parseText (message, text);
        // Set after parseText so the given sender wins over anything the text parser filled in.
        message.sender = sender;
        return message;
    }

    WSJTXDecode makeCQ (const juce::String& callsign)
    {
        WSJTXDecode decode;
        // Twelve hours in milliseconds, 43,200,000.
        decode.time = 12 * 3600 * 1000;
        decode.snr = -7;
        decode.deltaFrequency = 1234;
        decode.mode = "~";
        decode.message = "CQ SOTA " + callsign + " JN47";
        return decode;
    }

    // The reply button's 0xffa500 (255, 165, 0) passes all four bounds, and so does orange-ish
    // antialiased text.
    bool isOrange (juce::Colour c)   { return c.getRed() > 180 && c.getGreen() > 100 && c.getGreen() < 200 && c.getBlue() < 90; }

    int orangePixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;

        // The area is clamped to the image on both axes, so a rectangle partly outside the image
        // only counts its inside pixels and never reads out of range.
        for (int y = juce::jmax (0, area.getY()); y < juce::jmin (image.getHeight(), area.getBottom()); ++y)
            for (int x = juce::jmax (0, area.getX()); x < juce::jmin (image.getWidth(), area.getRight()); ++x)
                count += isOrange (image.getPixelAt (x, y)) ? 1 : 0;

        return count;
    }

    /** Runs the message loop until the update the panel gathers from what was announced so far has run:
        the announcements are delivered, then a timer started after them with the same delay has fired. */
    bool runPastGatheredUpdate()
    {
        // Fails at once if the posted announcements could not be run.
        if (! testhelpers::runPostedWork (2))
            return false;

        // Shared rather than a local, so a timer that fires after the wait has given up still
        // writes to a live flag.
        auto fired = std::make_shared<bool> (false);
        // Started only after the announcements ran, with the panel's own gather delay, so when it
        // fires the panel's gather timer has already fired.
        juce::Timer::callAfterDelay (ActivatorDetail::gatherMs, [fired] { *fired = true; });
        return testhelpers::runMessageLoopUntil ([fired] { return *fired; });
    }
}

//==============================================================================
/** The shared model the panel reads, a look-and-feel parent of the main window's detail size, and the
    panel's clipboard and browser caught. */
class ActivatorDetailTest : public ::testing::Test
{
protected:
    // The panel goes first, so its callbacks into replyLink and the model cannot run after them.
    // The hunter log is cleared so contacts logged in one case cannot change the need row of
    // another.
    void TearDown() override
    {
        detail.reset();
        replyLink = nullptr;
        hunterLog->clear();
    }

    // Replaces any earlier panel, so only one panel at a time is in top and listens to the model.
    // The panel is returned ready to query.
    ActivatorDetail& show (const juce::String& callsign)
    {
        // Destroying the old panel also takes it out of top before the new one is added.
        detail.reset();
        detail = std::make_unique<ActivatorDetail> (callsign, settings,
                                                    ActivatorDetail::Model { *roster, *history, *radioStatus, *hunterLog, clock });
        // The reply reaches a link only while replyLink is set; setting it to null makes the
        // button send nothing.
        detail->onReply = [this] (const WSJTXDecode& cq)
        {
            if (replyLink != nullptr)
                replyLink->sendReply (cq);
        };
        // Copies and opened links are recorded instead of reaching the real clipboard and browser.
        detail->copyToClipboard = [this] (const juce::String& text) { copied.add (text); };
        detail->openLink = [this] (const juce::String& url) { opened.add (url); };
        // The layout expectations depend on this 424 × 600 size: with 8 px margins the header is
        // 408 wide, and the history ends at 592.
        top.setSize (424, 600);
        top.addAndMakeVisible (*detail);
        detail->setBounds (top.getLocalBounds());
        return *detail;
    }

    void heard (const juce::String& callsign, juce::int64 when, bool isCQ = false)
    {
        // A plain sighting passes an empty WSJTXDecode, so the roster keeps no CQ to reply to;
        // only isCQ stores makeCQ's decode.
        roster->updateFromDecode (isCQ ? makeCQ (callsign) : WSJTXDecode(), callsign, when, isCQ);
    }

    /** Keeps a message as received after the history's start (unless it says when it was received). */
    void add (DecodedMessage message)
    {
        // Unstamped messages get start + 1, start + 2, … so each one counts as received after the
        // windows were last cleared, in the order added. A receivedTime set by the caller is kept.
        if (message.receivedTime < 0)
            message.receivedTime = history->getStartTime() + ++numReceived;

        history->add (message);
    }

    // triggerClick only posts the click, so the message loop runs for up to 2000 until the wrapped
    // handler reports it.
    static void click (juce::Button& button)
    {
        auto clicked = false;
        auto previous = button.onClick;
        button.onClick = [&] { clicked = true; previous(); };
        button.triggerClick();
        testhelpers::runMessageLoopUntil ([&] { return clicked; }, 2000);
        // The original handler is put back, so the wrapper that captures these locals does not
        // outlive them.
        button.onClick = previous;
    }

    static juce::String text (juce::Label& label)            { return label.getText(); }
    static juce::String text (LabelWithButtons& row)        { return row.getLabel().getText(); }

    SkarvelLAFTop top;
    juce::SharedResourcePointer<ActivatorRoster> roster;
    juce::SharedResourcePointer<DataMessageHistory> history;
    juce::SharedResourcePointer<RadioStatus> radioStatus;
    WSJTXInterface* replyLink = nullptr;
    std::function<juce::int64()> clock = [] { return juce::Time::currentTimeMillis(); };
    juce::SharedResourcePointer<HunterLog> hunterLog;
    // A fresh settings tree per fixture. The position case replaces it before each show so that no
    // earlier case's units or coordinates remain.
    juce::ValueTree settings { SettingsIds::SKARVEL_SETTINGS };
    juce::StringArray copied, opened;
    // Counter behind add()'s received-time stamps.
    juce::int64 numReceived = 0;
    std::unique_ptr<ActivatorDetail> detail;
};

//==============================================================================
TEST_F (ActivatorDetailTest, anActivatorHeardButNeverSpottedShowsWhatWSJTXKnows)
{
    // Heard three minutes ago but never spotted, so only the radio status can give a position.
    heard ("Q1HRD", juce::Time::currentTimeMillis() - 3 * minute);

    // Both grids are tried on the same activator: a grid in the radio status gives a position row,
    // and an empty grid gives none.
    for (const auto* dxGrid : { "FN42", "" })
    {
        SCOPED_TRACE (dxGrid);
        WSJTXStatus status;
        status.dxCall = "Q1HRD";
        status.dxGrid = dxGrid;
        // The status names this activator as the DX call, which is how its grid reaches the panel.
        radioStatus->setLastStatus (status);

        auto& panel = show ("Q1HRD");
        EXPECT_EQ (text (panel.getHeader()), "Q1HRD");
        EXPECT_EQ (text (panel.getReferenceRow()), "No spot data available");
        EXPECT_EQ (panel.getReferenceRow().getNumButtons(), 0);
        EXPECT_EQ (panel.isShown (panel.getPositionLabel()), juce::String (dxGrid).isNotEmpty());
        EXPECT_EQ (text (panel.getPositionLabel()), juce::String (dxGrid).isEmpty() ? "" : "GRID FN42");
        EXPECT_FALSE (panel.isShown (panel.getLocationNameRow()));
        EXPECT_FALSE (panel.isShown (panel.getLastSpottedLabel()));
        EXPECT_FALSE (panel.isShown (panel.getCommentLabel()));
        EXPECT_FALSE (panel.isShown (panel.getLastCQLabel()));
        EXPECT_FALSE (panel.isShown (panel.getReplyButton()));
        EXPECT_EQ (text (panel.getLastHeardLabel()), "Last Heard: 3 min ago");   // no message kept: no period
        EXPECT_TRUE (panel.getMessageHistory().isEmpty());
    }

    // Taken after the loop, so the picture shows the empty-grid case.
    snapshot::save (snapshot::renderOn (*detail, juce::Colour (0xff303030)), "activator-detail-heard-only");
}

TEST_F (ActivatorDetailTest, aCallsignTheRosterDoesNotKnowLeavesThePanelAsBuilt)
{
    // Unlike a heard activator, an unknown one gets no "No spot data available" or last-heard
    // text; only the header is filled.
    auto& panel = show ("Q1NONE");
    EXPECT_EQ (text (panel.getHeader()), "Q1NONE");
    EXPECT_EQ (text (panel.getReferenceRow()), "");
    EXPECT_EQ (text (panel.getLastHeardLabel()), "");
    EXPECT_FALSE (panel.isShown (panel.getPositionLabel()));
}

TEST_F (ActivatorDetailTest, referenceAndNameRowsShowTheSpotWithTheirButtons)
{
    struct Case { int program; const char* reference; const char* extra; const char* name;
                  const char* referenceText; const char* nameText; const char* copiedReference; const char* linkTip; };

    // The cases cover these rules: one point is singular, a name made only of digits is trimmed
    // and prefixed with "Peak", a blank name hides the row, a POTA extra is shown in parentheses,
    // and an empty extra leaves the reference alone.
    const Case cases[] = {
        { SpotProgram::sota, "Q1/AB-001", "10",           "Test Hill", "Q1/AB-001 (10 points)",    "Test Hill", "SOTA Q1/AB-001 (10 points)",    "Open SOTA page" },
        { SpotProgram::sota, "Q1/AB-002", "4",            " 2345 ",    "Q1/AB-002 (4 points)",     "Peak 2345", "SOTA Q1/AB-002 (4 points)",     "Open SOTA page" },
        { SpotProgram::sota, "Q1/AB-003", "1",            "",          "Q1/AB-003 (1 point)",      "",          "SOTA Q1/AB-003 (1 point)",      "Open SOTA page" },   // no name: no row
        { SpotProgram::sota, "Q1/AB-004", "2",            "   ",       "Q1/AB-004 (2 points)",     "",          "SOTA Q1/AB-004 (2 points)",     "Open SOTA page" },
        { SpotProgram::pota, "Q-0042",    "Qland Forest", "Big Park",  "Q-0042 (Qland Forest)",    "Big Park",  "POTA Q-0042 (Qland Forest)",    "Open POTA page" },
        { SpotProgram::sota, "I/PM-272",  "",             "Monte",     "I/PM-272",                 "Monte",     "SOTA I/PM-272",                 "Open SOTA page" },   // older answers: no points
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reference);
        const auto spot = makeSpot ("Q1SPT", c.program, c.reference, c.extra, c.name);
        // The same activator each time, so each spot replaces the last one in the roster; the
        // records are cleared so each case checks only its own clicks.
        roster->updateFromSpot (spot);
        copied.clear();
        opened.clear();

        auto& panel = show ("Q1SPT");
        auto& reference = panel.getReferenceRow();
        auto& name = panel.getLocationNameRow();
        const auto hasName = juce::String (c.nameText).isNotEmpty();
        EXPECT_EQ (text (reference), c.referenceText);
        EXPECT_EQ (panel.isShown (name), hasName);
        EXPECT_TRUE (panel.isShown (panel.getLastSpottedLabel()));

        ASSERT_EQ (reference.getNumButtons(), 2);
        EXPECT_EQ (reference.getButton (0)->getTooltip(), "Copy reference to clipboard");
        EXPECT_EQ (reference.getButton (1)->getTooltip(), c.linkTip);
        click (*reference.getButton (0));
        click (*reference.getButton (1));
        // Compared with the URL builder's output, so the link follows whatever makeLocationUrl
        // produces for this spot.
        EXPECT_EQ (opened, juce::StringArray (makeLocationUrl (spot)));

        if (hasName)
        {
            EXPECT_EQ (text (name), c.nameText);
            ASSERT_EQ (name.getNumButtons(), 1);
            EXPECT_EQ (name.getButton (0)->getTooltip(), "Copy location name to clipboard");
            click (*name.getButton (0));
        }

        // The copied reference carries the program name in front, unlike the row text.
        EXPECT_EQ (copied, hasName ? juce::StringArray (c.copiedReference, c.nameText) : juce::StringArray (c.copiedReference));
    }
}

TEST_F (ActivatorDetailTest, aSpotWithEmptyPartsShowsNoEmptyRows)
{
    // A SOTA spot as most arrive for CW: no mode, and here no name, no points and no position either.
    auto spot = makeSpot ("Q6FFF", SpotProgram::sota, "Q6/AB-001", "", "");
    // No mode, so the last-spotted text has no mode word; the comment case shows FT8 in that
    // place.
    spot.setProperty (SpotIds::mode, "", nullptr);
    // Today at 09:07 UTC, so the text gives that clock time.
    spot.setProperty (SpotIds::time, today() + 9 * hour + 7 * minute, nullptr);
    roster->updateFromSpot (spot);

    auto& panel = show ("Q6FFF");
    snapshot::save (snapshot::renderOn (panel, juce::Colour (0xff303030)), "activator-detail-empty-parts");

    EXPECT_EQ (text (panel.getReferenceRow()), "Q6/AB-001");
    EXPECT_FALSE (panel.isShown (panel.getLocationNameRow()));
    EXPECT_FALSE (panel.isShown (panel.getPositionLabel()));
    EXPECT_EQ (text (panel.getLastSpottedLabel()), "Last Spotted: 14.074 MHz (20m) at 09:07 UTC");

    // The rows that are there close up: the gap, then the last spot right under the reference.
    EXPECT_EQ (panel.getLastSpottedLabel().getY(), panel.getReferenceRow().getBottom() + 26);
    // The same 26 px step follows the spotted row, so the absent comment row leaves no second gap.
    EXPECT_EQ (panel.getLastHeardLabel().getY(), panel.getLastSpottedLabel().getBottom() + 26);
}

TEST_F (ActivatorDetailTest, rowButtonsStayTheSameComponentsUntilWhatTheyDoChanges)
{
    roster->updateFromSpot (makeSpot ("Q1BTN", SpotProgram::sota, "Q1/AB-001", "10", "Test Hill"));
    heard ("Q1BTN", juce::Time::currentTimeMillis());
    auto& panel = show ("Q1BTN");

    // Safe pointers, as a new button may well be made where a deleted one was.
    using Watched = juce::Component::SafePointer<juce::Component>;
    // Gathered in order: reference copy, reference link, name copy. The indexes below rely on that
    // order.
    const auto buttonsOf = [&panel]
    {
        std::vector<Watched> buttons;

        for (auto* row : { &panel.getReferenceRow(), &panel.getLocationNameRow() })
            for (int i = 0; i < row->getNumButtons(); ++i)
                buttons.emplace_back (row->getButton (i));

        return buttons;
    };

    const auto before = buttonsOf();
    // Two reference buttons plus one name button.
    ASSERT_EQ (before.size(), 3u);

    // Decodes of this activator and of others, each followed by the roster's news: the panel updates
    // (its last-heard row shows the new transmit period) but nothing a button shows has changed.
    add (makeMessage ("Q1BTN", "Q1AAA Q1BTN -10", today() + 12 * hour + 15'000));
    // The roster's news comes after the history add, so the panel has the message when it updates.
    roster->updateFromDecode (WSJTXDecode(), "Q1BTN", juce::Time::currentTimeMillis(), false);
    add (makeMessage ("Q1XXX", "CQ Q1XXX JN47", today() + 12 * hour + 30'000));
    // A decode at 12:00:15 falls in the second 15 s FT8 period, so it is odd; this shows that the
    // panel has reacted to the new message.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return text (panel.getLastHeardLabel()).endsWith (", Tx odd"); }))
        << text (panel.getLastHeardLabel());
    // Also waits for the update that gathers the other station's message, then refresh() rebuilds
    // once more. The buttons must survive both.
    ASSERT_TRUE (runPastGatheredUpdate());
    panel.refresh();

    const auto unchanged = buttonsOf();
    ASSERT_EQ (unchanged.size(), 3u);

    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_NE (before[i].getComponent(), nullptr) << i;
        EXPECT_EQ (unchanged[i].getComponent(), before[i].getComponent()) << i;
    }

    // A new reference changes what the reference buttons copy and open: those are made again, and
    // the name row's button, whose name is the same, stays.
    const auto moved = makeSpot ("Q1BTN", SpotProgram::sota, "Q1/AB-002", "10", "Test Hill");
    roster->updateFromSpot (moved);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return text (panel.getReferenceRow()) == "Q1/AB-002 (10 points)"; }));

    // Null safe pointers mean these reference buttons were deleted and new ones made.
    EXPECT_EQ (before[0].getComponent(), nullptr);
    EXPECT_EQ (before[1].getComponent(), nullptr);
    EXPECT_EQ (before[2].getComponent(), panel.getLocationNameRow().getButton (0));

    click (*panel.getReferenceRow().getButton (0));
    click (*panel.getReferenceRow().getButton (1));
    // Nothing was clicked before, so the copied text holds only the new reference.
    EXPECT_EQ (copied, juce::StringArray ("SOTA Q1/AB-002 (10 points)"));
    EXPECT_EQ (opened, juce::StringArray (makeLocationUrl (moved)));
}

TEST_F (ActivatorDetailTest, headerButtonsCopyTheCallsignAndOpenQrzAndTheMap)
{
    roster->updateFromSpot (makeSpot ("EA8/Q1HDR/P", SpotProgram::sota, "EA8/TF-001", "10", "Teide"));
    auto& header = show ("EA8/Q1HDR/P").getHeader();

    ASSERT_EQ (header.getNumButtons(), 3);
    EXPECT_EQ (header.getButton (0)->getTooltip(), "Copy callsign to clipboard");
    EXPECT_EQ (header.getButton (1)->getTooltip(), "Open QRZ page");
    EXPECT_EQ (header.getButton (2)->getTooltip(), "Show on PSKReporter");

    for (int i = 0; i < 3; ++i)
        click (*header.getButton (i));

    EXPECT_EQ (copied, juce::StringArray ("EA8/Q1HDR/P"));
    EXPECT_EQ (opened, juce::StringArray (makeQrzUrl ("EA8/Q1HDR/P"),
                                          makePskReporterUrl ("EA8/Q1HDR/P", settings, 15, false)));
    EXPECT_TRUE (opened[1].contains ("&timerange=900")) << opened[1];
}

TEST_F (ActivatorDetailTest, positionRowGivesDistanceAndCompassOrTheGrid)
{
    // A point 123.9 km to the northeast. 123.9 km is about 76.99 mi, and the panel shows 123 km
    // and 76 mi, so both drop the fraction.
    const auto [lat, lon] = travel (47.0, 8.0, 45.0, 123.9);

    struct Case { const char* what; juce::var metric, userLat, userLon; bool spotPosition; juce::var grid; const char* expected; };

    // With no units set the distance is in miles. With either coordinate of the operator missing
    // or blank, or with no spot position, the row falls back to the grid cut to four characters.
    // With no grid either, the row is hidden.
    const Case cases[] = {
        { "metric",              1, "47.0", "8.0", true,  "JN47ab", "123 km NE" },
        { "imperial",            0, "47.0", "8.0", true,  "JN47ab", "76 mi. NE" },
        { "units absent",        {}, "47.0", "8.0", true, "JN47ab", "76 mi. NE" },
        { "no operator lat",     1, {},     "8.0", true,  "JN47ab", "GRID JN47" },
        { "blank operator lon",  1, "47.0", " ",   true,  "JN47ab", "GRID JN47" },
        { "spot without position", 1, "47.0", "8.0", false, "JN47ab", "GRID JN47" },
        { "nothing known",       1, "47.0", "8.0", false, {},       "" },          // no row at all
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto spot = makeSpot ("Q1POS", SpotProgram::sota, "Q1/AB-001", "10", "Test Hill");

        if (c.spotPosition)
        {
            spot.setProperty (SpotIds::latitude, lat, nullptr);
            spot.setProperty (SpotIds::longitude, lon, nullptr);
        }

        if (! c.grid.isVoid())
            spot.setProperty (SpotIds::gridSquare, c.grid, nullptr);

        roster->updateFromSpot (spot);
        // A fresh tree for each case. Void values are left unset rather than stored, so "absent"
        // really means absent.
        settings = juce::ValueTree (SettingsIds::SKARVEL_SETTINGS);

        for (auto [id, value] : { std::pair (SettingsIds::measurementSystem, c.metric),
                                  std::pair (SettingsIds::userLat, c.userLat),
                                  std::pair (SettingsIds::userLon, c.userLon) })
            if (! value.isVoid())
                settings.setProperty (id, value, nullptr);

        // Shown after the settings are replaced, so the new panel reads this case's tree.
        auto& panel = show ("Q1POS");
        EXPECT_EQ (panel.isShown (panel.getPositionLabel()), juce::String (c.expected).isNotEmpty());
        EXPECT_EQ (text (panel.getPositionLabel()), c.expected);
    }
}

TEST_F (ActivatorDetailTest, changingUnitsOrPositionRefreshesThePanel)
{
    // 50.5 km due south, which is about 31.38 mi; shown as 31 mi, and as 50 km once metric.
    const auto [lat, lon] = travel (47.0, 8.0, 180.0, 50.5);
    auto spot = makeSpot ("Q1SET", SpotProgram::pota, "Q-0001", "Forest", "Park");
    spot.setProperty (SpotIds::latitude, lat, nullptr);
    spot.setProperty (SpotIds::longitude, lon, nullptr);
    spot.setProperty (SpotIds::gridSquare, "JN46", nullptr);
    roster->updateFromSpot (spot);

    auto& panel = show ("Q1SET");
    // The operator's position is not set yet, so only the grid can be shown.
    EXPECT_EQ (text (panel.getPositionLabel()), "GRID JN46");

    settings.setProperty (SettingsIds::userLat, "47.0", nullptr);
    settings.setProperty (SettingsIds::userLon, "8.0", nullptr);
    // The panel follows changes to the settings tree, but asynchronously, so the loop runs until
    // the label changes.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return text (panel.getPositionLabel()) == "31 mi. S"; }))
        << text (panel.getPositionLabel());

    settings.setProperty (SettingsIds::measurementSystem, 1, nullptr);
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return text (panel.getPositionLabel()) == "50 km S"; }))
        << text (panel.getPositionLabel());

    // A new spot of this activator reaches the panel through the roster's action message.
    roster->updateFromSpot (makeSpot ("Q1SET", SpotProgram::sota, "Q1/CD-002", "6", "Other Hill"));
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return text (panel.getReferenceRow()) == "Q1/CD-002 (6 points)"; }))
        << text (panel.getReferenceRow());
    EXPECT_EQ (text (panel.getLocationNameRow()), "Other Hill");
    // The new spot has no position and no grid, so the position row goes away.
    EXPECT_FALSE (panel.isShown (panel.getPositionLabel()));
}

TEST_F (ActivatorDetailTest, spotRowsGiveFrequencyModeTimeAndTheQuotedComment)
{
    auto spot = makeSpot ("Q1TXT", SpotProgram::sota, "Q1/AB-001", "10", "Test Hill");
    spot.setProperty (SpotIds::time, today() + 9 * hour + 7 * minute, nullptr);
    // The comment is shown trimmed and inside the quote characters expected below.
    spot.setProperty (SpotIds::comments, "  QRV now, 5W  ", nullptr);
    roster->updateFromSpot (spot);

    auto& panel = show ("Q1TXT");
    EXPECT_EQ (text (panel.getLastSpottedLabel()), "Last Spotted: 14.074 MHz (20m) FT8 at 09:07 UTC");
    EXPECT_TRUE (panel.isShown (panel.getCommentLabel()));
    EXPECT_EQ (text (panel.getCommentLabel()), juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9cQRV now, 5W\xe2\x80\x9d")));

    // The services send spots without a frequency or a comment: nothing is made up for them.
    spot.removeProperty (SpotIds::frequency, nullptr);
    spot.setProperty (SpotIds::comments, "", nullptr);
    panel.refresh();
    EXPECT_EQ (text (panel.getLastSpottedLabel()), "Last Spotted: FT8 at 09:07 UTC");
    EXPECT_FALSE (panel.isShown (panel.getCommentLabel()));
}

TEST_F (ActivatorDetailTest, lastHeardNamesTheTransmitPeriodOfTheNewestMessage)
{
    struct Case { int mode; juce::int64 offset; const char* period; };
    // FT8 periods are 15 s: :15 and :45 are periods 1 and 3, so odd, while :00 and :30 are even.
    // FT4 periods are 7.5 s: 7.5 and 22.5 are odd, and 15 is period 2, so even.
    const Case cases[] = {
        { ModeCode::ft8, 12 * hour + 15'000, ", Tx odd" },
        { ModeCode::ft8, 12 * hour + 45'000, ", Tx odd" },
        { ModeCode::ft8, 12 * hour + 30'000, ", Tx even" },
        { ModeCode::ft8, 12 * hour,          ", Tx even" },
        { ModeCode::ft4, 12 * hour + 7'500,  ", Tx odd" },
        { ModeCode::ft4, 12 * hour + 15'000, ", Tx even" },
        { ModeCode::ft4, 12 * hour + 22'500, ", Tx odd" },
        { ModeCode::echo, 12 * hour + 15'000, "" },        // no fixed periods
    };

    // 2 h 5 min ago, shown as "2 hours ago".
    heard ("Q1PER", juce::Time::currentTimeMillis() - 2 * hour - 5 * minute);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + " " + formatUtc (today() + c.offset, "%H:%M:%S") + "." + juce::String (c.offset % 1000));
        // This one is 7.5 s later but from another station, so it must not set the period.
        add (makeMessage ("Q1AAA", "Q1PER Q1AAA -10", today() + c.offset + 7'500));   // another station's message
        // Messages pile up across cases and their decode times are not in order. The :30 case
        // follows :45 and still expects even, so the period comes from the message added last, not
        // the latest decode time.
        add (makeMessage ("Q1PER", "Q1AAA Q1PER R-12", today() + c.offset, c.mode));

        auto& panel = show ("Q1PER");
        EXPECT_EQ (text (panel.getLastHeardLabel()), juce::String ("Last Heard: 2 hours ago") + c.period);
    }

    // A heard time of 0 gives "Not Heard" rather than an age.
    roster->updateFromDecode (WSJTXDecode(), "Q1NOT", 0, false);
    EXPECT_EQ (text (show ("Q1NOT").getLastHeardLabel()), "Not Heard");
}

TEST_F (ActivatorDetailTest, theReplyButtonComesOnlyWithACQSinceWSJTXLastClearedItsWindows)
{
    const auto now = juce::Time::currentTimeMillis();
    // Heard with a CQ, so the roster stores a decode that the reply button can send.
    heard ("Q1CQ", now, true);

    auto cq = makeMessage ("Q1CQ", "CQ SOTA Q1CQ JN47", now - 17 * minute);
    ASSERT_TRUE (cq.isCQ);
    // Received before the history's start, so it counts as cleared and brings no button.
    cq.receivedTime = history->getStartTime() - 1000;   // before the windows were last cleared
    history->add (cq);

    auto& panel = show ("Q1CQ");
    EXPECT_FALSE (panel.isShown (panel.getReplyButton()));
    EXPECT_FALSE (panel.isShown (panel.getLastCQLabel()));

    // The same CQ received again after the start now counts.
    cq.receivedTime = history->getStartTime() + 1;
    history->add (cq);
    add (makeMessage ("Q1CQ", "Q1AAA Q1CQ RR73", now - minute));   // the CQ need not be the newest
    panel.refresh();
    EXPECT_TRUE (panel.isShown (panel.getReplyButton()));
    EXPECT_EQ (text (panel.getLastCQLabel()), "Last CQ: 17 min ago");
    EXPECT_EQ (panel.getReplyButton().getButtonText(), "REPLY CQ");
    // The same orange that isOrange detects, with black text.
    EXPECT_EQ (panel.getReplyButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xffffa500));
    EXPECT_EQ (panel.getReplyButton().findColour (juce::TextButton::textColourOffId), juce::Colour (0xff000000));
    // 8 px in from the panel's right edge.
    EXPECT_EQ (panel.getReplyButton().getRight(), panel.getWidth() - 8);
    EXPECT_EQ (panel.getReplyButton().getWidth(), 100);

    // Clearing after the CQ was received hides the button. The panel learns of it through the
    // loop, not at once.
    history->markCleared (cq.receivedTime + 1000);
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! panel.isShown (panel.getReplyButton()); }));
    EXPECT_FALSE (panel.isShown (panel.getLastCQLabel()));

    // A CQ in the history, but none stored in the roster, has nothing to answer with.
    heard ("Q1NOCQ", now);
    auto other = makeMessage ("Q1NOCQ", "CQ Q1NOCQ JN47", now);
    other.receivedTime = history->getStartTime() + 1000;
    history->add (other);
    auto& second = show ("Q1NOCQ");
    // The history's CQ alone is not enough; the roster must hold the decode.
    EXPECT_FALSE (second.isShown (second.getReplyButton()));
}

TEST_F (ActivatorDetailTest, replySendsTheStoredDecodeBackToTheProgramThatDecodedIt)
{
    // A Decode as WSJT-X sent it, its delta time a float widened to a double (bytes 3fc99999a0000000).
    const auto decodeDatagram = DatagramBuilder::fromHex (juce::File (SKARVEL_FIXTURES_DIR).getChildFile ("wsjtx-2.6.1")
                                                            .getChildFile ("02_Decode_dt0.2_float_as_double.hex")
                                                            .loadFileAsString());
    WSJTXInterface link;
    // Port 0 lets the system choose; getBoundPort tells the fake WSJT-X where to send.
    ASSERT_TRUE (link.connect (0, "127.0.0.1"));
    replyLink = &link;

    juce::DatagramSocket wsjtx (false);
    ASSERT_TRUE (wsjtx.bindToPort (0, "127.0.0.1"));
    // Sending the Decode makes the link record this socket as the "WSJT-X" sender, where the reply
    // will go.
    ASSERT_EQ (wsjtx.write ("127.0.0.1", link.getBoundPort(), decodeDatagram.getData(), (int) decodeDatagram.getSize()),
               (int) decodeDatagram.getSize());
    ASSERT_TRUE (testhelpers::waitUntil ([&] { return link.getSender ("WSJT-X").port == wsjtx.getBoundPort(); }));

    // Decoded here as well, so the history and roster get the same message the link would see.
    const auto decode = std::get<WSJTXDecode> (*wsjtx::decodeDatagram (decodeDatagram.getData(), decodeDatagram.getSize()));
    auto parsed = parseDecode (decode, clock());
    ASSERT_EQ (parsed.sender, "W9XYZ");
    ASSERT_TRUE (parsed.isCQ);
    // Received after the start, so the CQ is current and the button is shown.
    parsed.receivedTime = history->getStartTime() + 1;
    history->add (parsed);
    // Stores this decode as the activator's last CQ, the one the reply sends back.
    roster->updateFromDecode (decode, parsed);

    // Decoded later, an answer to someone else changes nothing of the stored CQ.
    roster->updateFromDecode (WSJTXDecode(), "W9XYZ", parsed.decodeTime + 15'000, false);

    auto& panel = show ("W9XYZ");
    ASSERT_TRUE (panel.isShown (panel.getReplyButton()));
    // The click reaches onReply, which calls the link's sendReply; the datagram goes to the fake
    // WSJT-X socket.
    click (panel.getReplyButton());

    // The Reply carries the Decode's own bytes from its time to its low-confidence flag (the header and
    // "new" flag before, "off air" after are the Decode's alone), then a zero keyboard modifier.
    auto expected = DatagramBuilder().header (4, 2, "Skarvel").block();
    // 23 bytes skipped, so the copy starts at the Decode's time field.
    const auto headerAndNewFlag = 4 + 4 + 4 + 4 + 6 + 1;
    expected.append (static_cast<const char*> (decodeDatagram.getData()) + headerAndNewFlag,
                     decodeDatagram.getSize() - (size_t) headerAndNewFlag - 1);
    expected.append ("\0", 1);

    ASSERT_EQ (wsjtx.waitUntilReady (true, 2000), 1);
    char buffer[4096] = {};
    const auto received = wsjtx.read (buffer, (int) sizeof (buffer), false);
    ASSERT_GT (received, 0);
    // Compared as hex so that a mismatch prints readable bytes.
    EXPECT_EQ (DatagramBuilder::toHex (juce::MemoryBlock (buffer, (size_t) received)), DatagramBuilder::toHex (expected));

    // With no link to reply through the button sends nothing.
    replyLink = nullptr;
    click (panel.getReplyButton());
    // No datagram within 200 ms shows that the null link stopped the send.
    EXPECT_NE (wsjtx.waitUntilReady (true, 200), 1);
    link.stop();
}

TEST_F (ActivatorDetailTest, historyHasAHeadingPerBandAndModeAndOrangeLinesToTheOperator)
{
    // 10:00 UTC today; each line is 30 s after the one before.
    const auto start = today() + 10 * hour;
    const std::pair<const char*, juce::int64> lines[] = {
        { "CQ Q1HIS JN47",        14'074'000 },
        { "Q1AAA Q1HIS -05",      14'074'000 },
        { "Q9ME Q1HIS RR73",      14'074'000 },   // to the operator
        { "Q1BBB Q1HIS 73",       14'074'000 },
        { "CQ Q1HIS JN47",        7'074'000 },
        { "Q1CCC Q1HIS -11",      7'074'000 },
    };

    for (size_t i = 0; i < std::size (lines); ++i)
        add (makeMessage ("Q1HIS", lines[i].first, start + (juce::int64) i * 30'000, ModeCode::ft8, lines[i].second));

    // Addressed to the operator, but from another station, so it must not be listed.
    add (makeMessage ("Q1OTH", "Q9ME Q1OTH -03", start));   // another station's message is not listed
    heard ("Q1HIS", start);

    // The trimmed, case-insensitive match makes " q9me " behave like "Q9ME". With no callsign set,
    // no line is orange.
    for (const auto* myCall : { "Q9ME", " q9me ", "" })   // a callsign kept in lower case still matches
    {
        SCOPED_TRACE (myCall);
        settings.setProperty (SettingsIds::userCallsign, myCall, nullptr);
        auto& panel = show ("Q1HIS");
        auto& editor = panel.getMessageHistory();

        const auto shown = juce::StringArray::fromLines (editor.getText().trimEnd());
        ASSERT_EQ (shown.size(), 8) << editor.getText();
        EXPECT_EQ (shown[0], "-- 20m FT8 --");
        EXPECT_EQ (shown[1], formatHistoryLine (history->messagesFrom ("Q1HIS").front()));
        EXPECT_EQ (shown[5], "-- 40m FT8 --");
        EXPECT_TRUE (shown[7].endsWith ("Q1CCC Q1HIS -11"));

        const auto image = snapshot::render (editor);
        const auto lineBounds = [&] (int line)
        {
            const auto begin = editor.getText().indexOf (shown[line]);
            return editor.getTextBounds ({ begin, begin + shown[line].length() }).getBounds();
        };

        for (int line = 0; line < shown.size(); ++line)
        {
            SCOPED_TRACE (shown[line]);
            const auto toMe = juce::String (myCall).isNotEmpty() && line == 3;
            // More than 20 orange pixels counts as an orange line.
            EXPECT_EQ (orangePixels (image, lineBounds (line)) > 20, toMe);
        }
    }
}

TEST_F (ActivatorDetailTest, aFloodOfDecodesRewritesTheHistoryAFewTimesAndEndsComplete)
{
    heard ("Q1FLD", juce::Time::currentTimeMillis());
    auto& panel = show ("Q1FLD");

    struct Counter final : juce::TextEditor::Listener
    {
        void textEditorTextChanged (juce::TextEditor&) override { ++changes; }
        int changes = 0;
    } counter;

    panel.getMessageHistory().addListener (&counter);

    // The receive thread adds decodes, a third of them from this activator, for about a second.
    constexpr int numDecodes = 1500;
    std::atomic<bool> done { false };
    std::thread receiver ([&]
    {
        for (int i = 0; i < numDecodes; ++i)
        {
            const auto sender = i % 3 == 0 ? "Q1FLD" : "Q1XXX";
            add (makeMessage (sender, juce::String ("Q1AAA ") + sender + " -" + juce::String (i % 20), today() + i * 15'000));
            roster->updateFromDecode (WSJTXDecode(), sender, juce::Time::currentTimeMillis(), false);

            // Sleeping 1 ms on every second decode adds up to about 750 ms, which spreads the
            // flood out.
            if (i % 2 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        done = true;
    });

    // The loop runs while the thread adds decodes, so the panel's gathered rewrites happen during
    // the flood; the wait is capped at 20000.
    testhelpers::runMessageLoopUntil ([&] { return done.load(); }, 20000);
    receiver.join();
    // Lets the gather that covers the last decodes run before the text is read.
    ASSERT_TRUE (runPastGatheredUpdate());

    const auto shown = juce::StringArray::fromLines (panel.getMessageHistory().getText().trimEnd());
    EXPECT_EQ (shown.size(), 1 + numDecodes / 3);
    // The last of this activator's decodes is index 1497, and 1497 % 20 = 17, so the last line
    // ends "-17".
    EXPECT_TRUE (shown[shown.size() - 1].endsWith ("Q1AAA Q1FLD -" + juce::String ((numDecodes - 3) % 20)));

    // Each rewrite changes the text a few times (clear, insert); one per decode would be hundreds.
    EXPECT_LT (counter.changes, 80);
    panel.getMessageHistory().removeListener (&counter);
}

//==============================================================================
TEST_F (ActivatorDetailTest, aFullPanelAtTheMainWindowsSize)
{
    const auto now = juce::Time::currentTimeMillis();
    // 187.4 km on bearing 210°, which lies in the SSW sector from 202.5° to 225°, and is shown as
    // "187 km SSW".
    const auto [lat, lon] = travel (47.37, 8.54, 210.0, 187.4);

    auto spot = makeSpot ("HB9/Q1FUL/P", SpotProgram::sota, "HB/VS-041", "10", "Piz Muragl");
    spot.setProperty (SpotIds::frequency, (juce::int64) 14'074'000, nullptr);
    spot.setProperty (SpotIds::time, now - 12 * minute, nullptr);
    spot.setProperty (SpotIds::latitude, lat, nullptr);
    spot.setProperty (SpotIds::longitude, lon, nullptr);
    spot.setProperty (SpotIds::gridSquare, "JN46ll", nullptr);
    spot.setProperty (SpotIds::comments, "QRV FT8 then 40m, 10W to a vertical", nullptr);
    roster->updateFromSpot (spot);

    settings.setProperty (SettingsIds::userCallsign, "Q9ME", nullptr);
    settings.setProperty (SettingsIds::userLat, "47.37", nullptr);
    settings.setProperty (SettingsIds::userLon, "8.54", nullptr);
    settings.setProperty (SettingsIds::measurementSystem, 1, nullptr);

    // Rounds down to a 15 s boundary; for example, 100,007 becomes 90,000.
    const auto slot = (now - 20 * minute) / 15'000 * 15'000;
    const char* texts20[] = { "CQ SOTA HB9/Q1FUL/P JN46", "Q1AAA HB9/Q1FUL/P -09", "Q1AAA HB9/Q1FUL/P RR73",
                              "CQ SOTA HB9/Q1FUL/P JN46", "Q9ME HB9/Q1FUL/P -14", "Q9ME HB9/Q1FUL/P RR73",
                              "Q1BBB HB9/Q1FUL/P -03" };
    const char* texts40[] = { "CQ SOTA HB9/Q1FUL/P JN46", "Q1CCC HB9/Q1FUL/P -17", "Q1CCC HB9/Q1FUL/P RR73",
                              "Q1DDD HB9/Q1FUL/P -06", "CQ SOTA HB9/Q1FUL/P JN46" };
    // Each message adds 30 s first, so the twelve messages span six minutes starting 30 s after
    // the slot.
    juce::int64 t = slot;

    for (auto* text : texts20)
        add (makeMessage ("HB9/Q1FUL/P", text, t += 30'000, ModeCode::ft8, 14'074'000));

    for (auto* text : texts40)
        add (makeMessage ("HB9/Q1FUL/P", text, t += 30'000, ModeCode::ft8, 7'074'000));

    // Only checked for isCQ; the history already holds this text at time t from the loop above.
    auto cq = makeMessage ("HB9/Q1FUL/P", texts40[4], t);
    // Gives the roster a stored CQ, without which the reply button stays hidden.
    roster->updateFromDecode (makeCQ ("HB9/Q1FUL/P"), "HB9/Q1FUL/P", t, true);

    auto& panel = show ("HB9/Q1FUL/P");
    ASSERT_TRUE (cq.isCQ);
    EXPECT_TRUE (panel.isShown (panel.getReplyButton()));
    EXPECT_EQ (text (panel.getPositionLabel()), "187 km SSW");

    const auto image = snapshot::renderOn (panel, juce::Colour (0xff303030));
    snapshot::save (image, "activator-detail-full");

    // Rows stacked as laid out, nothing below the panel's inner edge.
    EXPECT_EQ (panel.getHeader().getBounds(), juce::Rectangle<int> (8, 8, 408, 50));
    EXPECT_EQ (panel.getReferenceRow().getY(), 58);
    EXPECT_EQ (text (panel.getNeedLabel()), "New summit for you");
    // Rows step by 26 from 58: reference 58, name 84, position 110, need 136, spotted 162, comment
    // 188, a gap at 214, heard 240, last CQ 266.
    EXPECT_EQ (panel.getNeedLabel().getY(), 58 + 26 * 3) << "in the gap before the last spot";
    EXPECT_EQ (panel.getLastSpottedLabel().getY(), 58 + 26 * 4);
    EXPECT_EQ (panel.getCommentLabel().getY(), 58 + 26 * 5);
    EXPECT_EQ (panel.getLastHeardLabel().getY(), 58 + 26 * 7);
    EXPECT_EQ (panel.getLastCQLabel().getY(), 58 + 26 * 8);
    // The history starts 6 px below the last row, at 298, and fills to 592, so it is 294 px tall.
    EXPECT_EQ (panel.getMessageHistory().getBounds(), juce::Rectangle<int> (8, 58 + 26 * 9 + 6, 408, 600 - 8 - (58 + 26 * 9 + 6)));
}

TEST_F (ActivatorDetailTest, aRowSaysWhyTheSpotIsNeededOrThatItWasWorkedToday)
{
    const auto now = juce::Time::currentTimeMillis();
    // Thirty days back, so that contact does not count as today.
    const auto lastMonth = now - 30 * 24 * hour;

    struct Case { const char* description; int program; const char* reference; juce::int64 loggedHz; const char* loggedMode; bool today; const char* expected; };

    // The wording depends on the contact. A 40m contact leaves 20m new, and a CW contact leaves
    // DATA new. Any contact today gives the worked-today row, and a 20m data-mode contact from
    // before today gives no row.
    const Case cases[] = {
        { "a park never worked",   SpotProgram::pota, "US-1234",   0,          "",    false, "New park for you" },
        { "a summit never worked", SpotProgram::sota, "HB/BE-101", 0,          "",    false, "New summit for you" },
        { "worked on 40m only",    SpotProgram::sota, "HB/BE-101", 7'074'000,  "FT8", false, "New for you on 20m" },
        { "worked in CW only",     SpotProgram::sota, "HB/BE-101", 14'062'000, "CW",  false, "New for you in DATA" },
        { "worked today",          SpotProgram::pota, "US-1234",   14'075'000, "FT8", true,  "Worked today on 20m DATA" },
        { "nothing new: no row",   SpotProgram::sota, "HB/BE-101", 14'075'000, "FT4", false, "" },
    };

    // One 200 px strip per case, starting fully transparent.
    juce::Image column (juce::Image::ARGB, 424, 200 * (int) std::size (cases), true);

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.description);
        // The log is cleared for each case, so only this case's contact counts.
        hunterLog->clear();

        if (c.loggedHz > 0)
            hunterLog->addContact ("Q1NEED", c.today ? now : lastMonth, c.loggedHz, c.loggedMode, c.program, c.reference);

        roster->updateFromSpot (makeSpot ("Q1NEED", c.program, c.reference, "8", "Test Hill"));
        auto& panel = show ("Q1NEED");

        EXPECT_EQ (text (panel.getNeedLabel()), c.expected);
        EXPECT_EQ (panel.isShown (panel.getNeedLabel()), juce::String (c.expected).isNotEmpty());

        const auto image = snapshot::renderOn (panel, juce::Colour (0xff303030));
        // Copies the top 200 px of this case's rendering into its strip.
        juce::Graphics (column).drawImage (image, 0, 200 * (int) i, 424, 200, 0, 0, 424, 200);

        // A needed spot's row is green; the worked-today row keeps the panel's text colour.
        if (panel.isShown (panel.getNeedLabel()))
        {
            // Green only for a needed spot; the worked-today row does not use neededColour.
            EXPECT_EQ (panel.getNeedLabel().findColour (juce::Label::textColourId) == juce::Colour (ActivatorDetail::neededColour),
                       ! c.today);
        }
    }

    snapshot::save (column, "activator-detail-needs");

    // A contact logged while the panel shows: its next refresh says so.
    hunterLog->clear();
    roster->updateFromSpot (makeSpot ("Q1NEED", SpotProgram::pota, "US-1234", "", "Test Park"));
    auto& panel = show ("Q1NEED");
    EXPECT_EQ (text (panel.getNeedLabel()), "New park for you");
    hunterLog->addContact ("Q1NEED", now, 14'074'000, "FT8", SpotProgram::pota, "US-1234");
    panel.refresh();
    // refresh() re-reads the hunter log, so the contact logged after showing now changes the row.
    EXPECT_EQ (text (panel.getNeedLabel()), "Worked today on 20m DATA");
}
