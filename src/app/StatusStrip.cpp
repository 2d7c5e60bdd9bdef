/*
 * Builds the strip's fields, lamp, instance selector, graph and band summary label, and keeps them
 * current from the RadioStatus and the owner's calls. tick drives the clock and countdown each
 * second. In each mode period it first repaints the graph and asks for the band summary; a few
 * seconds in, it flushes pending decodes into the old column and starts a new one, adding a series
 * when the band has changed. Radio field updates and decode counts arrive through coalesced calls.
 * showRadioField chooses the field's text and setRadioFieldText shrinks it to fit.
 */
#include "app/StatusStrip.h"

#include "app/StatusTexts.h"
#include "radio/Bands.h"
#include "radio/Modes.h"
#include "radio/TimeFunctions.h"
#include "ui/GuiClass.h"

namespace
{
    const juce::Colour statusTextColour       { 0xff90ee90 };
    const juce::Colour linkOnColour           { 0xff32cd32 };
    const juce::Colour linkTransmittingColour { 0xffff0000 };
}

//==============================================================================
StatusStrip::StatusStrip (RadioStatus& radioStatusToRead, const SkarvelLAF& lafToUse)
    : radioStatus (radioStatusToRead), laf (lafToUse)
{
    // The link lamp is lit while WSJT-X is heard from.
    linkIndicator.offColour = juce::Colour (0xff555555);
    linkIndicator.onColour = linkOnColour;
    linkIndicator.value = false;
    // Sharing the online value makes the lamp follow it, and the listener added next refreshes the
    // radio field when it flips.
    linkIndicator.value.referTo (radioStatus.online);
    radioStatus.online.addListener (this);
    addAndMakeVisible (linkIndicator);

    for (auto* field : { &clockField, &radioField, &countdownField })
    {
        field->setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
        field->setColour (juce::TextEditor::textColourId, statusTextColour);
        field->setFont (lafToUse.displayFont);
        // applyFontToAllText restyles text already in the field, while setFont alone covers text
        // set later.
        field->applyFontToAllText (lafToUse.displayFont);
        field->setIndents (4, 0);
        addAndMakeVisible (*field);
    }

    clockField.setJustification (juce::Justification::centredTop);
    radioField.setJustification (juce::Justification::topLeft);
    countdownField.setJustification (juce::Justification::topRight);
    // Until WSJT-X is heard from, the field reads offline.
    radioField.setText (offlineText, false);

    // Shown only while more than one program speaks on the link: which one the program follows.
    instanceSelector.setTooltip ("The program Skarvel follows: the one most recently tuned, or the one chosen here");
    instanceSelector.onChange = [this]
    {
        const auto id = instanceSelector.getSelectedId();
        // Id 1 is the Auto item and ids from 2 are program ids. Auto, or no selection (id 0),
        // gives an empty string.
        const auto picked = id > 1 ? instanceSelector.getItemText (instanceSelector.indexOfItemId (id)) : juce::String();

        juce::Logger::writeToLog (picked.isEmpty() ? juce::String ("Following the most recently active WSJT-X instance")
                                                   : "Following the WSJT-X instance \"" + picked + "\"");

        if (onInstancePicked)
            onInstancePicked (picked);
    };
    // Added hidden: showInstances shows it once more than one program is online.
    addChildComponent (instanceSelector);

    addAndMakeVisible (graph);
    setGuiClass (bandSummary, "bandActivitySummary");
}

StatusStrip::~StatusStrip()
{
    // Stops online from calling back into a strip that is being destroyed.
    radioStatus.online.removeListener (this);
}

