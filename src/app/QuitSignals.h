#pragma once

#include <juce_events/juce_events.h>

#include <functional>

//==============================================================================
/** Turns SIGINT and SIGTERM into an orderly quit: the signal handler only writes a byte to a pipe,
    and the message loop, watching that pipe, calls onQuitRequest on the message thread. Without it a
    SIGTERM ends the program on the spot, before it clears WSJT-X's highlighting and saves its settings.

    One at a time, owned by the application object; created, used and destroyed on the message thread.
    Does nothing on systems other than Linux.
*/
class QuitSignals final
{
public:
    /** Installs the handlers; the previous ones come back when this object is destroyed. */
    explicit QuitSignals (std::function<void()> onQuitRequest);
    ~QuitSignals();

    /** True when the handlers are installed and the pipe is watched. */
    bool isActive() const noexcept { return active; }

private:
    void pipeReadable();

    std::function<void()> onQuitRequest;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuitSignals)
};
