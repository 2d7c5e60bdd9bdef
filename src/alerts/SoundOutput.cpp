/*
 * Plays alert sounds through a juce::SoundPlayer, refusing to start any while no audio device runs
 * and logging that once per silent stretch. Each started sound is wrapped in a HeldSound that
 * raises a shared counter on construction and lowers it on destruction, so getNumSoundsHeld counts
 * the sounds the player still owns. The device callbacks forward to the player and set the running
 * flag that play checks before starting anything.
 */
#include "alerts/SoundOutput.h"

namespace
{
    /** A sound as the player holds it: counted from its start until the player deletes it. */
    class HeldSound final : public juce::AudioFormatReaderSource
    {
    public:
        // The source takes ownership of the released reader (the true flag), and the shared_ptr
        // keeps the counter alive for as long as any sound refers to it.
        HeldSound (std::unique_ptr<juce::AudioFormatReader> soundReader, std::shared_ptr<std::atomic<int>> counter)
            : juce::AudioFormatReaderSource (soundReader.release(), true), count (std::move (counter))
        {
            ++*count;
        }

        ~HeldSound() override
        {
            --*count;
        }

    private:
        std::shared_ptr<std::atomic<int>> count;
    };
}

//==============================================================================
SoundOutput::SoundOutput()
{
    formats.registerBasicFormats();
}

SoundOutput::~SoundOutput() = default;

//==============================================================================
bool SoundOutput::play (std::unique_ptr<juce::AudioFormatReader> reader)
{
    if (reader == nullptr)
        return false;

    if (! running.load())
    {
        // exchange lets only the first refusal write the line; later refusals see true until a
        // device starts again and clears it.
        if (! silenceLogged.exchange (true))
            juce::Logger::writeToLog ("Alert sounds are silent: no audio device is running");

        return false;
    }

    const auto sampleRate = reader->sampleRate;
    // The sample rate is read before the reader moves into the sound; passing true lets the player
    // delete the sound when it finishes.
    player.play (new HeldSound (std::move (reader), held), true, sampleRate);
    return true;
}

bool SoundOutput::play (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    // createReaderFor gives null for an unknown format, which the reader overload turns into
    // false.
    return play (std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file)));
}

//==============================================================================
void SoundOutput::audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                                    float* const* outputChannelData, int numOutputChannels,
                                                    int numSamples, const juce::AudioIODeviceCallbackContext& context)
{
    player.audioDeviceIOCallbackWithContext (inputChannelData, numInputChannels, outputChannelData,
                                             numOutputChannels, numSamples, context);
}

void SoundOutput::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    player.audioDeviceAboutToStart (device);
    // A null device counts as not running.
    running = device != nullptr;

    // The recovery is logged only when a refusal was logged, and clearing the flag lets the next
    // silent stretch log again.
    if (device != nullptr && silenceLogged.exchange (false))
        juce::Logger::writeToLog ("Alert sounds are heard again: audio device \"" + device->getName() + "\" is running");
}

void SoundOutput::audioDeviceStopped()
{
    // Cleared before the player stops, so play refuses new sounds while the device goes.
    running = false;
    player.audioDeviceStopped();
}

void SoundOutput::audioDeviceError (const juce::String& errorMessage)
{
    player.audioDeviceError (errorMessage);
}
