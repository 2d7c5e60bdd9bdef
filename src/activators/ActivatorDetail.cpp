/*
 * Builds and keeps current the panel for one activator. The constructor registers for history
 * change broadcasts, roster action messages (each names a callsign) and settings changes, fills
 * the panel once and starts a 30 s refresh timer. Each notification goes through scheduleUpdate,
 * which starts a short gather timer so that a burst makes one pass. That pass reads the messages
 * once, rewrites the history editor only when its count or newest message differs from what it
 * shows, and then recomputes the rows. Row texts are first built into a Texts value from a copy of
 * the roster record, then applied, with rows added to or removed from the panel so that resized
 * lays out only those shown.
 */
#include "activators/ActivatorDetail.h"

#include "radio/Bands.h"
#include "radio/Location.h"
#include "radio/Modes.h"
#include "spots/SpotTexts.h"
#include "radio/TimeFunctions.h"
#include "settings/SettingsIds.h"
#include "spots/SpotRecord.h"
#include "ui/GuiClass.h"
#include "ui/IconTypeface.h"
#include "radio/Callsigns.h"
#include "wsjtx/DecodedTextParser.h"

namespace
{
    // Heights in px of a detail row and of the header, and the widest a button beside a row gets
    // (it shrinks to the panel width when the panel is narrower).
    constexpr int rowHeight = 26;
    constexpr int headerHeight = 50;
    constexpr int replyButtonWidth = 100;

    /** A setting that holds a usable number: present and not blank. */
    bool hasNumber (const juce::var& value)
    {
        // A blank or whitespace-only setting counts as unset, so a cleared latitude or longitude
        // gives no distance at all rather than a number parsed from nothing.
        return ! value.isVoid() && value.toString().trim().isNotEmpty();
    }

    /** Whole minutes from then to now, never negative. */
    int minutesSince (juce::int64 then, juce::int64 now)
    {
        // Integer division truncates: 119999 ms gives 1 minute. A time after now gives 0 rather
        // than a negative count.
        return (int) juce::jmax<juce::int64> (0, (now - then) / 60000);
    }

    /** ", Tx odd" or ", Tx even": which of the mode's alternating slots the transmission started in;
        empty for a mode without fixed slots. */
    juce::String periodText (const DecodedMessage& message)
    {
        const auto period = trPeriodMs (message.modeCode);

        // Without a positive period, or with a negative decode time, there is no slot to name.
        if (period <= 0 || message.decodeTime < 0)
            return {};

        // Slots are counted from decode time zero. With a 15000 period, 45000 falls in slot 3
        // (odd) and 30000 in slot 2 (even).
        return (message.decodeTime / period) % 2 != 0 ? ", Tx odd" : ", Tx even";
    }

    /** The distance and compass point from the operator to the spot, or "GRID " and its square, or
        nothing when the spot has neither. */
    juce::String positionText (const juce::ValueTree& spot, const juce::ValueTree& settings)
    {
        const auto userLat = settings[SettingsIds::userLat], userLon = settings[SettingsIds::userLon];

        // A distance needs both the spot's coordinates and the operator's; otherwise the text
        // falls back to the grid.
        if (spot.hasProperty (SpotIds::latitude) && spot.hasProperty (SpotIds::longitude)
             && hasNumber (userLat) && hasNumber (userLon))
        {
            // Any non-zero measurementSystem selects metric; an unset value casts to 0 and so
            // gives the other units.
            const auto metric = (int) settings[SettingsIds::measurementSystem] != 0;
            const auto path = distanceAndBearing ({ userLat.toString().getDoubleValue(), userLon.toString().getDoubleValue() },
                                                  { (double) spot[SpotIds::latitude], (double) spot[SpotIds::longitude] },
                                                  metric);

            // The distance is truncated to whole units, e.g. 1234.9 shows as "1234", followed by
            // the unit label and the compass point.
            return juce::String ((juce::int64) path.distance) + " " + distanceUnitLabel (metric) + " " + path.compass;
        }

        // Without a position or a grid there is nothing to show.
        const auto grid = spot[SpotIds::gridSquare].toString().substring (0, 4);
        // The substring above keeps at most four characters, so a six-character locator shows only
        // its square; an absent gridSquare gives empty text.
        return grid.isNotEmpty() ? "GRID " + grid : juce::String();
    }

