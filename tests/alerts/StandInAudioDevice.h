#pragma once

#include "alerts/SoundOutput.h"

#include <juce_audio_devices/juce_audio_devices.h>

/** An audio device that does nothing: it only tells a callback its sample rate and block size, so
    that a test can drive the callback by hand. */
class StandInAudioDevice final : public juce::AudioIODevice
{
public:
    StandInAudioDevice() : juce::AudioIODevice ("Stand-in", "Test") {}

    juce::StringArray getOutputChannelNames() override            { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override             { return {}; }
    juce::Array<double> getAvailableSampleRates() override        { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override           { return { blockSize }; }
    int getDefaultBufferSize() override                           { return blockSize; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override                                         {}
    bool isOpen() override                                        { return true; }
    void start (juce::AudioIODeviceCallback*) override            {}
    void stop() override                                          {}
    bool isPlaying() override                                     { return true; }
    juce::String getLastError() override                          { return {}; }
    int getCurrentBufferSizeSamples() override                    { return blockSize; }
    double getCurrentSampleRate() override                        { return sampleRate; }
    int getCurrentBitDepth() override                             { return 16; }
    juce::BigInteger getActiveOutputChannels() const override     { return 3; }
    juce::BigInteger getActiveInputChannels() const override      { return 0; }
    int getOutputLatencyInSamples() override                      { return 0; }
    int getInputLatencyInSamples() override                       { return 0; }

    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 512;
};

/** The process-wide sound output attached to a stand-in device while this lives; render() runs its
    audio callback. */
class SoundOutputHarness
{
public:
    SoundOutputHarness()
    {
        player->audioDeviceAboutToStart (&device);
        drain();
    }

    ~SoundOutputHarness()
    {
        drain();
        player->audioDeviceStopped();
    }

    /** Runs the callback for numSamples (whole blocks); returns the left channel's output. */
    juce::AudioBuffer<float> render (int numSamples)
    {
        const int blocks = (numSamples + StandInAudioDevice::blockSize - 1) / StandInAudioDevice::blockSize;
        juce::AudioBuffer<float> result (1, blocks * StandInAudioDevice::blockSize);
        juce::AudioBuffer<float> block (2, StandInAudioDevice::blockSize);

        for (int i = 0; i < blocks; ++i)
        {
            block.clear();
            player->audioDeviceIOCallbackWithContext (nullptr, 0, block.getArrayOfWritePointers(), 2,
                                                      StandInAudioDevice::blockSize, {});
            result.copyFrom (0, i * StandInAudioDevice::blockSize, block, 0, 0, StandInAudioDevice::blockSize);
        }

        return result;
    }

    /** The loudest sample over the next numSamples. */
    float peak (int numSamples)
    {
        const auto output = render (numSamples);
        return output.getMagnitude (0, 0, output.getNumSamples());
    }

    /** Plays out whatever is still sounding (a previous test's alerts). */
    void drain()
    {
        for (int i = 0; i < 60; ++i)
            if (peak ((int) StandInAudioDevice::sampleRate) == 0.0f)
                return;
    }

    juce::SharedResourcePointer<SoundOutput> player;
    StandInAudioDevice device;
};
