#include "activators/ActivatorCardStack.h"

#include "activators/ActivatorCardComparators.h"
#include "settings/SettingsDefaults.h"
#include "settings/SettingsIds.h"

#include <algorithm>

ActivatorCardStack::ActivatorCardStack (const juce::ValueTree& settingsTree, ActivatorRoster& rosterToRead,
                                        const HunterLog& hunterLogToRead, Clock clockToUse)
    : settings (settingsTree), roster (rosterToRead), hunterLog (hunterLogToRead), clock (std::move (clockToUse))
{
    jassert (clock != nullptr);
    roster.addActionListener (this);
    startTimer (refreshIntervalMs);
}

ActivatorCardStack::~ActivatorCardStack()
{
    stopTimer();
    roster.removeActionListener (this);
}

//==============================================================================
void ActivatorCardStack::rebuild (const std::vector<ActivatorRecord>& records, const CardFilter& filter, const WSJTXStatus& radio)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto hideQRT = static_cast<bool> (settings[SettingsIds::hideQRT]);
    const auto maxAge = static_cast<int> (settings.getProperty (SettingsIds::maxSpotAge, defaultMaxSpotAge));
    const auto now = clock();

    // The order is worked out on the records' facts alone; only then are the cards touched.
    struct Shown
    {
        const ActivatorRecord* record;
        SortFacts facts;
    };

    std::vector<Shown> shown;
    shown.reserve (records.size());

    for (const auto& record : records)
    {
        if (! filter.accepts (record, hideQRT, maxAge, now))
            continue;

        const auto need = hunterLog.needFor (record.spot, now);

        if (filter.acceptsNeed (need))
            shown.push_back ({ &record, SortFacts::of (record, need, now) });
    }

    const ActivatorCardOrder order (radio, static_cast<bool> (settings.getProperty (SettingsIds::neededFirst, SettingsDefaults::neededFirst)));
    std::stable_sort (shown.begin(), shown.end(), [&order] (const Shown& a, const Shown& b) { return order (a.facts, b.facts); });

    selectedCallsign = radio.dxCall;

    // Keep the cards of activators still shown, make the missing ones, and let the rest go.
    std::unordered_map<juce::String, std::unique_ptr<ActivatorCard>> owned;

    for (auto& card : cards)
        owned.emplace (card->getCallsign(), std::move (card));

    cards.clear();
    cards.reserve (shown.size());
    cardOf.clear();

    for (const auto& item : shown)
    {
        const auto& callsign = item.record->callsign;
        std::unique_ptr<ActivatorCard> card;

        if (auto existing = owned.find (callsign); existing != owned.end())
        {
            card = std::move (existing->second);
            owned.erase (existing);
        }
        else
        {
            card = std::make_unique<ActivatorCard> (callsign);
            ++numCardsMade;
            auto* raw = card.get();
            card->onClick = [this, raw] { cardClicked (*raw); };
            addAndMakeVisible (*card);
        }

        card->show (*item.record, item.facts, callsign == selectedCallsign, now);
        cardOf.emplace (callsign, card.get());
        cards.push_back (std::move (card));
    }

    for (auto& [callsign, card] : owned)
        removeChildComponent (card.get());

    owned.clear();
    layOutCards();
}

int ActivatorCardStack::getSelectedIndex() const
{
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]->getToggleState())
            return (int) i;

    return -1;
}

void ActivatorCardStack::selectAdjacent (int direction)
{
    const auto selected = getSelectedIndex();

    if (selected < 0)
        return;

    const auto index = direction == 1 ? selected + 1 : selected - 1;

    if (juce::isPositiveAndBelow (index, cards.size()))
        select (cards[(size_t) index]->getCallsign());
}

void ActivatorCardStack::cardClicked (const ActivatorCard& card)
{
    // Clicking the selected card clears WSJT-X's DX call and grid (one blank each); any other card asks
    // WSJT-X to make its activator the DX station. The card shows the new selection only once WSJT-X
    // has echoed it and the stack is rebuilt.
    if (card.getToggleState())
    {
        if (onSelect)
            onSelect (" ", " ");
    }
    else if (onSelect)
    {
        // An activator that has just left the roster is still selected, without a grid.
        const auto record = roster.lookUp (card.getCallsign());
        onSelect (card.getCallsign(), record.has_value() ? record->getGridSquare() : juce::String());
    }
}

void ActivatorCardStack::select (const juce::String& callsign)
{
    const auto record = roster.lookUp (callsign);

    if (record.has_value() && onSelect)
        onSelect (record->callsign, record->getGridSquare());
}

//==============================================================================
void ActivatorCardStack::refreshCard (ActivatorCard& card)
{
    // The copy is taken under the roster's lock; the components are touched after it is released.
    if (const auto record = roster.lookUp (card.getCallsign()))
    {
        const auto now = clock();
        card.show (*record, SortFacts::of (*record, hunterLog.needFor (record->spot, now), now),
                   card.getCallsign() == selectedCallsign, now);
    }
}

void ActivatorCardStack::refreshCards()
{
    for (auto& card : cards)
        refreshCard (*card);
}

void ActivatorCardStack::timerCallback()
{
    refreshCards();
}

void ActivatorCardStack::actionListenerCallback (const juce::String& callsign)
{
    if (const auto found = cardOf.find (callsign); found != cardOf.end())
        refreshCard (*found->second);
}

//==============================================================================
void ActivatorCardStack::resized()
{
    layOutCards();
}

void ActivatorCardStack::layOutCards()
{
    // Setting the height calls resized() again when it changes; that call does the layout below.
    const auto height = (int) cards.size() * cardHeight;

    if (getHeight() != height)
    {
        setSize (getWidth(), height);
        return;
    }

    for (size_t i = 0; i < cards.size(); ++i)
        cards[i]->setBounds (0, (int) i * cardHeight + cardMargin, getWidth(), cardHeight - 2 * cardMargin);
}
