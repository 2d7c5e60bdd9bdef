/*
 * These tests cover a keeper that holds a settings ValueTree, loads it from an XML file when it is
 * built, and writes it back some time after each change. Each test runs the JUCE message loop and
 * records when the file appears. The tests check that a write waits about a second after the last
 * change, that a stream of changes with no quiet second is still written within about ten seconds,
 * that loading alone schedules nothing, and that destruction saves once more. Other tests cover a
 * refused file being copied aside before the defaults replace it, a keeper with enablePersist
 * turned off, and a folder that cannot be written. To prove that no write is pending, a test
 * deletes the file and checks that it does not come back.
 */
#include "settings/SettingsDefaults.h"
#include "settings/SettingsIds.h"
#include "settings/ValueTreeFile.h"
#include "settings/ValueTreeKeeper.h"

#include "settings/SettingsTestSupport.h"
#include "support/TestHelpers.h"

namespace
{
    // Sub-millisecond counter; only differences between two readings are used, never its absolute
    // value.
    double now()    { return juce::Time::getMillisecondCounterHiRes(); }

    /** Runs the message loop until the file appears; returns when it did (or a negative value). */
    double runUntilWritten (const juce::File& file, int timeoutMs)
    {
        // Returns the time of the poll that first saw the file, so a measured delay can run late
        // by up to one polling step. The -1 on timeout makes the following ASSERT_GT fail.
        return testhelpers::runMessageLoopUntil ([&] { return file.existsAsFile(); }, timeoutMs) ? now() : -1.0;
    }

    juce::String rootTag (const juce::File& file)
    {
        // A missing or unparsable file gives an empty tag, so a caller polling for a tag just
        // keeps waiting instead of failing.
        auto xml = juce::parseXML (file);
        return xml != nullptr ? xml->getTagName() : juce::String();
    }
}

TEST (ValueTreeKeeper, FirstStartGetsDefaultsAndWritesThemAboutASecondLater)
{
    testhelpers::TempFolder temp;
    const auto file = temp.file ("Skarvel/Skarvel Settings.xml");

    ValueTreeKeeper keeper (SettingsIds::SKARVEL_SETTINGS, file);
    // A missing file is reported as a load error, but the keeper still builds an empty tree of the
    // requested type to work on.
    EXPECT_EQ (keeper.getLoadError(), "Source file not found in expected location: " + file.getFullPathName());
    EXPECT_EQ (keeper.tree.getType(), SettingsIds::SKARVEL_SETTINGS);
    EXPECT_EQ (keeper.tree.getNumProperties(), 0);

    // The clock starts before the first change, so the 900–1600 ms window covers the whole delay
    // from the change to the write.
    const auto changed = now();
    applySettingsDefaults (keeper.tree);

    const auto written = runUntilWritten (file, 3000);
    ASSERT_GT (written, 0.0);
    EXPECT_GE (written - changed, 900.0);   // JUCE timers may fire a little early
    EXPECT_LT (written - changed, 1600.0);

    juce::ValueTree loaded (SettingsIds::SKARVEL_SETTINGS);
    ASSERT_EQ (loadTreeFromFile (loaded, file, "SKARVEL_SETTINGS"), "");
    // Reading the file back proves that what was written is the tree after the defaults were
    // applied.
    EXPECT_EQ (loaded.getNumProperties(), 10);
    EXPECT_EQ ((int) loaded[SettingsIds::udpPort], 2237);
}

TEST (ValueTreeKeeper, ABurstOfChangesIsWrittenOnceASecondAfterTheLast)
{
    testhelpers::TempFolder temp;
    const auto file = temp.file ("Skarvel Settings.xml");
    ValueTreeKeeper keeper (SettingsIds::SKARVEL_SETTINGS, file);

    double lastChange = 0;
    // Five changes 100 ms apart. Each change restarts the one-second wait, so there is one write,
    // about a second after the fifth change, and it holds 30 * 5 = 150.
    for (int i = 0; i < 5; ++i)
    {
        keeper.tree.setProperty (SettingsIds::maxSpotAge, 30 * (i + 1), nullptr);
        lastChange = now();
        testhelpers::runMessageLoopFor (100);
    }

    const auto written = runUntilWritten (file, 3000);
    ASSERT_GT (written, 0.0);
    EXPECT_GE (written - lastChange, 900.0);   // JUCE timers may fire a little early
    EXPECT_LT (written - lastChange, 1600.0);

    juce::ValueTree loaded (SettingsIds::SKARVEL_SETTINGS);
    ASSERT_EQ (loadTreeFromFile (loaded, file, "SKARVEL_SETTINGS"), "");
    EXPECT_EQ ((int) loaded[SettingsIds::maxSpotAge], 150);

    // Only once: taken away, the file does not come back while nothing changes.
    ASSERT_TRUE (file.deleteFile());
    // 2.5 s is well past the one-second delay, so a second scheduled write would have recreated
    // the deleted file.
    testhelpers::runMessageLoopFor (2500);
    EXPECT_FALSE (file.existsAsFile());
}

