#pragma once

#include "alerts/AlertType.h"

#include <juce_core/juce_core.h>

#include <functional>

class AlertPlayer;

//==============================================================================
/** How the settings panel's play buttons sound: a sound file the user chose, or an alert type's built-in
    sound. A copyable pair of actions, held by the settings panel and its sound rows; the program's
    comes from through(), a test gives its own to see what would play. Message thread only.
*/
struct SoundPreview
{
    /** Plays an audio file (one that exists and has a known format). */
    std::function<void (const juce::File&)> playFile;

    /** Plays the alert type's built-in sound. */
    std::function<void (AlertType)> playBuiltInSound;

    /** Files through the process-wide SoundOutput, built-in sounds through the alert player, which
        must outlive every copy of the result. */
    static SoundPreview through (AlertPlayer& alertPlayer);
};
