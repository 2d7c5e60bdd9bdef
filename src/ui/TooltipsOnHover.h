#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

//==============================================================================
/** Shows the framework's tooltips (juce::TooltipWindow, default delay) for the components it watches,
    but keeps a tooltip window only while the mouse is over a component that has a tooltip, and for a
    moment after it leaves one (so that moving along a row of icons shows each tip at once). A tooltip
    window asks the system where the mouse is about 18 times a second for as long as it exists, whether
    or not the mouse is anywhere near a tooltip.

    Owned by the main component, which watches itself and the settings window; message thread only.
*/
class TooltipsOnHover final : private juce::MouseListener,
                              private juce::Timer
{
public:
    /** Watches area and everything inside it. */
    explicit TooltipsOnHover (juce::Component& area);
    ~TooltipsOnHover() override;

    /** Watches one more component and everything inside it (a second window); it may be deleted at any time. */
    void watch (juce::Component& area);

    /** True while a tooltip window exists. */
    bool hasTooltipWindow() const noexcept      { return window != nullptr; }

    /** How long the tooltip window stays after the mouse has left a component with a tooltip. */
    static constexpr int lingerMs = 1500;

    /** The mouse entered or left a watched component. */
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    void timerCallback() override;

    static bool hasTooltip (juce::Component*);

    juce::Array<juce::Component::SafePointer<juce::Component>> watched;
    std::unique_ptr<juce::TooltipWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipsOnHover)
};
