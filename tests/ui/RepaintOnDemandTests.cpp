// The test framework before the X11 declarations of JUCE (whose macros clash with its names), and
// those before anything else of JUCE: they play the window manager's part.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/RepaintOnDemand.h"
#include "support/GuiTestHelpers.h"

#if JUCE_LINUX || JUCE_BSD

namespace
{
    /** A window that counts its paints and the close requests it receives. */
    class CountingWindow final : public juce::DocumentWindow
    {
    public:
        CountingWindow() : juce::DocumentWindow ("Skarvel repaint test", juce::Colours::black, closeButton)
        {
            setUsingNativeTitleBar (true);
            setContentNonOwned (&content, false);
            centreWithSize (300, 200);
            setVisible (true);
            RepaintOnDemand::watch (*this);   // as whoever opens a window does
        }

        void closeButtonPressed() override   { ++closes; }

        struct Content final : juce::Component
        {
            void paint (juce::Graphics& g) override   { ++paints; g.fillAll (juce::Colours::darkgrey); }
            int paints = 0;
        };

        Content content;
        int closes = 0;
    };

    /** A second connection to the X server, as a window manager has: it makes the atoms the framework
        looks up when it connects (on a bare server they exist only if someone made them) and sends
        what a window manager sends. Open for the whole test: a bare server forgets its atoms when its
        last client leaves. */
    struct WindowManagerConnection
    {
        WindowManagerConnection()
            : x (juce::X11Symbols::getInstance()),
              display (x->loadAllSymbols() ? x->xOpenDisplay (nullptr) : nullptr)
        {
            if (display != nullptr)
            {
                protocols = x->xInternAtom (display, "WM_PROTOCOLS", False);
                deleteWindow = x->xInternAtom (display, "WM_DELETE_WINDOW", False);
                x->xSync (display, False);
            }
        }

        ~WindowManagerConnection()
        {
            if (display != nullptr)
                x->xCloseDisplay (display);
        }

        void sendClose (juce::Component& window)
        {
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = (::Window) window.getWindowHandle();
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long) deleteWindow;
            x->xSendEvent (display, event.xclient.window, False, NoEventMask, &event);
            x->xSync (display, False);   // the server has passed it on when this returns
        }

        juce::X11Symbols* x;
        ::Display* display;
        Atom protocols = 0, deleteWindow = 0;
    };
}

TEST (RepaintOnDemand, paintsWhatChangesAndRunsNothingWhileNothingChanges)
{
    SKARVEL_REQUIRE_DISPLAY();

    RepaintOnDemand pump;
    ASSERT_TRUE (pump.isActive());

    CountingWindow window;
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return window.content.paints > 0; }));

    // Nothing changes: hardly a pass runs. Polling at the display's rate would run 30 to 50 in this
    // time; an event from the server now and then (other tests open windows on the same display) may
    // bring one or two.
    testhelpers::runMessageLoopFor (300);
    const auto passes = pump.getNumPasses();
    testhelpers::runMessageLoopFor (500);
    EXPECT_LT (pump.getNumPasses() - passes, 6);

    // A change in the window is painted in the next pass.
    for (int i = 0; i < 3; ++i)
    {
        const auto paints = window.content.paints;
        window.content.repaint (10, 10, 20, 20);
        EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return window.content.paints > paints; }, 2000)) << i;
    }
}

TEST (RepaintOnDemand, aCloseRequestReadOffTheConnectionByAnotherCallStillArrives)
{
    SKARVEL_REQUIRE_DISPLAY();

    WindowManagerConnection windowManager;
    ASSERT_NE (windowManager.display, nullptr);

    RepaintOnDemand pump;
    CountingWindow window;
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return window.content.paints > 0; }));
    testhelpers::runMessageLoopFor (100);

    // The close request reaches the program's connection while the program waits for an answer of its
    // own from the server (as it does many times a second while painting): the request is read into
    // the connection's queue, and the connection has nothing more to read, so nothing wakes up for it.
    windowManager.sendClose (window);
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        windowManager.x->xSync (display, False);
        ASSERT_GT (windowManager.x->xEventsQueued (display, QueuedAlready), 0);
    }

    testhelpers::runMessageLoopFor (200);
    window.content.repaint();   // the clock's next second
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return window.closes == 1; }, 3000));
}

#endif