    /** "Last Spotted: 14.062 MHz (20m) CW at 12:34 UTC"; parts the spot lacks are left out. */
    juce::String lastSpottedText (const juce::ValueTree& spot)
    {
        // A spot without a time leaves this part empty.
        const auto time = spot.hasProperty (SpotIds::time)
                              ? "at " + formatUtc ((juce::int64) spot[SpotIds::time], "%H:%M") + " UTC"
                              : juce::String();

        return joinNonEmpty ({ "Last Spotted:", spotFrequencyText (spot), spot[SpotIds::mode].toString(), time }, " ");
    }

    /** The location name, or "Peak " and it when it is only digits, as some summits are named; empty
        when the spot names no location. */
    juce::String locationNameText (const juce::ValueTree& spot)
    {
        const auto name = spot[SpotIds::locationName].toString().trim();
        // "1234" becomes "Peak 1234" while other names stay as they are. The emptiness check comes
        // first, so an empty name stays empty instead of turning into "Peak ".
        return name.isNotEmpty() && name.containsOnly ("0123456789") ? "Peak " + name : name;
    }
}

//==============================================================================
struct ActivatorDetail::Texts
{
    // Set only when the roster record carries a valid spot. apply shows the spot-only rows, and
    // changes their texts, only when this is true.
    bool hasSpot = false;
    bool inPark = false;              // a POTA spot: the activator can be re-spotted
    juce::String reference;           // with a spot: code and extra; without: "No spot data available"
    juce::String programName, locationUrl, locationName;
    bool showPosition = false;
    juce::String position, need, lastSpotted, comment, lastHeard;
    // Chooses the need row's colour in apply.
    bool needed = false;
    // Shows both the last-CQ row and the "REPLY CQ" button.
    bool showLastCQ = false;
    juce::String lastCQ;
};

//==============================================================================
ActivatorDetail::ActivatorDetail (const juce::String& callsignToShow, const juce::ValueTree& settingsTree, const Model& model)
    : callsign (callsignToShow), settings (settingsTree),
      roster (model.roster), history (model.history), radioStatus (model.radioStatus), hunterLog (model.hunterLog),
      clock (model.clock ? model.clock : systemClock())
{
    JUCE_ASSERT_MESSAGE_THREAD

    history.addChangeListener (this);
    // Each of these three registrations is undone in the destructor.
    roster.addActionListener (this);
    settings.addListener (this);

    setGuiClass (*this, "activatorDetail");

    setGuiClass (header, "bigHeader");
    header.getLabel().setText (callsign, juce::dontSendNotification);
    header.addButton (IconTypeface::copy, [this] { copyToClipboard (callsign); }, "Copy callsign to clipboard");
    header.addButton (IconTypeface::link, [this] { openLink (makeQrzUrl (callsign)); }, "Open QRZ page");
    header.addButton (IconTypeface::mapMarker, [this] { openLink (makePskReporterUrl (callsign, settings, 15, false)); },
                      "Show on PSKReporter");
    addAndMakeVisible (header);

    addAndMakeVisible (referenceRow);
    addAndMakeVisible (lastHeardLabel);

    replyButton.setButtonText ("REPLY CQ");
    replyButton.onClick = [this] { replyToLastCQ(); };

    // Both action buttons share the highlight fill with black text.
    for (auto* button : { &replyButton, &respotButton })
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (highlightColour));
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    }

    respotButton.setButtonText ("RE-SPOT");
    respotButton.setTooltip ("Spot this activator on POTA (P)");
    respotButton.onClick = [this]
    {
        // onRespot may be left unset by the owner, so the click does nothing then.
        if (onRespot != nullptr)
            onRespot();
    };

    messageHistory.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    messageHistory.setColour (juce::TextEditor::textColourId, juce::Colour (historyTextColour));
    messageHistory.setFont (laf->messageFont.withHeight (18.0f));
    messageHistory.setReadOnly (true);
    messageHistory.setMultiLine (true, true);
    messageHistory.setCaretVisible (false);
    addAndMakeVisible (messageHistory);

    // The messages are fetched once and used for both the rows and the history, so the two agree
    // on the first fill. The periodic timer starts only after that.
    const auto messages = history.messagesFrom (callsign);
    refreshFrom (messages);
    showMessages (messages);
    startTimer (refreshTimer, refreshIntervalMs);
}

