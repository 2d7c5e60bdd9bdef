#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework's native save dialog, as the program's LogSaveLocation asks for each ADIF file. Nothing to
    own: one static call, message thread only (the dialog is modal). */
struct NativeSaveDialog final
{
    /** Shows the dialog with this title, starting on initialFile and offering files matching pattern, and
        warns before a file is overwritten; returns the confirmed file, or juce::File() when cancelled. */
    static juce::File chooseFile (const juce::String& title, const juce::File& initialFile, const juce::String& pattern);
};
