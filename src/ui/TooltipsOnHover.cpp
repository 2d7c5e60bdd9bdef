/*
 * Keeps a juce::TooltipWindow alive only around components that have tooltips. Mouse events from
 * every watched component and its children come here: entering one with a tooltip creates the
 * window, and leaving one starts the linger timer. When the timer fires, the window is deleted
 * unless the mouse is by then over another component with a tooltip. Watched components are held
 * through SafePointers, so each may be deleted at any time.
 */
#include "ui/TooltipsOnHover.h"

#include "ui/RepaintOnDemand.h"

TooltipsOnHover::TooltipsOnHover (juce::Component& area)
{
    watch (area);
}

TooltipsOnHover::~TooltipsOnHover()
{
    stopTimer();

    for (auto& area : watched)
        if (area != nullptr)
            area->removeMouseListener (this);
}

void TooltipsOnHover::watch (juce::Component& area)
{
    // Drops entries whose component has been deleted, so watching and deleting windows over and
    // over doesn't grow the list.
    watched.removeIf ([] (const auto& p) { return p == nullptr; });

    for (auto& p : watched)
        if (p.getComponent() == &area)
            return;

    watched.add (&area);
    area.addMouseListener (this, true);
}

bool TooltipsOnHover::hasTooltip (juce::Component* component)
{
    auto* client = dynamic_cast<juce::TooltipClient*> (component);
    return client != nullptr && client->getTooltip().isNotEmpty();
}

void TooltipsOnHover::mouseEnter (const juce::MouseEvent& e)
{
    if (! hasTooltip (e.eventComponent))
        return;

    // Cancels a pending linger, so moving straight from one tip to the next keeps the same window.
    stopTimer();

    if (window == nullptr)
    {
        // Its tips open by its timer, with no input that would have the window painted at once.
        window = std::make_unique<juce::TooltipWindow>();
        RepaintOnDemand::watch (*window);
    }
}

void TooltipsOnHover::mouseExit (const juce::MouseEvent& e)
{
    if (window != nullptr && hasTooltip (e.eventComponent))
        startTimer (lingerMs);
}

void TooltipsOnHover::timerCallback()
{
    stopTimer();

    const auto under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();

    // Only a null pointer or a component without tooltip text deletes the window here.
    if (! hasTooltip (under))
        window = nullptr;
}
