/*
 * Binds file previews to one SoundOutput reference shared by every copy, and built-in previews to
 * the alert player by reference.
 */
#include "settings/SoundPreview.h"

#include "alerts/AlertPlayer.h"
#include "alerts/SoundOutput.h"

#include <memory>

SoundPreview SoundPreview::through (AlertPlayer& alertPlayer)
{
    auto output = std::make_shared<juce::SharedResourcePointer<SoundOutput>>();

    return { [output] (const juce::File& file) { (*output)->play (file); },
             [&alertPlayer] (AlertType type) { alertPlayer.playBuiltInSound (type); } };
}
