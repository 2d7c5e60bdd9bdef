/*
 * Wires the filter toggle and a viewport around the card stack, and rebuilds the stack from a copy
 * of the roster with a filter drawn from the radio status, the spot sources in use and the
 * settings. Rebuild requests go through a coalesced call, so rebuild runs on the message thread
 * once per burst. After each rebuild the view scrolls only as far as needed to show the selected
 * card.
 */
#include "app/CardList.h"

#include "activators/SpotSources.h"
#include "radio/Bands.h"
#include "settings/SettingsIds.h"
#include "ui/GuiClass.h"
#include "wsjtx/RadioStatus.h"

CardList::CardList (juce::ValueTree settingsTree, ActivatorRoster& rosterToShow, const HunterLog& hunterLog,
                    RadioStatus& radioStatusToRead, SpotSources& sourcesInUse, Clock clock)
    : settings (settingsTree),
      roster (rosterToShow),
      radioStatus (radioStatusToRead),
      sources (sourcesInUse),
      stack (settings, roster, hunterLog, std::move (clock))
{
    setGuiClass (filterToggle, "controls");
    // Stays disabled until radioTuned reports a dial frequency above zero, since the band filter
    // needs a known frequency.
    filterToggle.setEnabled (false);
    filterToggle.onClick = [this] { filterToggled(); };

    viewport.setViewedComponent (&stack, false);
    // No scroll bars are shown, but vertical scrolling still works without one.
    viewport.setScrollBarsShown (false, false, true, false);
}

void CardList::addTo (juce::Component& window)
{
    window.addAndMakeVisible (filterToggle);
    window.addAndMakeVisible (viewport);
}

void CardList::setBounds (juce::Rectangle<int> area)
{
    filterToggle.setBounds (area.removeFromTop (30));
    viewport.setBounds (area.withTrimmedTop (5).withTrimmedBottom (5));
    // Any change of bounds makes the stack lay itself out and set its own height from its cards.
    stack.setBounds (stack.getX(), stack.getY(), area.getWidth(), 0);
}

void CardList::toggleFilter()
{
    // dontSendNotification keeps onClick from firing, so filterToggled runs exactly once here.
    filterToggle.setToggleState (! filterToggle.getToggleState(), juce::dontSendNotification);
    filterToggled();
}

void CardList::radioTuned (juce::int64 dialFrequency)
{
    if (dialFrequency > 0)
        filterToggle.setEnabled (true);
}

void CardList::filterToggled()
{
    rebuildSoon();

    if (onFilterToggled)
        onFilterToggled();
}

//==============================================================================
void CardList::rebuild()
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto status = radioStatus.getLastStatus();

    // With the toggle off, the band and mode stay at the filter's defaults.
    CardFilter filter;

    if (filterToggle.getToggleState())
    {
        filter.band = bandNameForFrequency ((juce::int64) status.dialFrequency, false);
        filter.mode = status.mode;
    }

    for (auto* source : sources.getInUse())
        filter.programs.add (source->getProgram());

    filter.onlyNeeded = (bool) settings[SettingsIds::onlyNeededSpots];

    // The stack gets a copy of the records, so later roster changes need another rebuild to show.
    stack.rebuild (roster.copyRecords(), filter, status);
    ++numRebuilds;

    // Keep the selected card in view; without one the view stays where the operator left it (the
    // viewport keeps it within the stack's new height).
    const auto selected = stack.getSelectedIndex();

    if (selected < 0)
        return;

    // Cards sit in equal slots, so a card's top is its index times the slot height.
    const auto slot = ActivatorCardStack::cardHeight;
    const auto top = selected * slot;
    const auto viewY = viewport.getViewPositionY();

    // Scrolls minimally: if cardHeight were 80, selected card 5 (top 400) with the view at 0 and
    // 300 high gives 400 > 220, so the view moves to 400 + 80 - 300 = 180, putting the card's
    // bottom at the view's bottom edge.
    if (top < viewY)
        viewport.setViewPosition (0, top);
    else if (top > viewY + viewport.getHeight() - slot)
        viewport.setViewPosition (0, top + slot - viewport.getHeight());
}