TEST (ValueTreeKeeper, ANeverQuietStreamIsWrittenAtLeastEveryTenSeconds)
{
    testhelpers::TempFolder temp;
    const auto file = temp.file ("Skarvel Settings.xml");
    ValueTreeKeeper keeper (SettingsIds::SKARVEL_SETTINGS, file);

    const auto firstChange = now();
    double written = -1.0;

    // A change every 500 ms never leaves a quiet second, so only the ten-second upper bound can
    // cause a write. The 12 s cap makes a keeper without that bound fail the test rather than hang
    // it.
    for (int i = 0; written < 0.0 && now() - firstChange < 12000.0; ++i)
    {
        keeper.tree.setProperty (SettingsIds::userCallsign, "G" + juce::String (i), nullptr);
        const auto next = now() + 500.0;

        // Polling every 5 ms between changes keeps the recorded write time within a few
        // milliseconds of the real one.
        while (written < 0.0 && now() < next)
        {
            testhelpers::runMessageLoopFor (5);
            if (file.existsAsFile())
                written = now();
        }
    }

    ASSERT_GT (written, 0.0) << "never written while the changes went on";
    EXPECT_GE (written - firstChange, 9800.0);
    EXPECT_LT (written - firstChange, 10800.0);
}

TEST (ValueTreeKeeper, LoadsWithoutSchedulingASaveAndSavesOnceMoreWhenDestroyed)
{
    testhelpers::TempFolder temp;
    const auto file = temp.file ("Skarvel Settings.xml");

    juce::ValueTree original (SettingsIds::SKARVEL_SETTINGS);
    original.setProperty (SettingsIds::userCallsign, "G4XYZ", nullptr);
    // The address is saved as an empty string, so the property exists but has no value.
    original.setProperty (SettingsIds::udpAddress, "", nullptr);
    ASSERT_EQ (saveTreeToFile (original, file), "");

    {
        ValueTreeKeeper keeper (SettingsIds::SKARVEL_SETTINGS, file);
        EXPECT_EQ (keeper.getLoadError(), "");
        EXPECT_EQ (keeper.tree[SettingsIds::userCallsign].toString(), "G4XYZ");

        // The load itself does not write: the file stays away once removed.
        ASSERT_TRUE (file.deleteFile());
        // 1.3 s is longer than the one-second delay, so any write caused by the load itself would
        // have recreated the file.
        testhelpers::runMessageLoopFor (1300);
        EXPECT_FALSE (file.existsAsFile());

        // Defaults fill only what is absent: the emptied address stays empty.
        applySettingsDefaults (keeper.tree);
        EXPECT_EQ (keeper.tree[SettingsIds::udpAddress].toString(), "");
        // This change starts the timers, and the scope ends before they can fire. The file can
        // only exist afterwards because the destructor saves.
        keeper.tree.setProperty (SettingsIds::userCallsign, "K1ABC", nullptr);
    }   // destroyed with its timers still running

    juce::ValueTree loaded (SettingsIds::SKARVEL_SETTINGS);
    ASSERT_EQ (loadTreeFromFile (loaded, file, "SKARVEL_SETTINGS"), "");
    EXPECT_EQ (loaded[SettingsIds::userCallsign].toString(), "K1ABC");
    EXPECT_TRUE (loaded.hasProperty (SettingsIds::udpAddress));
    EXPECT_EQ (loaded[SettingsIds::udpAddress].toString(), "");
    // This value comes from the defaults applied inside the scope, which shows that the final save
    // wrote the whole tree and not only the last change.
    EXPECT_EQ ((int) loaded[SettingsIds::maxSpotAge], 30);

    // Nothing is pending after the keeper has gone.
    testhelpers::runMessageLoopFor (1200);
}

