#include "alerts/StandInAudioDevice.h"
#include "settings/SettingsPanelTestSupport.h"
#include "support/TestHelpers.h"

#include "activators/ActivatorRoster.h"
#include "logs/HunterLog.h"
#include "alerts/AlertPlayer.h"
#include "settings/SettingsIds.h"
#include "settings/SoundPreview.h"
#include "wsjtx/RadioStatus.h"

TEST (SoundPreview, thePlayButtonsSoundThroughTheSharedPlayerWhateverTheMuteSettings)
{
    juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
    settings.setProperty (SettingsIds::muteAll, true, nullptr);
    ActivatorRoster roster;
    HunterLog hunterLog;
    RadioStatus radio;
    AlertPlayer alertPlayer (settings, roster, hunterLog, radio);
    SoundPlayerHarness audio;
    testhelpers::TempFolder folder;

    const auto preview = SoundPreview::through (alertPlayer);
    const int quarterSecond = (int) (StandInAudioDevice::sampleRate / 4);

    EXPECT_EQ (audio.peak (quarterSecond), 0.0f);

    preview.playBuiltInSound (AlertType::txWatchdog);
    EXPECT_GT (audio.peak (quarterSecond), 0.01f);
    audio.drain();

    preview.playFile (settingspaneltest::writeWav (folder.file ("tone.wav")));
    EXPECT_GT (audio.peak (quarterSecond), 0.01f);
}
