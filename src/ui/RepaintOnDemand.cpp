// The X11 declarations of the framework are needed here (and only here): this must come first.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/RepaintOnDemand.h"

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>

 #include <fcntl.h>
 #include <unistd.h>
#endif

//==============================================================================
/** Sits on a window as its cached image only to hear of every repaint asked for in it (a repaint of any
    child reaches its window's cached image) and to schedule a pass; it caches nothing. */
class RepaintOnDemand::Hook final : public juce::CachedComponentImage
{
public:
    Hook (juce::Component& windowToHook, RepaintOnDemand& owner) : window (windowToHook), pump (&owner) {}

    void paint (juce::Graphics& g) override    { window.paintEntireComponent (g, false); }
    bool invalidateAll() override               { return schedule(); }
    bool invalidate (const juce::Rectangle<int>&) override { return schedule(); }
    void releaseResources() override            {}

private:
    bool schedule()
    {
        if (auto* p = pump.get())
            p->schedule();

        return true;   // the window still marks the area for painting
    }

    juce::Component& window;
    juce::WeakReference<RepaintOnDemand> pump;
};

//==============================================================================
#if JUCE_LINUX || JUCE_BSD

namespace
{
    RepaintOnDemand* liveInstance = nullptr;

    ::Display* xDisplay()
    {
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
            if (windowSystem->isX11Available())
                return windowSystem->getDisplay();

        return nullptr;
    }

    /** What the framework reads to choose how often it polls a window for areas to repaint. */
    juce::Array<juce::Displays::Display>& displayList()
    {
        return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).displays;
    }
}

RepaintOnDemand::RepaintOnDemand()
{
    juce::Desktop::getInstance().getDisplays();   // connects to the X server if nothing has yet
    auto* display = xDisplay();

    if (display == nullptr)
        return;

    // A second descriptor for the connection to the X server: the message loop calls back on it
    // whenever the server sends anything, just after the framework's own handler has dispatched it.
    // A number above the original's, so that the loop calls back here after the framework's handler.
    const auto connection = juce::X11Symbols::getInstance()->xConnectionNumber (display);
    connectionCopy = ::fcntl (connection, F_DUPFD_CLOEXEC, connection + 1);

    if (connectionCopy < 0)
        return;

    juce::WeakReference<RepaintOnDemand> weakThis (this);
    juce::LinuxEventLoop::registerFdCallback (connectionCopy, [weakThis] (int)
    {
        if (auto* pump = weakThis.get())
            pump->schedule();
    });

    // A negative rate stops the polling of every window made (or moved) from now on.
    for (auto& d : displayList())
    {
        savedRates.push_back (d.verticalFrequencyHz);
        d.verticalFrequencyHz = -1.0;
    }

    jassert (liveInstance == nullptr);   // one at a time
    liveInstance = this;
    active = true;
    hookWindows();
}

RepaintOnDemand::~RepaintOnDemand()
{
    stopTimer();

    if (liveInstance == this)
        liveInstance = nullptr;

    if (connectionCopy >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback (connectionCopy);
        ::close (connectionCopy);
    }

    // Windows made from now on are polled again. (Those still open are not: keep this object until
    // the last window has gone.)
    auto& displays = displayList();

    for (size_t i = 0; i < savedRates.size() && (int) i < displays.size(); ++i)
        displays.getReference ((int) i).verticalFrequencyHz = savedRates[i];
}

bool RepaintOnDemand::dispatchQueuedEvents()
{
    auto* display = xDisplay();

    if (display == nullptr)
        return false;

    int queued = 0;

    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        // Sends what painting left in the output buffer (the framework does not send its shared-memory
        // paints itself), and reads whatever has arrived.
        queued = juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAfterFlush);
    }

    // Events already read off the connection wake no one: the connection's own handler dispatches
    // everything that is queued.
    if (queued > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce::X11Symbols::getInstance()->xConnectionNumber (display));

    return queued > 0;
}

bool RepaintOnDemand::isPaintInFlight (juce::ComponentPeer& peer)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr && windowSystem->getNumPaintsPendingForWindow ((::Window) peer.getNativeHandle()) > 0;
}

void RepaintOnDemand::watch (juce::Component& window)
{
    if (liveInstance != nullptr)
    {
        if (window.getCachedComponentImage() == nullptr)
            window.setCachedComponentImage (new Hook (window, *liveInstance));

        liveInstance->schedule();
    }
}

#else

RepaintOnDemand::RepaintOnDemand()  = default;
RepaintOnDemand::~RepaintOnDemand() = default;
bool RepaintOnDemand::dispatchQueuedEvents() { return false; }
bool RepaintOnDemand::isPaintInFlight (juce::ComponentPeer&) { return false; }
void RepaintOnDemand::watch (juce::Component&) {}

#endif

//==============================================================================
void RepaintOnDemand::schedule()
{
    if (active && ! isTimerRunning())
        startTimer (frameMs);
}

void RepaintOnDemand::hookWindows()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->getCachedComponentImage() == nullptr)
            window->setCachedComponentImage (new Hook (*window, *this));
}

void RepaintOnDemand::timerCallback()
{
    stopTimer();
    ++numPasses;

    dispatchQueuedEvents();
    hookWindows();

    auto waiting = false;

    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
    {
        if (auto* peer = juce::ComponentPeer::getPeer (i))
        {
            // A window whose previous paint the server has not finished with keeps its areas for later.
            waiting = waiting || isPaintInFlight (*peer);
            peer->performAnyPendingRepaintsNow();
        }
    }

    // Painting leaves its last request in the output buffer, and an event that arrives meanwhile is
    // left in the queue: both are seen to here.
    dispatchQueuedEvents();

    if (waiting)
        schedule();
}
