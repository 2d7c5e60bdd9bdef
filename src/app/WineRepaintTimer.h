#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps windows repainting when the program runs under Wine.

    On Windows the framework paints only from its vertical-blank thread, and Wine stubs the call that
    thread waits on, so under Wine a window would never redraw after its first paint. Under Wine (and
    only there) this paints every window's pending areas 60 times a second. Owned by the application
    for its whole life; message thread only.
*/
class WineRepaintTimer final : private juce::Timer
{
public:
    /** Starts the 60 Hz repaint only when running under Wine. */
    WineRepaintTimer();
    ~WineRepaintTimer() override;

    /** True while it repaints. */
    bool isRepainting() const noexcept   { return isTimerRunning(); }

    static constexpr int intervalMs = 1000 / 60;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WineRepaintTimer)
};
