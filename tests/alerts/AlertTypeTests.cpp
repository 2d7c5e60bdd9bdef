/*
 * Checks, for the alert codes 0 through 7, the display name, the enable and sound-file setting
 * identifiers, the built-in sound's name and resource name, and that each resource exists in
 * BinaryData. It also checks that codes outside that range are reported invalid and give empty
 * names, invalid settings and a null resource.
 */
#include "support/GuiTestHelpers.h"

#include "alerts/AlertType.h"

#include <BinaryData.h>

TEST (AlertType, tableOfNamesSettingsAndBuiltInSounds)
{
    struct Row { int code; const char* name; const char* enable; const char* soundFile; const char* soundName; const char* resource; };

    const Row rows[] = {
        { 0, "Any Activator Heard",      "anyActivatorHeardEnable",      "anyActivatorHeardSoundFile",      "sonar ping",     "sonar_ping_mp3" },
        { 1, "New Activator Spotted",    "newActivatorEnable",           "newActivatorSoundFile",           "sonar ping",     "sonar_ping_mp3" },
        { 2, "Someone Is Calling Me",    "callingMeEnable",              "callingMeSoundFile",              "telephone ring", "phone_ring_mp3" },
        { 3, "Selected Activator Heard", "selectedActivatorHeardEnable", "selectedActivatorHeardSoundFile", "soft alarm",     "warning_beep_mp3" },
        { 4, "Selected Activator QSY",   "selectedActivatorQSYEnable",   "selectedActivatorQSYSoundFile",   "detuned piano",  "piano_out_of_tune_mp3" },
        { 5, "Selected Activator QRT",   "selectedActivatorQRTEnable",   "selectedActivatorQRTSoundFile",   "uh oh",          "uh_oh_mp3" },
        { 6, "TX Watchdog",              "txWatchdogEnable",             "txWatchdogSoundFile",             "woof woof",      "dog_bark_mp3" },
        { 7, "Needed Reference Spotted", "neededReferenceEnable",        "neededReferenceSoundFile",        "sonar ping",     "sonar_ping_mp3" },
    };

    for (const auto& row : rows)
    {
        // Each row carries its own numeric code, so the table checks the cast value rather than
        // the row's position.
        const auto type = static_cast<AlertType> (row.code);
        EXPECT_TRUE (isValidAlertType (type));
        EXPECT_EQ (alertName (type), row.name);
        EXPECT_EQ (alertEnableSetting (type).toString(), row.enable);
        EXPECT_EQ (alertSoundFileSetting (type).toString(), row.soundFile);
        EXPECT_EQ (builtInSoundName (type), row.soundName);
        // ASSERT stops this test here on a null resource, so EXPECT_STREQ never compares against a
        // null pointer.
        ASSERT_NE (builtInSoundResource (type), nullptr);
        EXPECT_STREQ (builtInSoundResource (type), row.resource);

        int size = 0;
        // The streamed resource name identifies which row failed when the embedded data lacks that
        // resource.
        EXPECT_NE (BinaryData::getNamedResource (row.resource, size), nullptr) << row.resource;
    }

    // These probe below the range (-1), just past the last valid code (7 + 1 = 8), and far beyond
    // it.
    for (int code : { -1, 8, 1000 })
    {
        const auto type = static_cast<AlertType> (code);
        EXPECT_FALSE (isValidAlertType (type));
        EXPECT_EQ (alertName (type), "");
        EXPECT_FALSE (alertEnableSetting (type).isValid());
        EXPECT_FALSE (alertSoundFileSetting (type).isValid());
        EXPECT_EQ (builtInSoundName (type), "");
        EXPECT_EQ (builtInSoundResource (type), nullptr);
    }
}