ActivatorDetail::~ActivatorDetail()
{
    JUCE_ASSERT_MESSAGE_THREAD

    history.removeChangeListener (this);
    roster.removeActionListener (this);
    settings.removeListener (this);

    // Both timers are stopped, including a gather that may be pending, so no update arrives after
    // the listeners are removed.
    stopTimer (refreshTimer);
    stopTimer (gatherTimer);
}

//==============================================================================
void ActivatorDetail::refresh()
{
    // Reads the history again but leaves the message editor as it is.
    refreshFrom (history.messagesFrom (callsign));
}

void ActivatorDetail::updateMessageHistoryDisplay()
{
    showMessages (history.messagesFrom (callsign));
}

void ActivatorDetail::refreshFrom (const std::vector<DecodedMessage>& messages)
{
    // With no roster record there are no texts, and every row keeps what it showed. Otherwise
    // apply may have added or removed rows, so the layout is redone.
    if (const auto texts = computeTexts (messages))
    {
        apply (*texts);
        resized();
    }
}

std::optional<ActivatorDetail::Texts> ActivatorDetail::computeTexts (const std::vector<DecodedMessage>& messages) const
{
    // The record is a copy, so no lock of the roster is held while the texts are built.
    const auto record = roster.lookUp (callsign);

    if (! record.has_value())
        return std::nullopt;

    // The time is taken once, so every age in this pass is measured against the same instant.
    const auto now = clock();
    Texts texts;
    const auto& spot = record->spot;

    if (spot.isValid())
    {
        texts.hasSpot = true;
        // Only a POTA spot gets the "RE-SPOT" button.
        texts.inPark = (int) spot[SpotIds::program] == SpotProgram::pota;
        const auto extra = spotExtraText (spot);
        // A code "A-0001" with extra "X" gives "A-0001 (X)"; with no extra it gives just the code.
        texts.reference = joinNonEmpty ({ spot[SpotIds::locationCode].toString(),
                                          extra.isNotEmpty() ? "(" + extra + ")" : juce::String() }, " ");
        texts.programName = programName ((int) spot[SpotIds::program]);
        texts.locationUrl = makeLocationUrl (spot);
        texts.locationName = locationNameText (spot);
        texts.position = positionText (spot, settings);
        texts.showPosition = texts.position.isNotEmpty();
        texts.lastSpotted = lastSpottedText (spot);

        const auto verdict = hunterLog.assess (HunterLog::Query::fromSpot (spot), now);
        texts.need = HunterLog::reasonText (verdict);
        texts.needed = isNeeded (verdict.need);

        // A blank or whitespace-only comment leaves texts.comment empty, which hides the comment
        // row in apply.
        if (const auto comment = spot[SpotIds::comments].toString().trim(); comment.isNotEmpty())
            texts.comment = juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9c")) + comment
                          + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9d"));
    }
    else
    {
        texts.reference = "No spot data available";

        // Without a spot, the grid WSJT-X reports for its DX call is the only position there is.
        if (const auto dxGrid = radioStatus.getLastStatus().dxGrid; dxGrid.isNotEmpty())
        {
            texts.showPosition = true;
            texts.position = "GRID " + dxGrid;
        }
    }

    // A lastHeard of 0 or below is read as never heard.
    if (record->lastHeard < 1)
    {
        texts.lastHeard = "Not Heard";
    }
    else
    {
        // A lastHeard 600000 ms before now gives minutesSince 10.
        texts.lastHeard = "Last Heard: " + durationPhrase (minutesSince (record->lastHeard, now)) + " ago";

        if (! messages.empty())
        {
            // The newest message is the last in the vector, and its decode time gives the transmit
            // slot.
            texts.lastHeard << periodText (messages.back());

            // With several programs on the link, which of them heard it.
            if (radioStatus.instances.getNumOnline() > 1 && messages.back().instance.isNotEmpty())
                texts.lastHeard << " (" << messages.back().instance << ")";
        }
    }

    // A CQ from before WSJT-X last cleared its windows is no longer there to be answered.
    const auto startTime = history.getStartTime();
    // The search runs from the newest message backwards, so it finds the most recent CQ received
    // after the start time.
    const auto lastCQ = std::find_if (messages.rbegin(), messages.rend(), [startTime] (const DecodedMessage& m)
    {
        return m.isCQ && m.receivedTime > startTime;
    });

    // Both the record's stored CQ (what onReply sends) and a CQ still in the history are required;
    // otherwise the row and the reply button are hidden. The age comes from the history message's
    // decode time.
    if (record->lastCQ.message.isNotEmpty() && lastCQ != messages.rend())
    {
        texts.showLastCQ = true;
        texts.lastCQ = "Last CQ: " + durationPhrase (minutesSince (lastCQ->decodeTime, now)) + " ago";
    }

    return texts;
}

