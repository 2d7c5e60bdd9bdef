/*
 * Adds a play button to the file-path row and limits the row to sound files. The constructor
 * registers the framework's basic formats, and both the browse wildcard and getValidAudioFile are
 * checked against that one manager. play() asks getValidAudioFile first and falls back to the
 * built-in sound through onPlay when it returns File().
 */
#include "settings/AudioFilePathPropertyComponent.h"

#include "ui/IconPaths.h"

AudioFilePathPropertyComponent::AudioFilePathPropertyComponent (const juce::ValueTreePropertyWithDefault& property,
                                                                const juce::String& name,
                                                                std::function<void (const juce::File&)> playFileToUse,
                                                                std::function<void()> onPlayToUse)
    : FilePathPropertyComponent (property, name, "*", {}),
      playFile (std::move (playFileToUse)),
      playButton ([this] (juce::Graphics& g, juce::Rectangle<int> bounds, bool highlighted, bool)
                  { drawRowIcon (g, speakerIconPath(), bounds, highlighted); },
                  [this] { play(); }, "Play sound"),
      onPlay (std::move (onPlayToUse))
{
    // Must run before the wildcard is built, since the wildcard lists only registered formats.
    formats.registerBasicFormats();
    setWildcard (formats.getWildcardForAllFormats());
    addAndMakeVisible (playButton);
}

juce::File AudioFilePathPropertyComponent::getValidAudioFile()
{
    const auto text = getPathField().getText();

    if (text.isEmpty())
        return {};

    const auto file = resolvePath (text);

    // An existing file whose extension no registered format claims counts as no audio file, so
    // play() falls back to the built-in sound.
    if (! file.existsAsFile() || formats.findFormatForFileExtension (file.getFileExtension()) == nullptr)
        return {};

    return file;
}

void AudioFilePathPropertyComponent::play()
{
    const auto file = getValidAudioFile();

    if (file != juce::File())
    {
        if (playFile != nullptr)
            playFile (file);
    }
    else if (onPlay != nullptr)
    {
        onPlay();
    }
}

void AudioFilePathPropertyComponent::resized()
{
    constexpr int margin = 5;
    const auto remaining = getWidth() - margin;
    // A square as high as the row, narrowed when the row is narrower; e.g. width 300 and height 25
    // give remaining 295 and a 25 px button at x 270, and the browse button then ends at 270.
    const auto playWidth = juce::jmax (0, juce::jmin (remaining, getHeight()));

    playButton.setBounds (remaining - playWidth, 2, playWidth, juce::jmax (0, getHeight() - 4));
    layOutPathAndBrowse (remaining - playWidth);
}
