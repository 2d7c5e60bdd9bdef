#pragma once

#include <juce_core/juce_core.h>

/** The identifiers of the settings tree: its type and every setting's key.

    Each is one C++17 inline variable, so the whole program shares a single juce::Identifier per
    name, made once during static initialisation. An Identifier only holds a pooled juce::String
    (the pool is a function-local static created on first use), so these are safe to create before
    main() and to destroy after JUCE has shut down. Read and write the tree on the message thread.

    The type of each value and the default written into a tree that lacks it are listed beside the
    key; "no default" means the property stays absent until the user sets it, and readers treat
    absence as empty text, false or 0.
*/
namespace SettingsIds
{
    /** The type of the settings tree and the root tag of the settings file. */
    inline const juce::Identifier SKARVEL_SETTINGS { "SKARVEL_SETTINGS" };

    //==============================================================================
    inline const juce::Identifier settingsVersion          { "settingsVersion" };          ///< int, default 1; never compared
    inline const juce::Identifier userCallsign             { "userCallsign" };             ///< text, no default
    inline const juce::Identifier userLat                  { "userLat" };                  ///< decimal degrees as text, no default
    inline const juce::Identifier userLon                  { "userLon" };                  ///< decimal degrees as text, no default
    inline const juce::Identifier measurementSystem        { "measurementSystem" };        ///< int, default 0 (0 imperial, 1 metric)
    inline const juce::Identifier udpAddress               { "udpAddress" };               ///< text, default "224.0.0.1"
    inline const juce::Identifier udpPort                  { "udpPort" };                  ///< int (may be stored as text), default 2237
    inline const juce::Identifier highlightSpots           { "highlightSpots" };           ///< bool, default true
    inline const juce::Identifier clearWindowsOnFreqChange { "clearWindowsOnFreqChange" }; ///< bool, default false
    inline const juce::Identifier includePotaSpots         { "includePotaSpots" };         ///< bool, default true
    inline const juce::Identifier maxSpotAge               { "maxSpotAge" };               ///< int minutes, default 30
    inline const juce::Identifier hideQRT                  { "hideQRT" };                  ///< bool, no default
    inline const juce::Identifier muteAll                  { "muteAll" };                  ///< bool, no default
    inline const juce::Identifier muteIfWorked             { "muteIfWorked" };             ///< bool, default true
    inline const juce::Identifier myLogs                   { "myLogs" };                   ///< text: ADIF file paths, one per line; no default
    inline const juce::Identifier neededFirst              { "neededFirst" };              ///< bool, default true
    inline const juce::Identifier onlyNeededSpots          { "onlyNeededSpots" };          ///< bool, no default

    //==============================================================================
    // One enable flag (bool, no default) and one sound file path (text, no default) per alert type.
    inline const juce::Identifier anyActivatorHeardEnable         { "anyActivatorHeardEnable" };
    inline const juce::Identifier anyActivatorHeardSoundFile      { "anyActivatorHeardSoundFile" };
    inline const juce::Identifier newActivatorEnable              { "newActivatorEnable" };
    inline const juce::Identifier newActivatorSoundFile           { "newActivatorSoundFile" };
    inline const juce::Identifier callingMeEnable                 { "callingMeEnable" };
    inline const juce::Identifier callingMeSoundFile              { "callingMeSoundFile" };
    inline const juce::Identifier selectedActivatorHeardEnable    { "selectedActivatorHeardEnable" };
    inline const juce::Identifier selectedActivatorHeardSoundFile { "selectedActivatorHeardSoundFile" };
    inline const juce::Identifier selectedActivatorQSYEnable      { "selectedActivatorQSYEnable" };
    inline const juce::Identifier selectedActivatorQSYSoundFile   { "selectedActivatorQSYSoundFile" };
    inline const juce::Identifier selectedActivatorQRTEnable      { "selectedActivatorQRTEnable" };
    inline const juce::Identifier selectedActivatorQRTSoundFile   { "selectedActivatorQRTSoundFile" };
    inline const juce::Identifier txWatchdogEnable                { "txWatchdogEnable" };
    inline const juce::Identifier txWatchdogSoundFile             { "txWatchdogSoundFile" };
    inline const juce::Identifier neededReferenceEnable           { "neededReferenceEnable" };
    inline const juce::Identifier neededReferenceSoundFile        { "neededReferenceSoundFile" };
}
