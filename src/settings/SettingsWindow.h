#pragma once

#include "ui/BasicWindow.h"
#include "settings/SoundPreview.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The settings window: a BasicWindow titled "Settings" whose content is a SettingsPanel. It owns itself
    and deletes itself when closed; the opener keeps only a SafePointer to it. Message thread only. */

/** Brings the open settings window to the front with keyboard focus, or, when window is null, opens a new
    one (500 x 845, resizable from 380 x 550 to 2560 x 1400) with its top-left corner at mainComponent's
    top-right corner on screen, and points window at it. The panel edits settings and plays through sounds. */
void openSettingsWindow (juce::Component& mainComponent, juce::Component::SafePointer<BasicWindow>& window,
                         const juce::ValueTree& settings, SoundPreview sounds);

/** Closes the settings window if it is open (the main component does this when it goes). */
void closeSettingsWindow (juce::Component::SafePointer<BasicWindow>& window);
