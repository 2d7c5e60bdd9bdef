/*
 * Shows a native, modal save dialog and returns the chosen file, or an empty File when cancelled.
 */
#include "ui/NativeSaveDialog.h"

juce::File NativeSaveDialog::chooseFile (const juce::String& title, const juce::File& initialFile,
                                         const juce::String& pattern)
{
    juce::FileChooser dialog (title, initialFile, pattern, true);
    // The argument asks for the overwrite warning.
    return dialog.browseForFileToSave (true) ? dialog.getResult() : juce::File();
}
