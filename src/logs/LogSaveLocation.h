#pragma once

#include <juce_core/juce_core.h>

#include <functional>

//==============================================================================
/** Where the next ADIF log file goes: the folder the operator chose last (it starts as "SOTA logs" on the
    desktop, or the desktop itself) and the save dialog that confirms each file.

    Owned by ContactRecorder for its whole life; not saved between runs. Message thread only: the
    dialog is modal. The dialog is a replaceable function, so that tests confirm or cancel without one.
*/
class LogSaveLocation final
{
public:
    /** Shows a save dialog with this title, starting on initialFile and offering files matching pattern;
        returns the file the operator confirmed, or juce::File() when the dialog was cancelled. */
    using Chooser = std::function<juce::File (const juce::String& title, const juce::File& initialFile,
                                              const juce::String& pattern)>;

    /** Starts in startFolder (normally the default folder); without a chooser the framework's native save
        dialog is used. */
    explicit LogSaveLocation (Chooser chooserToUse = {}, const juce::File& startFolder = getDefaultFolder());

    /** Asks for the file to save: the dialog starts in the last folder on suggestedName made legal as a
        file name (no folder separators or other characters file systems refuse, at most 128 characters).
        Returns the chosen file's full path and remembers its folder, or returns the empty text and keeps
        the folder when the dialog was cancelled. */
    juce::String chooseSaveFile (const juce::String& title, const juce::String& suggestedName);

    /** The folder the dialog starts in, as a full path. */
    const juce::String& getLastLocation() const noexcept    { return lastLocation; }

    /** The dialog's file pattern, "*.adi". */
    const juce::String& getWildcard() const noexcept        { return wildcard; }

    /** The desktop's "SOTA logs" folder if it exists, otherwise the desktop. */
    static juce::File getDefaultFolder();

    /** The framework's native save dialog, run modally, warning before a file is overwritten. */
    static juce::File showNativeSaveDialog (const juce::String& title, const juce::File& initialFile,
                                            const juce::String& pattern);

private:
    //==============================================================================
    juce::String lastLocation;
    juce::String wildcard;
    Chooser chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogSaveLocation)
};
