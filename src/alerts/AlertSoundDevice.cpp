/*
 * Attaches the shared SoundOutput to a device manager, opening the default output device first
 * when asked, and detaches it again on destruction.
 */
#include "alerts/AlertSoundDevice.h"

AlertSoundDevice::~AlertSoundDevice()
{
    deviceManager.removeAudioCallback (&*soundOutput);
}

void AlertSoundDevice::open (bool openDefaultDevice)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (openDefaultDevice)
    {
        // No inputs and two output channels; a failure is only logged.
        const auto error = deviceManager.initialiseWithDefaultDevices (0, 2);

        if (error.isNotEmpty())
            juce::Logger::writeToLog ("AudioDeviceManager initialization error: " + error);
    }

    // Attached even when no device opened, so SoundOutput refuses sounds until a device starts.
    deviceManager.addAudioCallback (&*soundOutput);
}
