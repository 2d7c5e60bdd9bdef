/*
 * Checks that the settings previews play through the alert player's shared sound output. One test
 * runs an output device through a harness and reads the output peak after each kind of preview
 * while every alert is muted. The other runs with no device and checks that repeated previews
 * leave no sounds held by the shared output.
 */
#include "alerts/StandInAudioDevice.h"
#include "settings/SettingsPanelTestSupport.h"
#include "support/GuiTestHelpers.h"

#include "activators/ActivatorRoster.h"
#include "logs/HunterLog.h"
#include "alerts/AlertPlayer.h"
#include "settings/SettingsIds.h"
#include "settings/SoundPreview.h"
#include "wsjtx/RadioStatus.h"

TEST (SoundPreview, thePlayButtonsSoundThroughTheSharedPlayerWhateverTheMuteSettings)
{
    juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
    // Every alert is muted, yet the peaks below must still rise above zero: previews ignore the
    // mute settings.
    settings.setProperty (SettingsIds::muteAll, true, nullptr);
    ActivatorRoster roster;
    HunterLog hunterLog;
    RadioStatus radio;
    AlertPlayer alertPlayer (settings, roster, hunterLog, radio);
    SoundOutputHarness audio;
    testhelpers::TempFolder folder;

    const auto preview = SoundPreview::through (alertPlayer);
    // Peaks are read over a quarter of a second's worth of samples at the device's sample rate.
    const int quarterSecond = (int) (StandInAudioDevice::sampleRate / 4);

    // Nothing has played yet, so the baseline peak must be exactly zero.
    EXPECT_EQ (audio.peak (quarterSecond), 0.0f);

    preview.playBuiltInSound (AlertType::txWatchdog);
    EXPECT_GT (audio.peak (quarterSecond), 0.01f);
    audio.drain();

    preview.playFile (settingspaneltest::writeWav (folder.file ("tone.wav")));
    EXPECT_GT (audio.peak (quarterSecond), 0.01f);
}

TEST (SoundPreview, withoutARunningDeviceThePlayButtonsLeaveNothingBehind)
{
    juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
    ActivatorRoster roster;
    HunterLog hunterLog;
    RadioStatus radio;
    AlertPlayer alertPlayer (settings, roster, hunterLog, radio);
    juce::SharedResourcePointer<SoundOutput> output;
    testhelpers::TempFolder folder;

    const auto preview = SoundPreview::through (alertPlayer);
    const auto wav = settingspaneltest::writeWav (folder.file ("tone.wav"));

    // Twenty rounds of both previews; with no device pulling audio, any sound the output kept
    // would show in the count below.
    for (int i = 0; i < 20; ++i)
    {
        preview.playBuiltInSound (AlertType::txWatchdog);
        preview.playFile (wav);
    }

    EXPECT_EQ (output->getNumSoundsHeld(), 0);
}
