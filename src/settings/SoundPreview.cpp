#include "settings/SoundPreview.h"

#include "alerts/AlertPlayer.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

SoundPreview SoundPreview::through (AlertPlayer& alertPlayer)
{
    auto player = std::make_shared<juce::SharedResourcePointer<juce::SoundPlayer>>();

    return { [player] (const juce::File& file) { (*player)->play (file); },
             [&alertPlayer] (AlertType type) { alertPlayer.playBuiltInSound (type); } };
}
