#pragma once

#include "activators/ActivatorRecord.h"
#include "activators/SortFacts.h"
#include "ui/CharIconLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** One spotted activator in the card stack: "callsign @ reference", band, mode and age of the spot,
    a badge when the operator needs the spot ("NEW", "NEW BAND", "NEW MODE"), and marks for worked
    today, heard recently and QRT; orange when it is WSJT-X's DX call.

    Owned by the ActivatorCardStack, which keeps the card while its activator stays among the cards and
    tells it what to show. Message thread only. A pure view: it reads nothing itself, and a click goes
    out through the button's onClick, which the stack wires.
*/
class ActivatorCard final : public juce::Button
{
public:
    explicit ActivatorCard (const juce::String& callsign);
    ~ActivatorCard() override;

    //==============================================================================
    /** Shows the record (a copy taken from the roster) with its facts at now; selected: WSJT-X's DX
        call is this card's callsign. */
    void show (const ActivatorRecord& record, const SortFacts& facts, bool selected, juce::int64 now);

    const juce::String& getCallsign() const noexcept   { return callsign; }
    const SortFacts& getSortFacts() const noexcept     { return facts; }

    //==============================================================================
    const juce::Label& getTitleLabel() const noexcept   { return titleLabel; }
    const juce::Label& getDetailLabel() const noexcept  { return detailLabel; }
    const juce::Label& getQrtLabel() const noexcept     { return qrtLabel; }
    const juce::Component& getHeardIcon() const noexcept  { return heardIcon; }
    const juce::Component& getWorkedIcon() const noexcept { return workedIcon; }
    const juce::Component& getNeedBadge() const noexcept;
    /** The badge's text ("NEW", "NEW BAND", "NEW MODE"); empty while the badge is hidden. */
    juce::String getNeedBadgeText() const;

    static constexpr int iconSize = 14;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void paintButton (juce::Graphics&, bool, bool) override {}

private:
    void showSelected (bool selected);

    const juce::String callsign;

    juce::Label titleLabel, detailLabel, qrtLabel;
    CharIconLabel workedIcon;
    juce::DrawablePath heardIcon;
    class NeedBadge;
    std::unique_ptr<NeedBadge> needBadge;
    SortFacts facts;
    bool everShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivatorCard)
};