void ActivatorDetail::apply (const Texts& texts)
{
    referenceRow.getLabel().setText (texts.reference, juce::dontSendNotification);

    // Without a spot the spot-only labels keep their old texts, but the showRow calls below hide
    // them.
    if (texts.hasSpot)
    {
        // The buttons are made again only when what they copy or open changes: one under the mouse
        // stays the same button through the refreshes that every decode brings.
        const RowButtons reference { joinNonEmpty ({ texts.programName, texts.reference }, " "), texts.locationUrl,
                                     joinNonEmpty ({ "Open", texts.programName, "page" }, " ") };

        // referenceButtons is empty on the first pass, so the comparison fails and the buttons are
        // made then.
        if (! (reference == referenceButtons))
        {
            referenceButtons = reference;
            referenceRow.clearButtons();
            // The lambda captures a copy of reference, so the button keeps copying its own text
            // even after referenceButtons changes.
            referenceRow.addButton (IconTypeface::copy, [this, reference] { copyToClipboard (reference.copyText); },
                                    "Copy reference to clipboard");

            if (reference.url.isNotEmpty())
                referenceRow.addButton (IconTypeface::link, [this, reference] { openLink (reference.url); },
                                        reference.linkTooltip);
        }

        const RowButtons name { texts.locationName, {}, {} };
        locationNameRow.getLabel().setText (name.copyText, juce::dontSendNotification);

        if (! (name == locationNameButtons))
        {
            locationNameButtons = name;
            locationNameRow.clearButtons();
            locationNameRow.addButton (IconTypeface::copy, [this, name] { copyToClipboard (name.copyText); },
                                       "Copy location name to clipboard");
        }

        lastSpottedLabel.setText (texts.lastSpotted, juce::dontSendNotification);
    }

    // Lays out the reference row's buttons again after they may have been replaced.
    referenceRow.resized();
    showRow (locationNameRow, texts.hasSpot && texts.locationName.isNotEmpty());
    showRow (lastSpottedLabel, texts.hasSpot);
    showRow (respotButton, texts.inPark);

    needLabel.setText (texts.need, juce::dontSendNotification);

    // Removing the colour returns the label to the look-and-feel's default text colour.
    if (texts.needed)
        needLabel.setColour (juce::Label::textColourId, juce::Colour (neededColour));
    else
        needLabel.removeColour (juce::Label::textColourId);

    showRow (needLabel, texts.hasSpot && texts.need.isNotEmpty());

    positionLabel.setText (texts.position, juce::dontSendNotification);
    showRow (positionLabel, texts.showPosition);

    commentLabel.setText (texts.comment, juce::dontSendNotification);
    showRow (commentLabel, texts.comment.isNotEmpty());

    // The last-heard label is added in the constructor and never removed, so it always shows.
    lastHeardLabel.setText (texts.lastHeard, juce::dontSendNotification);

    lastCQLabel.setText (texts.lastCQ, juce::dontSendNotification);
    showRow (lastCQLabel, texts.showLastCQ);
    showRow (replyButton, texts.showLastCQ);
}