//==============================================================================
void StatusStrip::tick (juce::int64 now)
{
    JUCE_ASSERT_MESSAGE_THREAD

    clockField.setText (clockText (now), false);

    const auto status = radioStatus.getLastStatus();
    const auto modeCode = modeCodeFromName (status.mode);
    const auto period = trPeriodMs (modeCode);

    // A mode with no period clears the countdown and leaves the graph untouched.
    if (period <= 0)
    {
        countdownField.setText ({}, false);
        return;
    }

    countdownField.setText (countdownText (now, period), false);
    // Milliseconds into the current period: 16500 ms into a 15000 ms period gives 1500.
    const auto intoPeriod = now % period;

    // With one tick a second, this first-second window is hit once per period. Returning here
    // leaves the column start to a later tick.
    if (intoPeriod < 1000)
    {
        graph.repaint();

        if (onBandSummaryDue)
            onBandSummaryDue();

        return;
    }

    // The new column starts 4 s into a period, or 60 s for WSPR, within a one-second window so
    // that a single tick hits it. 4300 ms in counts; exactly 4000 does not.
    const juce::int64 columnStart = modeCode == ModeCode::wspr ? 60000 : 4000;

    if (intoPeriod > columnStart && intoPeriod < columnStart + 1000)
    {
        // Decodes of the period that ends now still count in the old column.
        graphUpdate.flush();

        const auto hz = (juce::int64) status.dialFrequency;
        const auto band = bandNameForFrequency (hz, false);

        // A series is added only when the band's name differs from the last series' label, so
        // staying on one band keeps adding columns to the same series.
        if (graph.getNumSeries() == 0 || graph.getLastSeriesLabel() != band)
            graph.addSeries (bandColoursForFrequency (hz).first, band);

        if (onGraphReady)
            onGraphReady();

        graph.startColumn (false);
    }
}

void StatusStrip::transmittingChanged()
{
    JUCE_ASSERT_MESSAGE_THREAD

    linkIndicator.onColour = radioStatus.getLastStatus().transmitting ? linkTransmittingColour : linkOnColour;
    // The lamp's value is unchanged, so it must be repainted for the new colour to show.
    linkIndicator.repaint();
}

void StatusStrip::dialFrequencyChanged (juce::int64 previousDialFrequency, bool followsAnother)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The graph starts with the first frequency known, or with another program followed.
    if (previousDialFrequency != 0 && ! followsAnother)
        return;

    // Only an empty graph gets a series here. When a graph is already running, a new band's series
    // is added by tick at the next column start.
    if (graph.getNumSeries() == 0)
        startSeries ((juce::int64) radioStatus.getLastStatus().dialFrequency);

    // onGraphReady fires only once a series exists for the counts to go into.
    if (graph.getNumSeries() > 0 && onGraphReady)
        onGraphReady();

    graph.startColumn (true);
}

void StatusStrip::startSeries (juce::int64 hz)
{
    graph.addSeries (bandColoursForFrequency (hz).first, bandNameForFrequency (hz, false));
}

void StatusStrip::showBandSummary (const std::map<juce::String, int>& countsByBand, const juce::StringArray& programNames)
{
    JUCE_ASSERT_MESSAGE_THREAD

    bandSummary.setText (bandSummaryText (countsByBand, programNames), juce::dontSendNotification);
}

//==============================================================================
void StatusStrip::valueChanged (juce::Value& value)
{
    // Only the online value is acted on; any other source is ignored.
    if (! value.refersToSameSourceAs (radioStatus.online))
        return;

    // Back online, the field shows the radio as last heard at once, even when WSJT-X only sends heartbeats.
    showRadioField();
}

void StatusStrip::showRadioField()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The field never says more than the lamp: while WSJT-X is silent it says so.
    if (! (bool) radioStatus.online.getValue())
    {
        // While WSJT-X is silent, a listen problem takes the place of the offline text.
        setRadioFieldText (problemFieldText.isNotEmpty() ? problemFieldText : juce::String (offlineText));
        return;
    }

    // Before WSJT-X's first Status there is no radio to show yet.
    const auto status = radioStatus.getLastStatus();
    // Either a frequency or a mode is enough; with both unknown the field stays empty.
    const auto known = status.dialFrequency != 0 || status.mode.isNotEmpty();
    setRadioFieldText (known ? radioFieldText ((juce::int64) status.dialFrequency, status.mode) : juce::String());
}

