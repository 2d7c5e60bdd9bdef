#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** The audible alert types. The integer codes are fixed (settings panel rows, key bindings). */
enum class AlertType : int
{
    anyActivatorHeard      = 0,
    newActivator           = 1,
    callingMe              = 2,
    selectedActivatorHeard = 3,
    selectedActivatorQSY   = 4,
    selectedActivatorQRT   = 5,
    txWatchdog             = 6,
    neededReference        = 7
};

/** The number of alert types; the codes run from 0 to numAlertTypes - 1. */
constexpr int numAlertTypes = 8;

/** True for a code from 0 to 7. */
bool isValidAlertType (AlertType type) noexcept;

/** The name shown for the type ("Any Activator Heard" ...); empty for a code outside 0 to 7. */
juce::String alertName (AlertType type);

/** The setting that switches the type on; a null identifier for a code outside 0 to 7. */
juce::Identifier alertEnableSetting (AlertType type);

/** The setting naming the type's user sound file; a null identifier for a code outside 0 to 7. */
juce::Identifier alertSoundFileSetting (AlertType type);

/** The name of the type's built-in sound ("sonar ping" ...), shown while no file is chosen. */
juce::String builtInSoundName (AlertType type);

/** The embedded resource holding the type's built-in sound ("sonar_ping_mp3" ...), or nullptr. */
const char* builtInSoundResource (AlertType type);
