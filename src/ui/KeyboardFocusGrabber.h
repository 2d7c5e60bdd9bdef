#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps asking for keyboard focus for a component until it has it, so the main window's shortcuts work
    as soon as it shows. Stops by itself once the component has focus or is deleted. Owned by the main
    component; message thread only.
*/
class KeyboardFocusGrabber final : private juce::Timer
{
public:
    /** Starts trying at once, every intervalMs. */
    explicit KeyboardFocusGrabber (juce::Component& target, int intervalMs = 250);
    ~KeyboardFocusGrabber() override;

    /** True while it is still trying. */
    bool isTrying() const noexcept { return isTimerRunning(); }

    const int intervalMs;

private:
    void timerCallback() override;

    juce::Component::SafePointer<juce::Component> target;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardFocusGrabber)
};
