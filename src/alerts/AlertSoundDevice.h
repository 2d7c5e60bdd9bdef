#pragma once

#include "alerts/SoundOutput.h"

#include <juce_audio_devices/juce_audio_devices.h>

//==============================================================================
/** The sound card the alerts play through: opens the default output device (unless told not to, as
    tests do, so that no sound card is touched) and attaches the program's SoundOutput to it until it
    goes. A device that cannot be opened is one log line; the program goes on without sound.

    Owned by the main component. Message thread; the device calls the SoundOutput on the audio thread.
*/
class AlertSoundDevice final
{
public:
    AlertSoundDevice() = default;
    ~AlertSoundDevice();

    /** Opens the default output device when asked to, and attaches the SoundOutput. Call once, after
        the log is set up. */
    void open (bool openDefaultDevice);

private:
    juce::AudioDeviceManager deviceManager;
    juce::SharedResourcePointer<SoundOutput> soundOutput;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertSoundDevice)
};