void ActivatorDetail::showRow (juce::Component& row, bool shouldShow)
{
    // A row is shown by being a child of the panel rather than by its visibility, which is what
    // isShown and resized test.
    if (shouldShow && ! isShown (row))
        addAndMakeVisible (row);
    else if (! shouldShow && isShown (row))
        removeChildComponent (&row);
}

//==============================================================================
void ActivatorDetail::showMessages (const std::vector<DecodedMessage>& messages)
{
    // Normalised here so that it matches the message's receiver field.
    const auto myCall = normalisedCallsign (settings[SettingsIds::userCallsign].toString());

    messageHistory.clear();
    // After the clear, every insertion appends in order from the start.
    messageHistory.setCaretPosition (0);

    // Consecutive lines of one colour go in as one insertion: inserting is the costly part.
    juce::String run;
    juce::Colour runColour (historyTextColour);

    // The editor's text colour is set before each insertion, so each run goes in with its own
    // colour.
    const auto flush = [&]
    {
        messageHistory.setColour (juce::TextEditor::textColourId, runColour);
        messageHistory.insertTextAtCaret (run);
        run.clear();
    };

    const auto append = [&] (const juce::String& text, juce::Colour colour)
    {
        // Three plain lines followed by one line to the operator go in as two insertions: the
        // three plain lines are flushed when the highlighted line arrives.
        if (colour != runColour && run.isNotEmpty())
            flush();

        runColour = colour;
        run << text;
    };

    juce::String lastHeading;
    const auto nameInstances = radioStatus.instances.getNumOnline() > 1;

    for (const auto& message : messages)
    {
        // A heading is written whenever band or mode differs from the previous message's, so a
        // pair that returns after another pair gets its heading again.
        const auto heading = bandNameForFrequency (message.dialFrequency, false) + " " + modeNameFromCode (message.modeCode);

        if (heading != lastHeading)
        {
            append ("-- " + heading + " --\n", juce::Colour (historyTextColour));
            lastHeading = heading;
        }

        // A blank operator callsign highlights nothing.
        const auto toMe = myCall.isNotEmpty() && message.receiver == myCall;
        append (formatHistoryLine (message, nameInstances) + "\n", juce::Colour (toMe ? highlightColour : historyTextColour));
    }

    if (run.isNotEmpty())
        flush();

    // Restores the default colour that the last flush changed.
    messageHistory.setColour (juce::TextEditor::textColourId, juce::Colour (historyTextColour));

    // Records what the editor now shows, for timerCallback to compare against.
    shownMessages = {};
    shownMessages.count = messages.size();

    if (! messages.empty())
    {
        shownMessages.newestReceived = messages.back().receivedTime;
        shownMessages.newestText = messages.back().text;
    }
}

//==============================================================================
void ActivatorDetail::replyToLastCQ()
{
    // Works from a fresh copy of the record. Nothing is sent without a record or without onReply.
    const auto record = roster.lookUp (callsign);

    if (record.has_value() && onReply)
        onReply (record->lastCQ);
}

