#include "activators/ActivatorCardStack.h"

#include "activators/ActivatorCardComparators.h"
#include "settings/SettingsDefaults.h"
#include "settings/SettingsIds.h"
#include "wsjtx/WSJTXInterface.h"

#include <algorithm>

ActivatorCardStack::ActivatorCardStack (const juce::ValueTree& settingsTree)
    : settings (settingsTree)
{
}

ActivatorCardStack::~ActivatorCardStack()
{
    cards.clear();
}

//==============================================================================
void ActivatorCardStack::rebuild (const std::vector<ActivatorRecord>& records, const CardFilter& filter, juce::int64 now)
{
    removeAllChildren();
    cards.clear();

    const auto hideQRT = static_cast<bool> (settings[SettingsIds::hideQRT]);
    const auto maxAge = static_cast<int> (settings.getProperty (SettingsIds::maxSpotAge, defaultMaxSpotAge));

    for (const auto& record : records)
        if (filter.accepts (record, hideQRT, maxAge, now)
             && filter.acceptsNeed (filter.onlyNeeded ? hunterLog->needFor (record.spot, now) : Need::none))
            cards.add (new ActivatorCard (record, now));

    const ActivatorCardOrder order (radioStatus->getLastStatus(),
                                    static_cast<bool> (settings.getProperty (SettingsIds::neededFirst, SettingsDefaults::neededFirst)));
    std::stable_sort (cards.begin(), cards.end(), std::cref (order));

    for (auto* card : cards)
        addAndMakeVisible (card);

    layOutCards();
}

int ActivatorCardStack::getSelectedIndex() const
{
    for (int i = 0; i < cards.size(); ++i)
        if (cards.getUnchecked (i)->getToggleState())
            return i;

    return -1;
}

void ActivatorCardStack::selectAdjacent (int direction)
{
    const auto selected = getSelectedIndex();

    if (selected < 0)
        return;

    const auto index = direction == 1 ? selected + 1 : selected - 1;

    if (! juce::isPositiveAndBelow (index, cards.size()))
        return;

    const auto record = roster->lookUp (cards.getUnchecked (index)->getCallsign());

    if (! record)
        return;

    if (auto* link = linkSlot->get())
        link->sendConfigure (record->callsign, record->getGridSquare());
}

//==============================================================================
void ActivatorCardStack::resized()
{
    layOutCards();
}

void ActivatorCardStack::layOutCards()
{
    // Setting the height calls resized() again when it changes; that call does the layout below.
    const auto height = cards.size() * cardHeight;

    if (getHeight() != height)
    {
        setSize (getWidth(), height);
        return;
    }

    for (int i = 0; i < cards.size(); ++i)
        cards.getUnchecked (i)->setBounds (0, i * cardHeight + cardMargin, getWidth(), cardHeight - 2 * cardMargin);
}
