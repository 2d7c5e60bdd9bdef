/*
 * Tests KeyboardFocusGrabber against a window that is on the desktop but hidden, and against a
 * component deleted while the grabber is still trying.
 */
#include "support/GuiTestHelpers.h"
#include "ui/KeyboardFocusGrabber.h"

namespace
{
    struct TestWindow final : juce::DocumentWindow
    {
        TestWindow() : juce::DocumentWindow ("Skarvel focus test", juce::Colours::black, 0)
        {
            content.setSize (300, 200);
            setContentNonOwned (&content, true);
            setUsingNativeTitleBar (true);
            // On the desktop but not visible, so the grabber's tries cannot yet take focus.
            addToDesktop();   // hidden until shown
        }

        // The content is a member the window does not own, so it is detached before the window
        // goes.
        ~TestWindow() override { clearContentComponent(); }

        juce::Component content;
    };
}

TEST (KeyboardFocusGrabber, keepsTryingWhileHiddenAndTakesFocusOnceShown)
{
    SKARVEL_REQUIRE_DISPLAY();

    TestWindow window;
    KeyboardFocusGrabber grabber (window.content);
    // 250 ms is the interval when none is given.
    EXPECT_EQ (grabber.intervalMs, 250);

    // About two tries at 250 ms, all failing while hidden.
    testhelpers::runMessageLoopFor (700);
    EXPECT_TRUE (grabber.isTrying());
    EXPECT_FALSE (window.content.hasKeyboardFocus (false));

    window.setVisible (true);

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! grabber.isTrying(); }));
    EXPECT_TRUE (window.content.hasKeyboardFocus (false));
    EXPECT_TRUE (window.content.getWantsKeyboardFocus());
}

TEST (KeyboardFocusGrabber, stopsWhenItsComponentIsDeleted)
{
    auto component = std::make_unique<juce::Component>();
    // A 20 ms interval lets the deletion be noticed within the one-second wait.
    KeyboardFocusGrabber grabber (*component, 20);

    testhelpers::runMessageLoopFor (60);
    EXPECT_TRUE (grabber.isTrying());

    component.reset();
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! grabber.isTrying(); }, 1000));
}