//==============================================================================
void ActivatorDetail::scheduleUpdate (bool messagesToo)
{
    // The flag stays set until the gather fires, so a roster-only notice that follows a history
    // change still rewrites the messages.
    messagesPending = messagesPending || messagesToo;

    // A running gather is not restarted: the first notice fixes the update gatherMs (100 ms)
    // later, so a steady stream cannot postpone it.
    if (! isTimerRunning (gatherTimer))
        startTimer (gatherTimer, gatherMs);
}

void ActivatorDetail::timerCallback (int timerId)
{
    // The periodic timer refreshes only the rows, never the history.
    if (timerId == refreshTimer)
    {
        refresh();
        return;
    }

    // Stopping here makes the gather timer fire once per scheduleUpdate.
    stopTimer (gatherTimer);
    const auto messages = history.messagesFrom (callsign);

    if (messagesPending)
    {
        messagesPending = false;

        ShownMessages now;
        now.count = messages.size();

        if (! messages.empty())
        {
            now.newestReceived = messages.back().receivedTime;
            now.newestText = messages.back().text;
        }

        // A rewrite clears the editor and rebuilds every line, so it is skipped when the same
        // messages are already shown.
        if (! (now == shownMessages))
            showMessages (messages);
    }

    refreshFrom (messages);
}

void ActivatorDetail::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Any history change may bring new messages from this activator.
    scheduleUpdate (true);
}

void ActivatorDetail::actionListenerCallback (const juce::String& message)
{
    // The roster names the changed callsign; changes to other activators are ignored, and the
    // history is not rewritten.
    if (message == callsign)
        scheduleUpdate (false);
}

void ActivatorDetail::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // Only these properties feed the position text; any other setting change is ignored.
    if (property == SettingsIds::measurementSystem || property == SettingsIds::userLat || property == SettingsIds::userLon)
        scheduleUpdate (false);
}

//==============================================================================
void ActivatorDetail::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff555555));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void ActivatorDetail::resized()
{
    // Leaves an 8 px inset inside the rounded background.
    auto area = getLocalBounds().reduced (8);
    const auto width = area.getWidth();

    // Heights are clamped to what remains, so on a short panel the later rows get zero height
    // rather than a negative one.
    const auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };
    const auto place = [&take] (juce::Component& row, int height) { row.setBounds (take (height)); };

    place (header, headerHeight);
    place (referenceRow, rowHeight);

    // A row the panel has nothing for takes no room.
    const auto placeIfShown = [this, &place] (juce::Component& row)
    {
        if (isShown (row))
            place (row, rowHeight);
    };

    placeIfShown (locationNameRow);
    placeIfShown (positionLabel);

    // The need row shows only with a spot, as the last-spotted row does, so both are placed inside
    // this branch.
    if (isShown (lastSpottedLabel))
    {
        // Why the spot is needed fills the gap before the last spot.
        if (isShown (needLabel))
            place (needLabel, rowHeight);
        else
            take (rowHeight);

        place (lastSpottedLabel, rowHeight);
    }

    placeIfShown (commentLabel);

    // An empty row separates the spot details from the heard rows.
    take (rowHeight);
    auto heardRow = take (rowHeight);

    // Re-spotting is what a hunter does once the activator was heard (and worked): beside that row.
    if (isShown (respotButton))
        respotButton.setBounds (heardRow.removeFromRight (juce::jmin (width, replyButtonWidth)));

    // The label takes what the respot button leaves of the row.
    lastHeardLabel.setBounds (heardRow);

    // apply shows or hides these two together.
    if (isShown (lastCQLabel) && isShown (replyButton))
    {
        auto row = take (rowHeight);
        replyButton.setBounds (row.removeFromRight (juce::jmin (width, replyButtonWidth)));
        lastCQLabel.setBounds (row);
    }

    // The history editor gets all the remaining height after a 6 px gap, which may be none.
    take (6);
    messageHistory.setBounds (area);
}
