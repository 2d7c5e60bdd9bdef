#pragma once

#include "activators/ActivatorCardStack.h"
#include "app/CoalescedCall.h"
#include "radio/Clock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class RadioStatus;
class SpotSources;

//==============================================================================
/** The left column of the main window: the filter toggle above the activator cards in their viewport.
    It rebuilds the cards with the filter (the radio's band and mode while the toggle is on, the programs
    in use, only the needed activators when the settings say so), folding bursts of requests into one
    rebuild, and keeps the selected card in view.

    Owned by the main component, which puts its components in the window, lays them out and asks for
    rebuilds. Message thread, except rebuildSoon() (any thread).
*/
class CardList final
{
public:
    CardList (juce::ValueTree settings, ActivatorRoster& roster, const HunterLog& hunterLog,
              RadioStatus& radioStatus, SpotSources& sources, Clock clock);

    /** Called after the operator turned the filter on or off (with the toggle or toggleFilter()). */
    std::function<void()> onFilterToggled;

    /** Adds the toggle and the viewport to the window. */
    void addTo (juce::Component& window);

    /** Lays the toggle and the viewport out in this area of the window. */
    void setBounds (juce::Rectangle<int> area);

    /** Rebuilds the cards soon (coalesced; any thread). */
    void rebuildSoon()                                     { rebuildCall.trigger(); }

    /** Turns the filter on or off, as a click on the toggle does. */
    void toggleFilter();

    /** The radio's dial frequency is known from now on when dialFrequency is above 0: the filter can be used. */
    void radioTuned (juce::int64 dialFrequency);

    ActivatorCardStack& getStack() noexcept                { return stack; }
    juce::Viewport& getViewport() noexcept                 { return viewport; }
    juce::ToggleButton& getFilterToggle() noexcept         { return filterToggle; }

    /** How many times the cards were rebuilt (bursts of requests are folded into one). */
    int getNumRebuilds() const noexcept                    { return numRebuilds; }

private:
    void rebuild();
    void filterToggled();

    juce::ValueTree settings;
    ActivatorRoster& roster;
    RadioStatus& radioStatus;
    SpotSources& sources;

    juce::ToggleButton filterToggle { "Filter Spots By Current Band + Mode" };
    ActivatorCardStack stack;
    juce::Viewport viewport;
    int numRebuilds = 0;
    CoalescedCall rebuildCall { [this] { rebuild(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CardList)
};
