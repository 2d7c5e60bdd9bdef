#pragma once

#include "settings/FilePathPropertyComponent.h"

#include <juce_audio_formats/juce_audio_formats.h>

//==============================================================================
/** A settings row holding the path of an alert's sound file: the file-path row with a play button that
    plays the chosen file or, while no valid audio file is set, the alert's built-in sound. The browse
    dialog offers the audio formats the framework can read.

    Owned by the settings panel; message thread only.
*/
class AudioFilePathPropertyComponent final : public FilePathPropertyComponent
{
public:
    /** property: the sound-file setting, whose default is the built-in sound's name; playFile: plays a file;
        onPlay: plays the built-in sound. */
    AudioFilePathPropertyComponent (const juce::ValueTreePropertyWithDefault& property, const juce::String& name,
                                    std::function<void (const juce::File&)> playFile, std::function<void()> onPlay);

    /** The file the field names when it is an existing file in a format we can read; File() otherwise. */
    juce::File getValidAudioFile();

    /** Plays the chosen file, or the built-in sound when there is no valid audio file (the play button). */
    void play();

    juce::Button& getPlayButton() noexcept   { return playButton; }

    void resized() override;

private:
    std::function<void (const juce::File&)> playFile;
    IconButton playButton;
    std::function<void()> onPlay;
    juce::AudioFormatManager formats;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioFilePathPropertyComponent)
};
