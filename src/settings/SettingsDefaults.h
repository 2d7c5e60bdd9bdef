#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The values that a settings tree gets for the keys it lacks, and where the settings file lives. */
namespace SettingsDefaults
{
    inline constexpr int         settingsVersion          = 1;
    inline constexpr int         measurementSystem        = 0;    ///< imperial
    inline constexpr const char* udpAddress               = "224.0.0.1";
    inline constexpr int         udpPort                  = 2237;
    inline constexpr bool        highlightSpots           = true;
    inline constexpr bool        clearWindowsOnFreqChange = false;
    inline constexpr bool        includePotaSpots         = true;
    inline constexpr int         maxSpotAge               = 30;   ///< minutes
    inline constexpr bool        muteIfWorked             = true;
    inline constexpr bool        neededFirst              = true;
}

/** Writes the default value into each defaulted setting that the tree lacks, and keeps the
    operator's callsign as the settings panel stores it (trimmed, upper case).

    Only absent properties are filled; a present value is never touched, whatever it holds (an
    empty "udpAddress" stays empty), except that a callsign read from the file in lower case or
    with blanks around it is stored tidied. Integers are written as int, booleans as bool and text
    as String. The main component calls this once at start-up, right after the settings file is
    loaded and the log installed, before anything reads the settings. Message thread.
*/
void applySettingsDefaults (juce::ValueTree& settings);

/** The settings file: "Skarvel Settings.xml" in the folder "Skarvel" of the per-user
    application-data folder. The folder is created by the first save, not here. */
juce::File getSettingsFile();
