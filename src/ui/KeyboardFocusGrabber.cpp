/*
 * Retries a keyboard-focus grab on a timer until the target holds focus; the SafePointer turning
 * null after deletion also stops it.
 */
#include "ui/KeyboardFocusGrabber.h"

KeyboardFocusGrabber::KeyboardFocusGrabber (juce::Component& component, int interval)
    : intervalMs (interval), target (&component)
{
    startTimer (intervalMs);
}

KeyboardFocusGrabber::~KeyboardFocusGrabber()
{
    stopTimer();
}

void KeyboardFocusGrabber::timerCallback()
{
    if (target == nullptr)
    {
        stopTimer();
        return;
    }

    // A hidden component is not asked, so the timer just tries again on its next tick.
    if (target->isShowing())
    {
        target->setWantsKeyboardFocus (true);
        target->grabKeyboardFocus();
    }

    if (target->hasKeyboardFocus (false))
        stopTimer();
}
