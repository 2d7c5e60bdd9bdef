#pragma once

#include "radio/Clock.h"

#include "activators/ActivatorCard.h"
#include "activators/ActivatorRoster.h"
#include "activators/CardFilter.h"
#include "logs/HunterLog.h"
#include "wsjtx/WSJTXStatus.h"

#include <functional>
#include <unordered_map>
#include <vector>

//==============================================================================
/** The column of activator cards: one card per spotted activator that passes the filter, in card order
    (see ActivatorCardComparators.h), each 70 px card in an 82 px slot.

    Owned by CardList, which shows it in a vertically scrolling viewport and rebuilds it from
    a copy of the roster's records whenever spots, the roster, the radio status, the filter or the
    settings change. A rebuild reconciles: the card of an activator still shown is kept and refreshed,
    cards are made only for new activators and dropped for those that left, then put in order. Between
    rebuilds the stack refreshes a card when the roster announces its callsign, and every card every
    30 s. Message thread only. A click on a card goes out through onSelect.
*/
class ActivatorCardStack final : public juce::Component,
                                 private juce::Timer,
                                 private juce::ActionListener
{
public:
    /** Gives the current time in ms since 1970 UTC. */

    /** settings: the settings tree, read at each rebuild ("hideQRT", "maxSpotAge", "neededFirst"); roster
        and hunterLog: where the cards' records and their needs and worked marks come from. */
    ActivatorCardStack (const juce::ValueTree& settings, ActivatorRoster& roster, const HunterLog& hunterLog, Clock clock);
    ~ActivatorCardStack() override;

    /** Shows a card for each record that passes the filter, in card order for the radio's status. The
        records are a copy taken under the roster's lock (ActivatorRoster::copyRecords()), so that no
        lock of the model is held while the cards change. The stack's height becomes cards x cardHeight. */
    void rebuild (const std::vector<ActivatorRecord>& records, const CardFilter& filter, const WSJTXStatus& radio);

    /** The index of the selected card (the one for WSJT-X's DX call), or -1 when none is. */
    int getSelectedIndex() const;

    /** Asks WSJT-X to select the card below (direction 1) or above (any other direction) the selected
        one. Nothing is sent without a selection, at either end, or when that activator left the roster. */
    void selectAdjacent (int direction);

    /** Shows every card's record again as the roster now has it (the 30 s timer does this); a card
        whose activator left the roster keeps what it shows until the next rebuild. */
    void refreshCards();

    /** Where a selection goes: WSJT-X's new DX call and grid (one blank each to clear them). */
    std::function<void (const juce::String& dxCall, const juce::String& dxGrid)> onSelect;

    int getNumCards() const noexcept                     { return (int) cards.size(); }
    ActivatorCard* getCard (int index) const noexcept    { return juce::isPositiveAndBelow (index, cards.size()) ? cards[(size_t) index].get() : nullptr; }

    /** How many cards were ever made (a kept card is not made again). */
    int getNumCardsMade() const noexcept                 { return numCardsMade; }

    /** The height of one card's slot; the card itself is 12 px shorter, with 6 px above and below. */
    static constexpr int cardHeight = 82;
    static constexpr int cardMargin = 6;

    /** The age limit when "maxSpotAge" is not set, in minutes. */
    static constexpr int defaultMaxSpotAge = 30;

    static constexpr int refreshIntervalMs = 30000;

    //==============================================================================
    void resized() override;

private:
    void layOutCards();
    void refreshCard (ActivatorCard& card);
    void cardClicked (const ActivatorCard& card);
    void select (const juce::String& callsign);
    void timerCallback() override;
    void actionListenerCallback (const juce::String& callsign) override;

    juce::ValueTree settings;
    ActivatorRoster& roster;
    const HunterLog& hunterLog;
    Clock clock;

    std::vector<std::unique_ptr<ActivatorCard>> cards;
    std::unordered_map<juce::String, ActivatorCard*> cardOf;
    juce::String selectedCallsign;
    int numCardsMade = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivatorCardStack)
};
