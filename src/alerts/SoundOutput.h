#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <memory>

//==============================================================================
/** The program's one sound output: a juce::SoundPlayer behind an audio callback that knows whether an
    audio device is running. A sound starts only while one runs: the player lets go of a sound only when
    its playback reaches the end, so with no device every sound started would stay in memory for good.
    The first sound refused for want of a device is logged, and so is the device that comes back after it.

    A shared object (juce::SharedResourcePointer): AlertSoundDevice attaches it to its audio device,
    the alert player and the settings panel's play buttons play through it. play() runs on the message
    thread; the device callbacks come from whichever thread starts or stops the device and from the
    audio thread.
*/
class SoundOutput final : public juce::AudioIODeviceCallback
{
public:
    SoundOutput();
    ~SoundOutput() override;

    //==============================================================================
    /** Starts the reader's sound if an audio device is running (the sound then owns the reader);
        returns true when it started. */
    bool play (std::unique_ptr<juce::AudioFormatReader> reader);

    /** Starts an audio file in a known format if an audio device is running; returns true when it started. */
    bool play (const juce::File& file);

    /** True between a device's start and its stop. */
    bool isDeviceRunning() const noexcept        { return running.load(); }

    /** Sounds started and not yet let go of (each holds its reader and decoder). */
    int getNumSoundsHeld() const noexcept        { return held->load(); }

    //==============================================================================
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels,
                                           int numSamples, const juce::AudioIODeviceCallbackContext&) override;
    void audioDeviceAboutToStart (juce::AudioIODevice*) override;
    void audioDeviceStopped() override;
    void audioDeviceError (const juce::String& errorMessage) override;

private:
    // Declared before the player: the player's sounds count themselves off here when it deletes them.
    std::shared_ptr<std::atomic<int>> held { std::make_shared<std::atomic<int>> (0) };
    std::atomic<bool> running { false };
    std::atomic<bool> silenceLogged { false };
    juce::AudioFormatManager formats;
    juce::SoundPlayer player;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundOutput)
};
