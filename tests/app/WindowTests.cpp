/*
 * Opens the real main window and a BasicWindow on a display and checks the starting size and
 * place, the size limits that setBoundsConstrained enforces, and which key presses make a
 * BasicWindow close itself. A component SafePointer turns null once its window deletes itself, and
 * that is how the tests see a window close.
 */
#include "ui/BasicWindow.h"
#include "app/VarnlowApplication.h"
#include "support/GuiTestHelpers.h"

// Not "Skarvel": the single-instance test, which may run at the same time, looks for the real program's
// window by that title.
static const char* const testWindowName = "Skarvel window test";

TEST (MainWindow, opensAtTheLeftEdgeWith710By750ClientArea)
{
    SKARVEL_REQUIRE_DISPLAY();

    VarnlowApplication::MainWindow window (testWindowName);

    ASSERT_NE (window.getContentComponent(), nullptr);
    EXPECT_EQ (window.getContentComponent()->getWidth(), 710);
    EXPECT_EQ (window.getContentComponent()->getHeight(), 750);
    EXPECT_EQ (window.getName(), testWindowName);
    EXPECT_TRUE (window.isUsingNativeTitleBar());
    EXPECT_TRUE (window.isVisible());
    // Placed at the left edge of the screen; only x is checked.
    EXPECT_EQ (window.getX(), 0);
}

TEST (MainWindow, cannotBeResizedOutsideItsLimits)
{
    SKARVEL_SKIP_UNDER_WINE ("without a window manager, a window with a native title bar is held to its limits frame included");

    SKARVEL_REQUIRE_DISPLAY();

    VarnlowApplication::MainWindow window (testWindowName);

    // The limits apply to the whole window, not its content: at least 542 x 455 and at most 2560 x
    // 1400. One pixel under the minimum is raised to it, the minimum itself stays, sizes inside
    // pass unchanged and larger ones are cut to the maximum.
    struct Case { int w, h, expectedW, expectedH; };
    const Case cases[] = {
        { 100,  100,  542,  455 },
        { 541,  454,  542,  455 },
        { 542,  455,  542,  455 },
        { 900,  800,  900,  800 },
        { 2560, 1400, 2560, 1400 },
        { 4000, 3000, 2560, 1400 },
    };

    for (const auto& c : cases)
    {
        window.setBoundsConstrained ({ 0, 0, c.w, c.h });
        EXPECT_EQ (window.getWidth(), c.expectedW) << c.w << " x " << c.h;
        EXPECT_EQ (window.getHeight(), c.expectedH) << c.w << " x " << c.h;
    }
}

TEST (BasicWindow, ctrlWClosesAndPlainWDoesNot)
{
    SKARVEL_REQUIRE_DISPLAY();

    // Created with new and not owned here: a window that closes deletes itself, which empties the
    // SafePointer.
    juce::Component::SafePointer<BasicWindow> window (
        new BasicWindow ("Settings", juce::Colours::black, juce::DocumentWindow::closeButton));
    window->setVisible (true);

    struct Case { juce::KeyPress key; bool closes; };
    // The one closing key must come last, because after it the pointer is null and the next pass
    // would fail its first check.
    const Case cases[] = {
        { juce::KeyPress ('w'),                                                  false },
        { juce::KeyPress ('W', juce::ModifierKeys::shiftModifier, 'W'),         false },
        { juce::KeyPress ('q', juce::ModifierKeys::ctrlModifier, 'q'),          false },
        { juce::KeyPress ('w', juce::ModifierKeys::ctrlModifier, 'w'),          true  },
    };

    for (const auto& c : cases)
    {
        ASSERT_NE (window.getComponent(), nullptr);
        // keyPressed reports true only for the key it acts on, which here is the one that closes
        // the window.
        EXPECT_EQ (window->keyPressed (c.key), c.closes) << c.key.getTextDescription();
        EXPECT_EQ (window.getComponent() == nullptr, c.closes) << c.key.getTextDescription();
    }
}

TEST (BasicWindow, upperCaseCtrlWClosesToo)
{
    SKARVEL_REQUIRE_DISPLAY();

    juce::Component::SafePointer<BasicWindow> window (
        new BasicWindow ("Settings", juce::Colours::black, juce::DocumentWindow::closeButton));

    // Ctrl with an upper-case W is treated the same as Ctrl+w, and the window need not be visible
    // for it.
    EXPECT_TRUE (window->keyPressed (juce::KeyPress ('W', juce::ModifierKeys::ctrlModifier, 'W')));
    EXPECT_EQ (window.getComponent(), nullptr);
}
