#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

//==============================================================================
/** Paints the program's windows when something has changed, instead of the framework polling every
    window for areas to repaint at the display's refresh rate (60 to 100 times a second on Linux, which
    keeps the message thread busy while nothing at all changes). Also hands on window-system events that
    the framework's own calls to the X server read off the connection but left undispatched: without that,
    such an event (a close request among them) waits for the next event to arrive, which may be never.

    While it lives, a repaint asked for in a watched window, and any traffic from the X server (an
    uncovered area, input, the end of a shared-memory paint), schedules one pass, at most every frameMs,
    that dispatches events left in the connection's queue, watches every window on the desktop, and
    paints what every window has pending. A window changes nothing and asks for nothing when idle, so
    then nothing runs. Whoever opens a window calls watch() for it: a window opened without input (by a
    timer) is otherwise painted only at the next pass.

    One at a time: created by the application before its first window and kept until its last window
    has gone; message thread only. On systems other than Linux with X11 it does nothing (isActive() is
    false, and watch() does nothing).
*/
class RepaintOnDemand final : private juce::Timer
{
public:
    RepaintOnDemand();
    ~RepaintOnDemand() override;

    /** True when it has taken over painting from the framework's polling. */
    bool isActive() const noexcept         { return active; }

    /** Asks for one pass soon (any thread holding the message-manager lock, or the message thread). */
    void schedule();

    /** Has the live instance, if any, hear of every repaint in this window (a top-level component,
        on the desktop now or later), and paints it soon. */
    static void watch (juce::Component& window);

    /** How many passes have run (for tests and diagnostics). */
    int getNumPasses() const noexcept      { return numPasses; }

    /** The shortest time between two passes. */
    static constexpr int frameMs = 16;

private:
    class Hook;

    void timerCallback() override;
    void hookWindows();
    bool dispatchQueuedEvents();
    static bool isPaintInFlight (juce::ComponentPeer&);

    bool active = false;
    int connectionCopy = -1;
    std::vector<std::optional<double>> savedRates;
    int numPasses = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RepaintOnDemand)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RepaintOnDemand)
};
