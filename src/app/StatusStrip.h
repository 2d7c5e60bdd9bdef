#pragma once

#include "app/CoalescedCall.h"
#include "ui/LedVector.h"
#include "ui/ScrollingGraph.h"
#include "ui/SkarvelLAF.h"
#include "ui/StatusField.h"
#include "wsjtx/RadioStatus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>

//==============================================================================
/** The top of the main window and its band summary: the UTC clock, the WSJT-X lamp (red while
    transmitting), the radio field ("WSJT-X OFFLINE" while WSJT-X is silent), the decode graph with one
    column per period, the period countdown, and the band summary line (a label that the main
    component places at the bottom of the window).

    Owned by the main component, which ticks it every second and tells it what changed. Message thread
    only; what it reads of the radio it reads from the RadioStatus it is given.
*/
class StatusStrip final : public juce::Component,
                          private juce::Value::Listener
{
public:
    StatusStrip (RadioStatus& radioStatus, const SkarvelLAF& laf);
    ~StatusStrip() override;

    //==============================================================================
    /** Takes the decodes counted since the last call (for the graph's current column). */
    std::function<int()> takeDecodes;

    /** Called once the graph has a series in which decodes can be counted. */
    std::function<void()> onGraphReady;

    //==============================================================================
    /** The one-second tick: clock, countdown, and the graph's new column at the period's start. */
    void tick (juce::int64 nowMs);

    /** Shows the radio's latest frequency and mode (coalesced; any thread). */
    void radioChanged()                          { radioFieldUpdate.trigger(); }

    /** Adds the counted decodes to the graph (coalesced; any thread). */
    void decodesCounted()                        { graphUpdate.trigger(); }

    /** The lamp's colour follows WSJT-X's transmitting flag. */
    void transmittingChanged();

    /** The dial frequency changed: the first known frequency (or another program followed) starts a column. */
    void dialFrequencyChanged (juce::int64 previousDialFrequency, bool followsAnother);

    /** Shows the band summary from the spot counts per band of the active programs. */
    void showBandSummary (const std::map<juce::String, int>& countsByBand, const juce::StringArray& programNames);

    /** Shows why the link cannot listen on address and port ("NO UDP 224.0.0.1:2237", with the problem and
        the retry interval as its tooltip) in place of "WSJT-X OFFLINE" while WSJT-X is silent; an empty
        problem shows "WSJT-X OFFLINE" again. Returns false, and shows nothing new, when the problem is the
        one shown already. */
    bool showListenProblem (const juce::String& problem, const juce::String& address, int port, int retryIntervalMs);

    /** Lists the programs online on the link in the instance selector, "Auto: " and the followed one first,
        the pinned one selected; the selector shows only while more than one program speaks. */
    void showInstances (const juce::String& followedId);

    /** Called when the operator picks a program in the instance selector (a log line says which): its
        id, or empty for "Auto". */
    std::function<void (const juce::String& instanceId)> onInstancePicked;

    /** Asks for the band summary to be recomputed (coalesced; any thread). */
    std::function<void()> onBandSummaryDue;

    //==============================================================================
    StatusField& getClockField() noexcept          { return clockField; }
    StatusField& getRadioField() noexcept          { return radioField; }
    StatusField& getCountdownField() noexcept      { return countdownField; }
    ScrollingGraph<int>& getGraph() noexcept            { return graph; }
    LedVector& getLinkIndicator() noexcept              { return linkIndicator; }
    juce::Label& getBandSummary() noexcept              { return bandSummary; }
    /** Which program on the link is followed: shown beside the radio field by the owner when several speak. */
    juce::ComboBox& getInstanceSelector() noexcept      { return instanceSelector; }

    static constexpr const char* offlineText = "WSJT-X OFFLINE";

    //==============================================================================
    void resized() override;

private:
    void valueChanged (juce::Value&) override;
    void showRadioField();
    void setRadioFieldText (const juce::String& text);
    void flushDecodes();
    void startSeries (juce::int64 dialFrequencyHz);

    RadioStatus& radioStatus;

    LedVector linkIndicator;
    const SkarvelLAF& laf;
    StatusField clockField, radioField, countdownField;
    juce::ComboBox instanceSelector;
    juce::String problemFieldText, shownProblem;
    ScrollingGraph<int> graph { 1280, 2 };
    juce::Label bandSummary;

    CoalescedCall radioFieldUpdate { [this] { showRadioField(); } };
    CoalescedCall graphUpdate { [this] { flushDecodes(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusStrip)
};
