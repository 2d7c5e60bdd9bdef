#include "app/WineRepaintTimer.h"
#include "logs/LogSaveLocation.h"
#include "logs/SystemReport.h"
#include "logs/TimestampedLogger.h"
#include "settings/SettingsDefaults.h"
#include "settings/SettingsIds.h"
#include "settings/ValueTreeFile.h"
#include "spots/SpotterBase.h"

#include "support/CapturingLogger.h"
#include "support/LoopbackHttpServer.h"
#include "support/GuiTestHelpers.h"

// What differs when the program runs on Windows: where its files go, how a file that another
// program holds open is replaced, the system's HTTP client, and (under Wine) repainting. The path
// tests check Windows' own folders and are skipped elsewhere; the rest hold on every platform.

#if JUCE_WINDOWS
namespace
{
    juce::File windowsFolder (const char* variable)
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable (variable, {}));
    }
}
#endif

//==============================================================================
TEST (WindowsPlatform, settingsAndLogLiveInTheUsersRoamingApplicationData)
{
   #if ! JUCE_WINDOWS
    GTEST_SKIP() << "checks Windows' per-user folders";
   #else
    const auto profile = windowsFolder ("USERPROFILE");
    const auto appData = windowsFolder ("APPDATA");
    ASSERT_TRUE (profile.isDirectory());
    ASSERT_EQ (appData, profile.getChildFile ("AppData").getChildFile ("Roaming"));

    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory), appData);
    EXPECT_EQ (getSettingsFile().getFullPathName(), appData.getFullPathName() + "\\Skarvel\\Skarvel Settings.xml");

    // The log file of the program (its name is the application's) sits beside the settings folder.
    const auto name = "SkarvelWindowsTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    {
        TimestampedLogger logger (name);
        logger.logMessage ("written on Windows");
    }
    const auto logFile = appData.getChildFile (name + ".log");
    ASSERT_TRUE (logFile.existsAsFile());
    EXPECT_TRUE (logFile.loadFileAsString().contains ("] written on Windows\r\n"));
    logFile.deleteFile();
   #endif
}

TEST (WindowsPlatform, adifFilesStartInSotaLogsOnTheUsersDesktop)
{
   #if ! JUCE_WINDOWS
    GTEST_SKIP() << "checks Windows' per-user folders";
   #else
    const auto desktop = windowsFolder ("USERPROFILE").getChildFile ("Desktop");
    ASSERT_EQ (juce::File::getSpecialLocation (juce::File::userDesktopDirectory), desktop);

    const auto sotaLogs = desktop.getChildFile ("SOTA logs");
    if (sotaLogs.exists())
        GTEST_SKIP() << "this desktop has a SOTA logs folder of its own; scripts/windows runs in a fresh Wine prefix";

    ASSERT_TRUE (desktop.createDirectory());
    EXPECT_EQ (LogSaveLocation::getDefaultFolder(), desktop);
    ASSERT_TRUE (sotaLogs.createDirectory());
    const LogSaveLocation::Chooser cancel = [] (const juce::String&, const juce::File&, const juce::String&) { return juce::File(); };
    EXPECT_EQ (LogSaveLocation (cancel).getLastLocation(), desktop.getFullPathName() + "\\SOTA logs");
    sotaLogs.deleteRecursively();
   #endif
}