TEST (ValueTreeKeeper, ARefusedFileIsKeptAsideThenReplacedByTheDefaults)
{
    struct Case { const char* content; const char* error; };
    // Two refusals: a root tag of the wrong type, and text that is not XML at all. The expected
    // errors are prefixes because the parser's own message follows the second one.
    const Case cases[] = {
        { "<?xml version=\"1.0\"?>\r\n<OTHER_SETTINGS userCallsign=\"G4XYZ\"/>\r\n", "Failed ID check, tree type must be SKARVEL_SETTINGS" },
        { "userCallsign = G4XYZ\r\nudpPort = 2237\r\n", "Source file is not valid XML: " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.error);
        testhelpers::TempFolder temp;
        const auto file = temp.file ("Skarvel Settings.xml");
        ASSERT_TRUE (file.replaceWithText (c.content, false, false, nullptr));

        testhelpers::CapturingLogger log;
        {
            ValueTreeKeeper keeper (SettingsIds::SKARVEL_SETTINGS, file);
            EXPECT_TRUE (keeper.getLoadError().startsWith (c.error));
            // The first logged line is the load error, prefixed with the name of the loading
            // function.
            EXPECT_TRUE (log.getLines()[0].startsWith (juce::String ("loadTreeFromFile error: ") + c.error));
            EXPECT_EQ (keeper.tree.getNumProperties(), 0);

            applySettingsDefaults (keeper.tree);
            // The wait is on the root tag, not on existence, because the refused file is already
            // sitting at this path.
            testhelpers::runMessageLoopUntil ([&] { return rootTag (file) == "SKARVEL_SETTINGS"; }, 3000);
        }

        EXPECT_EQ (rootTag (file), "SKARVEL_SETTINGS");

        // What the user had is still there, beside the new file.
        const auto copy = temp.file ("Skarvel Settings (not loaded).xml");
        ASSERT_TRUE (copy.existsAsFile());
        EXPECT_EQ (copy.loadFileAsString(), c.content);
        EXPECT_TRUE (log.contains ("Kept the file that could not be loaded as " + copy.getFullPathName()));
    }
}

TEST (ValueTreeKeeper, WithoutPersistNothingIsWritten)
{
    testhelpers::TempFolder temp;
    const auto file = temp.file ("Skarvel Settings.xml");
    {
        ValueTreeKeeper keeper (SettingsIds::SKARVEL_SETTINGS, file);
        // Persistence is turned off before any change, so neither the timers nor the destructor
        // write. An explicit save returns its reason instead.
        keeper.enablePersist = false;
        keeper.tree.setProperty (SettingsIds::userCallsign, "G4XYZ", nullptr);
        EXPECT_EQ (keeper.save(), "Did not save to file because enablePersist is false");
        testhelpers::runMessageLoopFor (1300);
    }
    EXPECT_FALSE (file.existsAsFile());
}

TEST (ValueTreeKeeper, ReadOnlyFolderIsLoggedAndTheProgramGoesOn)
{
   #if JUCE_WINDOWS
    // The test depends on POSIX folder permissions, so it is skipped on Windows.
    GTEST_SKIP() << settingstest::noPosixPermissions;
   #else
    testhelpers::TempFolder temp;
    // The settings subfolder does not exist under the read-only folder, so both creating it and
    // writing the file fail.
    const auto folder = settingstest::makeReadOnlyFolder (temp.folder, "config");
    const auto file = folder.getChildFile ("Skarvel").getChildFile ("Skarvel Settings.xml");
    // save() returns only the part after "error: ", while the logger gets the whole line. The log
    // must hold three lines: the second from the explicit save and the third from the destructor's
    // save. The lines are also copied to stderr so that the EXPECT_EXIT pattern can match them.
    const auto expected = "saveTreeToFile error: Did not have write access for destination " + file.getFullPathName();

    // Forked, so that the test can give up root rights (root writes anywhere).
    EXPECT_EXIT ({
        if (! settingstest::dropRootPrivileges())
            std::_Exit (2);

        testhelpers::CapturingLogger log;
        bool ok = true;
        {
            ValueTreeKeeper keeper (SettingsIds::SKARVEL_SETTINGS, file);
            applySettingsDefaults (keeper.tree);
            keeper.tree.setProperty (SettingsIds::userCallsign, "G4XYZ", nullptr);

            ok = keeper.save() == expected.fromFirstOccurrenceOf ("error: ", false, false)
                   && keeper.tree[SettingsIds::userCallsign] == juce::var ("G4XYZ");
        }   // and once more on the way out

        const auto lines = log.getLines();
        ok = ok && lines.size() == 3 && lines[1] == expected && lines[2] == expected && ! file.exists();
        for (auto& line : lines)
            std::cerr << line << std::endl;
        std::_Exit (ok ? 0 : 1);
    }, testing::ExitedWithCode (0), "saveTreeToFile error: Did not have write access for destination ");
   #endif
}
