/*
 * Maps each alert type code to its display name, its enable and sound-file setting identifiers,
 * and its built-in sound name and resource, through one static table indexed by the code. Every
 * public lookup goes through infoFor, which returns null for a code outside the valid range. Each
 * lookup therefore falls back to an empty string, a null identifier or nullptr instead of reading
 * past the table.
 */
#include "alerts/AlertType.h"

#include "settings/SettingsIds.h"

namespace
{
    // One row per alert type; the identifiers are held by reference to the settings' own objects,
    // not copied into the row.
    struct AlertTypeInfo
    {
        const char* name;
        const juce::Identifier& enableSetting;
        const juce::Identifier& soundFileSetting;
        const char* soundName;
        const char* soundResource;
    };

    // Rows must stay in code order because the code is the index: row 0 is anyActivatorHeard and
    // row 7 is neededReference. The static table is built on the first call.
    const AlertTypeInfo* infoFor (AlertType type)
    {
        // Type 1 is announced when an activator that this run has not seen spotted before gets a
        // spot; it shares the sonar ping with "Any Activator Heard", as does type 7, a spot of a summit or
        // park that the operator has never worked.
        static const AlertTypeInfo table[numAlertTypes] = {
            { "Any Activator Heard",      SettingsIds::anyActivatorHeardEnable,      SettingsIds::anyActivatorHeardSoundFile,      "sonar ping",     "sonar_ping_mp3" },
            { "New Activator Spotted",    SettingsIds::newActivatorEnable,           SettingsIds::newActivatorSoundFile,           "sonar ping",     "sonar_ping_mp3" },
            { "Someone Is Calling Me",    SettingsIds::callingMeEnable,              SettingsIds::callingMeSoundFile,              "telephone ring", "phone_ring_mp3" },
            { "Selected Activator Heard", SettingsIds::selectedActivatorHeardEnable, SettingsIds::selectedActivatorHeardSoundFile, "soft alarm",     "warning_beep_mp3" },
            { "Selected Activator QSY",   SettingsIds::selectedActivatorQSYEnable,   SettingsIds::selectedActivatorQSYSoundFile,   "detuned piano",  "piano_out_of_tune_mp3" },
            { "Selected Activator QRT",   SettingsIds::selectedActivatorQRTEnable,   SettingsIds::selectedActivatorQRTSoundFile,   "uh oh",          "uh_oh_mp3" },
            { "TX Watchdog",              SettingsIds::txWatchdogEnable,             SettingsIds::txWatchdogSoundFile,             "woof woof",      "dog_bark_mp3" },
            { "Needed Reference Spotted", SettingsIds::neededReferenceEnable,        SettingsIds::neededReferenceSoundFile,        "sonar ping",     "sonar_ping_mp3" },
        };

        // The bounds check comes first: a type cast from an out-of-range int such as 8 or -1 would
        // otherwise index past the table.
        return isValidAlertType (type) ? &table[static_cast<int> (type)] : nullptr;
    }
}

//==============================================================================
bool isValidAlertType (AlertType type) noexcept
{
    // An enum class can still hold any int through a cast, so the underlying value is what gets
    // checked.
    const auto code = static_cast<int> (type);
    return code >= 0 && code < numAlertTypes;
}

juce::String alertName (AlertType type)
{
    auto* info = infoFor (type);
    // A null row yields an empty string rather than a string built from a null pointer.
    return info != nullptr ? juce::String (info->name) : juce::String();
}

juce::Identifier alertEnableSetting (AlertType type)
{
    auto* info = infoFor (type);
    return info != nullptr ? info->enableSetting : juce::Identifier();
}

juce::Identifier alertSoundFileSetting (AlertType type)
{
    auto* info = infoFor (type);
    return info != nullptr ? info->soundFileSetting : juce::Identifier();
}

juce::String builtInSoundName (AlertType type)
{
    auto* info = infoFor (type);
    return info != nullptr ? juce::String (info->soundName) : juce::String();
}

const char* builtInSoundResource (AlertType type)
{
    auto* info = infoFor (type);
    return info != nullptr ? info->soundResource : nullptr;
}
