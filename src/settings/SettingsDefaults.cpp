#include "settings/SettingsDefaults.h"

#include "settings/SettingsIds.h"
#include "radio/Callsigns.h"

namespace
{
    void setIfAbsent (juce::ValueTree& settings, const juce::Identifier& key, const juce::var& value)
    {
        // An absent property reads as void; so does one explicitly set to void, which holds nothing.
        if (settings[key].isVoid())
            settings.setProperty (key, value, nullptr);
    }
}

void applySettingsDefaults (juce::ValueTree& settings)
{
    // The order is the order in which a first start writes them into the file.
    setIfAbsent (settings, SettingsIds::settingsVersion,          SettingsDefaults::settingsVersion);
    setIfAbsent (settings, SettingsIds::measurementSystem,        SettingsDefaults::measurementSystem);
    setIfAbsent (settings, SettingsIds::udpAddress,               juce::String (SettingsDefaults::udpAddress));
    setIfAbsent (settings, SettingsIds::udpPort,                  SettingsDefaults::udpPort);
    setIfAbsent (settings, SettingsIds::highlightSpots,           SettingsDefaults::highlightSpots);
    setIfAbsent (settings, SettingsIds::clearWindowsOnFreqChange, SettingsDefaults::clearWindowsOnFreqChange);
    setIfAbsent (settings, SettingsIds::includePotaSpots,         SettingsDefaults::includePotaSpots);
    setIfAbsent (settings, SettingsIds::maxSpotAge,               SettingsDefaults::maxSpotAge);
    setIfAbsent (settings, SettingsIds::muteIfWorked,             SettingsDefaults::muteIfWorked);
    setIfAbsent (settings, SettingsIds::neededFirst,              SettingsDefaults::neededFirst);
    setIfAbsent (settings, SettingsIds::runningLogEnabled,        SettingsDefaults::runningLogEnabled);
    setIfAbsent (settings, SettingsIds::forwardContacts,          SettingsDefaults::forwardContacts);
    setIfAbsent (settings, SettingsIds::forwardAddress,           juce::String (SettingsDefaults::forwardAddress));
    setIfAbsent (settings, SettingsIds::forwardPort,              SettingsDefaults::forwardPort);
    setIfAbsent (settings, SettingsIds::forwardId,                juce::String (SettingsDefaults::forwardId));

    // A callsign typed into the file by hand ("k9spk ") is kept as the settings panel stores one, so
    // that it matches the callsigns WSJT-X decodes.
    if (settings.hasProperty (SettingsIds::userCallsign))
    {
        const auto callsign = settings[SettingsIds::userCallsign].toString();

        if (normalisedCallsign (callsign) != callsign)
            settings.setProperty (SettingsIds::userCallsign, normalisedCallsign (callsign), nullptr);
    }
}

juce::File getSettingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile ("Skarvel")
               .getChildFile ("Skarvel Settings.xml");
}
