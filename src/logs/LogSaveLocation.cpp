/*
 * Remembers the folder of the last confirmed save and runs each save dialog through a replaceable
 * function, which defaults to the framework's native dialog.
 */
#include "logs/LogSaveLocation.h"

#include <juce_gui_basics/juce_gui_basics.h>

LogSaveLocation::LogSaveLocation (Chooser chooserToUse, const juce::File& startFolder)
    : lastLocation (startFolder.getFullPathName()),
      wildcard ("*.adi"),
      chooser (chooserToUse != nullptr ? std::move (chooserToUse) : Chooser (showNativeSaveDialog))
{
}

juce::String LogSaveLocation::chooseSaveFile (const juce::String& title, const juce::String& suggestedName)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto initialFile = juce::File (lastLocation).getChildFile (juce::File::createLegalFileName (suggestedName));
    const auto chosen = chooser (title, initialFile, wildcard.isNotEmpty() ? wildcard : juce::String ("*"));

    // A cancel returns empty text and leaves lastLocation as it was, so the next dialog opens in
    // the same folder.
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

juce::File LogSaveLocation::showNativeSaveDialog (const juce::String& title, const juce::File& initialFile,
                                                  const juce::String& pattern)
{
    juce::FileChooser dialog (title, initialFile, pattern, true);
    // The true asks for an overwrite warning; a cancelled dialog yields juce::File(), which
    // chooseSaveFile() treats as a cancel.
    return dialog.browseForFileToSave (true) ? dialog.getResult() : juce::File();
}
