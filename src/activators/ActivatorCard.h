#pragma once

#include "activators/ActivatorRecord.h"
#include "activators/ActivatorRoster.h"
#include "logs/HunterLog.h"
#include "ui/CharIconLabel.h"
#include "wsjtx/RadioStatus.h"
#include "wsjtx/WSJTXLinkSlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** One spotted activator in the card stack: "callsign @ reference", band, mode and age of the spot,
    a badge when the operator needs the spot ("NEW", "NEW BAND", "NEW MODE"), and marks for worked
    today, heard recently and QRT.

    Owned by the ActivatorCardStack, which creates all cards anew at every rebuild; message thread only.
    The card keeps only its callsign and copies its record out of the roster (under the roster's lock)
    whenever it refreshes: every 30 s and whenever the roster announces a change of this callsign.
    A card is drawn as selected when WSJT-X's DX call was its callsign when it was made; clicking asks
    WSJT-X to select it (or, on the selected card, to clear the DX call and grid).
*/
class ActivatorCard final : public juce::Button,
                            private juce::Timer,
                            private juce::ActionListener
{
public:
    /** A card for the record (a copy taken from the roster) as it stands at now (ms since 1970 UTC); it is
        shown as selected when WSJT-X's current DX call is exactly its callsign. Its own refreshes later
        read the system clock. */
    ActivatorCard (const ActivatorRecord& record, juce::int64 now);
    ~ActivatorCard() override;

    //==============================================================================
    /** What the card's order in the stack depends on, read from its record at the last refresh. */
    struct SortFacts
    {
        juce::int64 spotTime = -1;  /**< ms since 1970 UTC; -1 without a time */
        juce::String spotBand;      /**< band of the spot frequency in the narrow table; empty when none */
        juce::String spotMode;
        int program = 0;
        bool qrt = false;
        bool worked = false;        /**< the hunter's log says: worked today */
        bool heard = false;
        Need need = Need::none;     /**< what the hunter's log makes of the spot */
    };

    const juce::String& getCallsign() const noexcept   { return callsign; }
    const SortFacts& getSortFacts() const noexcept     { return facts; }

    /** Copies the record out of the roster again and shows it; without a record only lays out again. */
    void refresh();

    //==============================================================================
    const juce::Label& getTitleLabel() const noexcept   { return titleLabel; }
    const juce::Label& getDetailLabel() const noexcept  { return detailLabel; }
    const juce::Label& getQrtLabel() const noexcept     { return qrtLabel; }
    const juce::Component& getHeardIcon() const noexcept  { return heardIcon; }
    const juce::Component& getWorkedIcon() const noexcept { return workedIcon; }
    const juce::Component& getNeedBadge() const noexcept;
    /** The badge's text ("NEW", "NEW BAND", "NEW MODE"); empty while the badge is hidden. */
    juce::String getNeedBadgeText() const;

    static constexpr int refreshIntervalMs = 30000;
    static constexpr int iconSize = 14;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void paintButton (juce::Graphics&, bool, bool) override {}
    void clicked() override;

private:
    void show (const ActivatorRecord& record, juce::int64 now);
    void timerCallback() override;
    void actionListenerCallback (const juce::String& message) override;

    const juce::String callsign;
    juce::SharedResourcePointer<WSJTXLinkSlot> linkSlot;
    juce::SharedResourcePointer<RadioStatus> radioStatus;
    juce::SharedResourcePointer<HunterLog> hunterLog;
    juce::SharedResourcePointer<ActivatorRoster> roster;

    juce::Label titleLabel, detailLabel, qrtLabel;
    CharIconLabel workedIcon;
    juce::DrawablePath heardIcon;
    class NeedBadge;
    std::unique_ptr<NeedBadge> needBadge;
    SortFacts facts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivatorCard)
};
