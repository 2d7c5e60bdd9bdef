#include "logs/LogSaveLocation.h"

#include <juce_events/juce_events.h>

LogSaveLocation::LogSaveLocation (Chooser chooserToUse, const juce::File& startFolder)
    : lastLocation (startFolder.getFullPathName()),
      wildcard ("*.adi"),
      chooser (std::move (chooserToUse))
{
    jassert (chooser != nullptr);
}

juce::String LogSaveLocation::chooseSaveFile (const juce::String& title, const juce::String& suggestedName)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (chooser == nullptr)
        return {};

    const auto initialFile = juce::File (lastLocation).getChildFile (juce::File::createLegalFileName (suggestedName));
    const auto chosen = chooser (title, initialFile, wildcard.isNotEmpty() ? wildcard : juce::String ("*"));

    if (chosen == juce::File())
        return {};

    lastLocation = chosen.getParentDirectory().getFullPathName();
    return chosen.getFullPathName();
}

juce::File LogSaveLocation::getDefaultFolder()
{
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    const auto logs = desktop.getChildFile ("SOTA logs");
    return logs.exists() ? logs : desktop;
}
