/*
 * Opens at most one settings window per SafePointer and closes it by deleting it; the pointer
 * nulls itself when the window goes, so the next open makes a new one.
 */
#include "settings/SettingsWindow.h"

#include "settings/SettingsPanel.h"
#include "ui/RepaintOnDemand.h"

void openSettingsWindow (juce::Component& mainComponent, juce::Component::SafePointer<BasicWindow>& window,
                         const juce::ValueTree& settings, SoundPreview sounds)
{
    // An open window is only raised, so a second request never builds a second panel.
    if (window != nullptr)
    {
        window->toFront (true);
        return;
    }

    auto* settingsWindow = new BasicWindow ("Settings", juce::Colours::black, juce::DocumentWindow::allButtons, true);
    window = settingsWindow;

    settingsWindow->setResizable (true, true);
    settingsWindow->setUsingNativeTitleBar (true);
    settingsWindow->setSize (500, 845);
    settingsWindow->setResizeLimits (380, 550, 2560, 1400);
    // false keeps the 500 x 845 size set above instead of resizing the window to fit the panel.
    settingsWindow->setContentOwned (new SettingsPanel (settings, std::move (sounds)), false);

    const auto corner = mainComponent.getScreenPosition();
    settingsWindow->setTopLeftPosition (corner.x + mainComponent.getWidth(), corner.y);
    settingsWindow->setVisible (true);
    RepaintOnDemand::watch (*settingsWindow);
}

void closeSettingsWindow (juce::Component::SafePointer<BasicWindow>& window)
{
    delete window.getComponent();
}