//==============================================================================
// Windows refuses to replace a file that another program has open without sharing its deletion
// (an editor, a virus scanner, a backup tool); POSIX systems and Wine replace it under the reader.
// Either way the settings file is whole afterwards, no temporary file stays, and a failure is
// reported.
TEST (WindowsPlatform, settingsSaveOverAFileThatAnotherProgramHoldsOpen)
{
    testhelpers::TempFolder temp;
    const auto file = temp.file ("Skarvel Settings.xml");

    juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
    settings.setProperty (SettingsIds::userCallsign, "G4OLD", nullptr);
    ASSERT_EQ (saveTreeToFile (settings, file), "");
    ASSERT_EQ (saveTreeToFile (settings, file), "");   // over an existing, closed file
    const auto oldText = file.loadFileAsString();

    settings.setProperty (SettingsIds::userCallsign, "G4NEW", nullptr);
    juce::String error;
    testhelpers::CapturingLogger log;
    {
        juce::FileInputStream reader (file);
        ASSERT_TRUE (reader.openedOk());
        error = saveTreeToFile (settings, file);
        EXPECT_EQ (reader.readEntireStreamAsString(), oldText) << "the reader keeps what it opened";
    }

    // Replaced whole, or kept whole with the failure reported and logged.
    if (error.isEmpty())
    {
        EXPECT_TRUE (file.loadFileAsString().contains ("G4NEW"));
        EXPECT_TRUE (log.getLines().isEmpty());
    }
    else
    {
        EXPECT_EQ (error, "Problem writing file to: " + file.getFullPathName());
        EXPECT_EQ (log.getLines(), juce::StringArray ("saveTreeToFile error: " + error));
        EXPECT_EQ (file.loadFileAsString(), oldText);
    }
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                      | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
        << "no temporary file stays beside the settings";

    // Once the other program lets go, the next save goes through.
    ASSERT_EQ (saveTreeToFile (settings, file), "");
    juce::ValueTree loaded (SettingsIds::SKARVEL_SETTINGS);
    ASSERT_EQ (loadTreeFromFile (loaded, file, "SKARVEL_SETTINGS"), "");
    EXPECT_EQ (loaded[SettingsIds::userCallsign], juce::var ("G4NEW"));
}

//==============================================================================
// The spot services are reached over HTTPS through the system's client (WinINet on Windows, curl
// elsewhere). No TLS server runs on 127.0.0.1 here, so plain HTTP shows the client works, and an
// https address on the same plain server must fail as no answer, quickly, never as a success.
TEST (WindowsPlatform, systemHttpClientAgainstTheLoopbackServer)
{
    LoopbackHttpServer server;
    ASSERT_TRUE (server.isListening());
    server.setAnswer ("/api/spots/epoch", "e6b1c0");
    server.setAnswer ("/busy", "{\"message\":\"busy\"}", 503);

    const auto plain = SpotterBase::fetch (juce::URL (server.getBaseUrl() + "/api/spots/epoch"));
    EXPECT_EQ (plain.status, 200);
    EXPECT_EQ (plain.text, "e6b1c0");
    EXPECT_EQ (server.getHeaderValues ("User-Agent"), juce::StringArray (SpotterBase::userAgent()));

    const auto busy = SpotterBase::fetch (juce::URL (server.getBaseUrl() + "/busy"));
    EXPECT_EQ (busy.status, 503);
    EXPECT_EQ (busy.text, "{\"message\":\"busy\"}");

    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto tls = SpotterBase::fetch (juce::URL ("https://127.0.0.1:" + juce::String (server.getPort()) + "/api/spots/epoch"),
                                         10000);
    EXPECT_EQ (tls.status, 0) << tls.text;
    EXPECT_TRUE (tls.asksToBackOff());
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 15000.0);
}

//==============================================================================
namespace
{
    /** Counts its paints. */
    class PaintCounter final : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override   { g.fillAll (juce::Colours::black); ++paints; }
        int paints = 0;
    };
}

// Under Wine the framework's own repaint never comes after the first paint; the application's
// repaint timer must make a window redraw what was marked dirty. Elsewhere the timer stays off
// and the framework repaints by itself.
TEST (WindowsPlatform, windowRedrawsAfterItsFirstPaint)
{
    SKARVEL_REQUIRE_DISPLAY();

    WineRepaintTimer wineRepaint;
   #if JUCE_WINDOWS
    EXPECT_EQ (wineRepaint.isRepainting(), isRunningUnderWine());
   #else
    EXPECT_FALSE (wineRepaint.isRepainting());
    EXPECT_FALSE (isRunningUnderWine());
   #endif

    PaintCounter window;
    window.setBounds (40, 40, 120, 80);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return window.paints > 0; }, 10000));

    const auto before = window.paints;
    window.repaint();
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return window.paints > before; }, 5000));
}