bool StatusStrip::showListenProblem (const juce::String& problem, const juce::String& address, int port, int retryIntervalMs)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (problem == shownProblem)
        return false;

    // Only a change of problem text counts: the same problem with a new address or port shows
    // nothing new.
    shownProblem = problem;
    problemFieldText = problem.isNotEmpty() ? listenProblemText (address, port) : juce::String();
    // The field shows the problem or offline text at once, without waiting for showRadioField.
    setRadioFieldText (problemFieldText.isNotEmpty() ? problemFieldText : juce::String (offlineText));
    // The retry interval is shown in whole seconds, at least 1: 500 ms gives 1 s and 5000 ms gives
    // 5 s.
    radioField.setTooltip (problem.isNotEmpty() ? "Cannot listen for WSJT-X: " + problem + "; trying again every "
                                                    + juce::String (juce::jmax (1, retryIntervalMs / 1000)) + " s"
                                                : juce::String());
    return true;
}

void StatusStrip::showInstances (const juce::String& followedId)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto online = radioStatus.instances.getOnline();
    const auto pinned = radioStatus.instances.getPinnedId();

    // The list is rebuilt on each call without notifications, so onChange fires only for the
    // operator's picks.
    instanceSelector.clear (juce::dontSendNotification);
    instanceSelector.addItem ("Auto: " + followedId, 1);

    for (size_t i = 0; i < online.size(); ++i)
    {
        // Program i gets id i + 2, because id 1 is Auto and a combo box item id must not be 0.
        instanceSelector.addItem (online[i].id, (int) i + 2);

        if (online[i].id == pinned)
            instanceSelector.setSelectedId ((int) i + 2, juce::dontSendNotification);
    }

    // When no pinned program is among those online, Auto is selected.
    if (instanceSelector.getSelectedId() == 0)
        instanceSelector.setSelectedId (1, juce::dontSendNotification);

    const auto show = online.size() > 1;

    // resized runs only when visibility flips, because the layout changes only then.
    if (show != instanceSelector.isVisible())
    {
        instanceSelector.setVisible (show);
        resized();
    }
}

void StatusStrip::setRadioFieldText (const juce::String& text)
{
    // A longer text (the address and port the link cannot listen on) is set narrower to fit the field.
    auto font = laf.displayFont;
    // The room is the field's width less 12 px, never below 1.
    const auto room = (float) juce::jmax (1, radioField.getWidth() - 12);

    // The height is scaled by room over text width: a 20 px font whose text measures 300 px in 213
    // px of room becomes 14.2 px. Before the field has a width, nothing is shrunk.
    if (radioField.getWidth() > 0 && font.getStringWidthFloat (text) > room)
        font.setHeight (font.getHeight() * room / font.getStringWidthFloat (text));

    // Each call starts from the full display font, so a short text set after a long one is full
    // size again.
    radioField.setFont (font);
    radioField.setText (text, false);
}

void StatusStrip::flushDecodes()
{
    // Without takeDecodes, or with nothing counted, the graph is left as it is.
    if (const auto n = takeDecodes ? takeDecodes() : 0; n > 0)
        graph.incrementLast (n);
}

//==============================================================================
void StatusStrip::resized()
{
    auto area = getLocalBounds();

    // Two 45 px rows, with the clock in the first, trimmed 5 px at top and bottom.
    auto row1 = area.removeFromTop (45);
    clockField.setBounds (row1.withTrimmedTop (5).withTrimmedBottom (5));

    auto row2 = area.removeFromTop (45).withTrimmedTop (5).withTrimmedBottom (5);
    linkIndicator.setBounds (row2.removeFromLeft (21));
    row2.removeFromLeft (10);
    // On the second row, from the left: the lamp, a 10 px gap, the radio field, then the selector
    // when shown. The countdown takes 55 px at the right, and the graph gets what is left, 10 px
    // in from each side.
    radioField.setBounds (row2.removeFromLeft (225));
    countdownField.setBounds (row2.removeFromRight (55));

    if (instanceSelector.isVisible())
        instanceSelector.setBounds (row2.removeFromLeft (190).withTrimmedLeft (10));

    graph.setBounds (row2.reduced (10, 0));
}
