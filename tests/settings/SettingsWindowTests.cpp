/*
 * Checks how the settings window is opened, placed, reused and closed from a main component. A
 * fixture gives each test a settings tree, a recording sound source, a main component and a weak
 * pointer to the window. open() hands all of these to openSettingsWindow, which fills the pointer,
 * and TearDown closes whatever window is still held. Windows are counted by scanning the desktop's
 * top-level windows for the window's name, which tells a raised window apart from a second one.
 */
#include "settings/SettingsPanelTestSupport.h"
#include "support/GuiTestHelpers.h"

#include "settings/SettingsIds.h"
#include "settings/SettingsPanel.h"
#include "settings/SettingsWindow.h"

namespace
{
    // Walks every top-level window and counts those whose name matches exactly; returns 0 when
    // none do.
    int countWindowsNamed (const juce::String& name)
    {
        int count = 0;

        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (juce::TopLevelWindow::getTopLevelWindow (i)->getName() == name)
                ++count;

        return count;
    }

    /** What the main component holds for the settings window: the tree, the sounds, the weak pointer. */
    class SettingsWindowTest : public ::testing::Test
    {
    protected:
        // Puts the main component at x 40 with width 710, so a new window should open at its right
        // edge, 40 + 710 = 750, level with its top at y 60.
        void SetUp() override       { mainComponent.setBounds (40, 60, 710, 750); }
        // Runs even after a failed assertion, so a window left open by one test cannot change the
        // window count in the next.
        void TearDown() override    { closeSettingsWindow (window); }

        void open()                 { openSettingsWindow (mainComponent, window, settings, sounds.preview()); }

        juce::ValueTree settings { SettingsIds::SKARVEL_SETTINGS };
        settingspaneltest::RecordingSounds sounds;
        juce::Component mainComponent;
        // A SafePointer becomes null when its window is deleted, which is how the tests see that
        // closing destroyed the window.
        juce::Component::SafePointer<BasicWindow> window;
    };
}

TEST_F (SettingsWindowTest, opensBesideTheMainComponentAndIsRaisedRatherThanOpenedTwice)
{
    SKARVEL_SKIP_UNDER_WINE ("without a window manager, a window is moved so that its title bar stays on the screen");

    SKARVEL_REQUIRE_DISPLAY();

    open();
    ASSERT_NE (window.getComponent(), nullptr);
    auto* first = window.getComponent();

    EXPECT_EQ (first->getName(), "Settings");
    EXPECT_TRUE (first->isVisible());
    EXPECT_TRUE (first->isOnDesktop());
    EXPECT_TRUE (first->isUsingNativeTitleBar());
    EXPECT_TRUE (first->isResizable());
    EXPECT_EQ (first->getWidth(), 500);
    EXPECT_EQ (first->getHeight(), 845);
    EXPECT_EQ (first->getScreenPosition(), juce::Point<int> (40 + 710, 60));
    EXPECT_EQ (first->getBackgroundColour(), juce::Colours::black);

    auto* constrainer = first->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 380);
    EXPECT_EQ (constrainer->getMinimumHeight(), 550);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2560);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1400);

    auto* panel = dynamic_cast<SettingsPanel*> (first->getContentComponent());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getBounds(), first->getLocalBounds());

    // The second open raises the same window, wherever the main component has moved since.
    mainComponent.setTopLeftPosition (0, 0);
    // Moved by hand, so a second open that repositioned the window instead of only raising it
    // would show as a changed position.
    first->setTopLeftPosition (300, 200);
    open();
    // Lets work that the second open posted to the message loop run before the window is checked.
    testhelpers::runPostedWork (2);

    EXPECT_EQ (window.getComponent(), first);
    EXPECT_EQ (countWindowsNamed ("Settings"), 1);
    EXPECT_EQ (first->getScreenPosition(), juce::Point<int> (300, 200));

    // Closed, it goes; the next open makes a new one beside the main component again.
    first->closeButtonPressed();
    EXPECT_EQ (window.getComponent(), nullptr);
    EXPECT_EQ (countWindowsNamed ("Settings"), 0);

    open();
    ASSERT_NE (window.getComponent(), nullptr);
    // The main component now sits at 0,0 with width 710, so the new window's left edge is 0 + 710.
    EXPECT_EQ (window->getScreenPosition(), juce::Point<int> (710, 0));
    EXPECT_EQ (countWindowsNamed ("Settings"), 1);

    closeSettingsWindow (window);
    EXPECT_EQ (window.getComponent(), nullptr);
    EXPECT_EQ (countWindowsNamed ("Settings"), 0);
}

TEST_F (SettingsWindowTest, ctrlWClosesIt)
{
    SKARVEL_REQUIRE_DISPLAY();

    open();
    ASSERT_NE (window.getComponent(), nullptr);

    // A plain w without Ctrl is not handled and leaves the window open; the Ctrl+W press after it
    // is handled and deletes the window, which clears the weak pointer.
    EXPECT_FALSE (window->keyPressed (juce::KeyPress ('w')));
    EXPECT_NE (window.getComponent(), nullptr);
    EXPECT_TRUE (window->keyPressed (juce::KeyPress ('w', juce::ModifierKeys::ctrlModifier, 'w')));
    EXPECT_EQ (window.getComponent(), nullptr);
}
