#pragma once

#include "activators/ActivatorCard.h"
#include "activators/CardFilter.h"

#include <vector>

//==============================================================================
/** The column of activator cards: one card per spotted activator that passes the filter, in card order
    (see ActivatorCardComparators.h), each 70 px card in an 82 px slot.

    Owned by the main component, which shows it in a vertically scrolling viewport and rebuilds it from
    a copy of the roster's records whenever spots, the roster, the radio status, the filter or the
    settings change. Message thread only.
*/
class ActivatorCardStack final : public juce::Component
{
public:
    /** settings: the settings tree, read at each rebuild ("hideQRT", "maxSpotAge", "neededFirst"). */
    explicit ActivatorCardStack (const juce::ValueTree& settings);
    ~ActivatorCardStack() override;

    /** Replaces every card: one for each record that passes the filter, in card order. The records are
        a copy taken under the roster's lock (ActivatorRoster::copyRecords()), so that no lock of the
        model is held while the cards are made. now: the time the spot ages and the hunter's day are
        taken at (ms since 1970 UTC). The stack's height becomes cards x cardHeight. */
    void rebuild (const std::vector<ActivatorRecord>& records, const CardFilter& filter, juce::int64 now);

    /** The index of the selected card (the one for WSJT-X's DX call), or -1 when none is. */
    int getSelectedIndex() const;

    /** Asks WSJT-X to select the card below (direction 1) or above (any other direction) the selected
        one. Nothing is sent without a selection, at either end, or when that activator left the roster. */
    void selectAdjacent (int direction);

    int getNumCards() const noexcept                     { return cards.size(); }
    ActivatorCard* getCard (int index) const noexcept    { return cards[index]; }

    /** The height of one card's slot; the card itself is 12 px shorter, with 6 px above and below. */
    static constexpr int cardHeight = 82;
    static constexpr int cardMargin = 6;

    /** The age limit when "maxSpotAge" is not set, in minutes. */
    static constexpr int defaultMaxSpotAge = 30;

    //==============================================================================
    void resized() override;

private:
    void layOutCards();

    juce::ValueTree settings;
    juce::OwnedArray<ActivatorCard> cards;
    juce::SharedResourcePointer<WSJTXLinkSlot> linkSlot;
    juce::SharedResourcePointer<RadioStatus> radioStatus;
    juce::SharedResourcePointer<ActivatorRoster> roster;
    juce::SharedResourcePointer<HunterLog> hunterLog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivatorCardStack)
};
