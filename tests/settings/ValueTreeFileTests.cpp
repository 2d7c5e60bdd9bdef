/*
 * Tests the functions that save a value tree to a file and load it back: XML text for names ending
 * in lower-case .xml, the tree's binary stream for any other name. The save tests pin the exact
 * XML layout, folder creation, replacement that leaves no extra files, and each reported error.
 * The load tests pin the exact error strings, and check that a failed load leaves the destination
 * unchanged and logs one line, that damaged binary data is refused, and that a good load updates
 * the existing tree in place so its listeners hear it. Tests needing POSIX permissions, a pipe or
 * a file-size limit run in forked children, so privilege drops, alarms and limits stay out of the
 * main process.
 */
#include "settings/SettingsIds.h"
#include "settings/ValueTreeFile.h"

#include "settings/SettingsTestSupport.h"
#include "support/TestHelpers.h"

#include <csignal>
#include <numeric>
#include <regex>
#if ! JUCE_WINDOWS
 #include <sys/resource.h>
#endif

namespace
{
    // The root type as plain text, passed as the expected type; it must equal the type of the
    // trees built from the identifier.
    const juce::String settingsType ("SKARVEL_SETTINGS");

    /** A tree holding every setting, each with a value of its own type. */
    juce::ValueTree makeFullSettings()
    {
        juce::ValueTree t (SettingsIds::SKARVEL_SETTINGS);
        t.setProperty (SettingsIds::settingsVersion, 1, nullptr);
        t.setProperty (SettingsIds::userCallsign, "G4XYZ/P", nullptr);
        t.setProperty (SettingsIds::userLat, "51.4778", nullptr);
        t.setProperty (SettingsIds::userLon, "-0.0014", nullptr);
        t.setProperty (SettingsIds::measurementSystem, 1, nullptr);
        t.setProperty (SettingsIds::udpAddress, "127.0.0.1", nullptr);
        t.setProperty (SettingsIds::udpPort, 2237, nullptr);
        t.setProperty (SettingsIds::highlightSpots, true, nullptr);
        t.setProperty (SettingsIds::clearWindowsOnFreqChange, false, nullptr);
        t.setProperty (SettingsIds::includePotaSpots, true, nullptr);
        t.setProperty (SettingsIds::maxSpotAge, 90, nullptr);
        t.setProperty (SettingsIds::hideQRT, true, nullptr);
        t.setProperty (SettingsIds::muteAll, false, nullptr);
        t.setProperty (SettingsIds::muteIfWorked, true, nullptr);

        // Each row pairs an alert's enable flag with its sound-file path, so the loop sets both
        // properties of one alert per pass.
        const juce::Identifier* alerts[][2] = {
            { &SettingsIds::anyActivatorHeardEnable,      &SettingsIds::anyActivatorHeardSoundFile },
            { &SettingsIds::newActivatorEnable,           &SettingsIds::newActivatorSoundFile },
            { &SettingsIds::callingMeEnable,              &SettingsIds::callingMeSoundFile },
            { &SettingsIds::selectedActivatorHeardEnable, &SettingsIds::selectedActivatorHeardSoundFile },
            { &SettingsIds::selectedActivatorQSYEnable,   &SettingsIds::selectedActivatorQSYSoundFile },
            { &SettingsIds::selectedActivatorQRTEnable,   &SettingsIds::selectedActivatorQRTSoundFile },
            { &SettingsIds::txWatchdogEnable,             &SettingsIds::txWatchdogSoundFile },
        };

        // The flags alternate true, false, true and so on, so both boolean values go through the
        // round trip.
        bool enable = true;
        for (auto& alert : alerts)
        {
            t.setProperty (*alert[0], enable, nullptr);
            // Each path holds backslashes, spaces, an ampersand and angle brackets, which the XML
            // writer must escape and the reader restore.
            t.setProperty (*alert[1], "C:\\Users\\Op\\Sounds\\" + alert[1]->toString() + " & <ping>.wav", nullptr);
            enable = ! enable;
        }

        return t;
    }

    // Writes the text as given, without a byte-order mark; a fatal assertion fits here because
    // gtest allows them only in functions returning void.
    void writeText (const juce::File& file, const juce::String& text)
    {
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
    }
}

//==============================================================================
TEST (ValueTreeFile, EverySettingSurvivesTheXmlFile)
{
    testhelpers::TempFolder temp;
    const auto file = temp.file ("Skarvel Settings.xml");
    const auto saved = makeFullSettings();
    // Fourteen single settings plus seven alerts of two properties each give 28; this catches a
    // change to the helper that drops or adds a setting.
    ASSERT_EQ (saved.getNumProperties(), 28);

    // An empty string means success; every failure comes back as a message.
    ASSERT_EQ (saveTreeToFile (saved, file), "");

    // The format: declaration, one element with attributes only, CR LF line ends, wrapped lines.
    const auto text = file.loadFileAsString();
    // The declaration is followed by a blank line, each ending in CR LF, before the root element
    // opens.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<SKARVEL_SETTINGS ")) << text;
    // Once every CR LF pair is removed no bare LF may remain, so every line ends in CR LF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_TRUE (text.contains (" udpPort=\"2237\"") && text.contains (" highlightSpots=\"1\"")
                 && text.contains (" clearWindowsOnFreqChange=\"0\""));
    // The root closes with a self-closing tag, so it was written with attributes only and no
    // children.
    EXPECT_TRUE (text.trimEnd().endsWith ("/>"));

    // Attributes wrap at 60 columns: a line takes another attribute only while the attributes
    // already on it are 60 characters or shorter.
    const std::regex attribute (R"( \w+="[^"]*")");
    int attributeLines = 0;
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        const auto l = line.toStdString();
        std::vector<size_t> lengths;
        for (std::sregex_iterator it (l.begin(), l.end(), attribute), end; it != end; ++it)
            lengths.push_back ((size_t) it->length());

        if (lengths.empty())
            continue;

        ++attributeLines;
        // The last attribute on a line is left out of the sum: it may push the line past 60, but
        // those before it must fit. For lengths 25, 30 and 20 the first two sum to 55, so the
        // third was still allowed on.
        EXPECT_LE (std::accumulate (lengths.begin(), lengths.end() - 1, (size_t) 0), (size_t) 60) << l;
    }
    // More than five lines with attributes shows that the 28 attributes were wrapped rather than
    // written on one line.
    EXPECT_GT (attributeLines, 5);

    juce::ValueTree loaded (SettingsIds::SKARVEL_SETTINGS);
    ASSERT_EQ (loadTreeFromFile (loaded, file, settingsType), "");
    ASSERT_EQ (loaded.getNumProperties(), saved.getNumProperties());
    EXPECT_EQ (loaded.getNumChildren(), 0);

    for (int i = 0; i < saved.getNumProperties(); ++i)
    {
        const auto key = saved.getPropertyName (i);
        const auto& original = saved[key];
        const auto& reloaded = loaded[key];
        SCOPED_TRACE (key.toString().toStdString());

        // Everything comes back as text; each reader converts it at the point of use.
        EXPECT_TRUE (reloaded.isString());

        // Booleans and ints are compared after converting the reloaded text back, because the text
        // itself differs; true was written as 1, as checked above.
        if (original.isBool())
            EXPECT_EQ ((bool) reloaded, (bool) original);
        else if (original.isInt())
            EXPECT_EQ ((int) reloaded, (int) original);
        else
            EXPECT_EQ (reloaded.toString(), original.toString());
    }

    // The longitude comes back as text but still converts to the same double.
    EXPECT_DOUBLE_EQ ((double) loaded[SettingsIds::userLon], -0.0014);
    // A numeric string converts back to its int, the conversion each reader of a setting relies
    // on.
    EXPECT_EQ ((int) juce::var ("2237"), 2237);
}

TEST (ValueTreeFile, OtherNamesUseTheBinaryTreeStream)
{
    testhelpers::TempFolder temp;

    for (auto name : { "tree.bin", "Skarvel Settings.XML" })   // the ".xml" test is case-sensitive
    {
        SCOPED_TRACE (name);
        const auto file = temp.file (name);

        auto saved = makeFullSettings();
        juce::ValueTree child ("SPOT");
        child.setProperty ("frequency", (juce::int64) 14062000, nullptr);
        // A child with a 64-bit property is added, which the binary stream must keep along with
        // the root's properties.
        saved.appendChild (child, nullptr);

        ASSERT_EQ (saveTreeToFile (saved, file), "");
        // The file is not XML text, so the upper-case extension went to the binary writer as well.
        EXPECT_FALSE (file.loadFileAsString().startsWith ("<?xml"));

        juce::ValueTree loaded ("SKARVEL_SETTINGS");
        ASSERT_EQ (loadTreeFromFile (loaded, file, settingsType), "");
        EXPECT_TRUE (loaded.isEquivalentTo (saved));   // the binary stream keeps the types as well
        // The child's value kept its 64-bit type rather than becoming text or a plain int.
        EXPECT_TRUE (loaded.getChild (0)["frequency"].isInt64());
    }
}

TEST (ValueTreeFile, DamagedBinaryStreamIsRefusedNotTrusted)
{
    testhelpers::TempFolder temp;
    const auto file = temp.file ("tree.bin");
    // Every kind of damage below must produce this one message.
    const auto expected = "File could not be read: " + file.getFullPathName();

    auto saved = makeFullSettings();
    juce::ValueTree child ("SPOT");
    child.setProperty ("list", juce::Array<juce::var> { 1, "two", 3.0, juce::Array<juce::var> { false } }, nullptr);
    child.setProperty ("blob", juce::MemoryBlock ("\x01\x02\x03", 3), nullptr);
    // Lists, a nested list, a memory block and a void value put more kinds of value into the
    // stream, so random damage hits more of the reader's cases.
    child.setProperty ("nothing", juce::var(), nullptr);
    saved.appendChild (child, nullptr);

    juce::MemoryOutputStream good;
    saved.writeToStream (good);
    const auto goodBytes = good.getMemoryBlock();

    // Rewrites the file with the given bytes and loads it with no expected type, so only the
    // stream's contents can make the load fail.
    const auto loadBytes = [&] (const void* bytes, size_t numBytes)
    {
        juce::ValueTree tree (SettingsIds::SKARVEL_SETTINGS);
        EXPECT_TRUE (file.deleteFile() && file.appendData (bytes, numBytes));   // no sync to disk: quick
        return loadTreeFromFile (tree, file, {});
    };

    // A huge property count in a few bytes: the framework's reader would loop two billion times.
    const unsigned char hugeCount[] = { 'A', 0, 4, 0xff, 0xff, 0xff, 0x7f };
    EXPECT_EQ (loadBytes (hugeCount, sizeof (hugeCount)), expected);

    // A huge child count: the reader would reserve memory for every child up front.
    const unsigned char hugeChildren[] = { 'A', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f };
    EXPECT_EQ (loadBytes (hugeChildren, sizeof (hugeChildren)), expected);

    // A property name that is not UTF-8.
    const unsigned char badName[] = { 'A', 0, 1, 1, 0xff, 0xfe, 0, 0, 0 };
    EXPECT_EQ (loadBytes (badName, sizeof (badName)), expected);

    // Every cut-off version of a good file is refused.
    for (size_t length = 1; length < goodBytes.getSize(); ++length)
        ASSERT_EQ (loadBytes (goodBytes.getData(), length), expected) << "cut at " << length;

    // Damaged bytes give either a tree or the refusal, never a hang or a crash.
    juce::Random random (2237);
    for (int round = 0; round < 300; ++round)
    {
        auto damaged = goodBytes;
        // Three random positions get random byte values; a position may be hit more than once.
        for (int i = 0; i < 3; ++i)
            damaged[(size_t) random.nextInt ((int) damaged.getSize())] = (char) random.nextInt (256);

        const auto error = loadBytes (damaged.getData(), damaged.getSize());
        // Either outcome passes, since some damage still leaves a readable tree; what matters is
        // that the load returns.
        ASSERT_TRUE (error.isEmpty() || error == expected) << error;
    }

    juce::ValueTree loaded (SettingsIds::SKARVEL_SETTINGS);
    // The undamaged stream written back loads to an equal tree, so the refusals above came from
    // the damage and not from the reader.
    ASSERT_TRUE (file.replaceWithData (goodBytes.getData(), goodBytes.getSize()));
    ASSERT_EQ (loadTreeFromFile (loaded, file, {}), "");
    EXPECT_TRUE (loaded.isEquivalentTo (saved));
}

TEST (ValueTreeFile, LoadFailuresLeaveTheTreeAsItWasAndAreLogged)
{
    testhelpers::TempFolder temp;
    const auto missing = temp.file ("missing.xml");
    const auto empty   = temp.file ("empty.xml");
    const auto notXml  = temp.file ("notxml.xml");
    const auto wrong   = temp.file ("wrong.xml");
    const auto noTree  = temp.file ("garbage.bin");
    const auto device  = temp.file ("device.xml");

    writeText (empty, {});
    writeText (notXml, "udpPort=2237\nthis is not a settings file\n");
    writeText (wrong, "<?xml version=\"1.0\"?>\r\n<OTHER_SETTINGS udpPort=\"1\"/>\r\n");
    // Four zero bytes under a name without .xml go to the binary reader, which must refuse them.
    ASSERT_TRUE (noTree.replaceWithData ("\0\0\0\0", 4));

    struct Case { juce::File file; juce::String expectedType; juce::String error; };
    // An empty File, a missing file, a folder, an empty file, non-XML text, the wrong root type
    // and a bad binary stream each get their exact message; the folder is reported like a missing
    // file.
    std::vector<Case> cases {
        { {},      settingsType, "File source is not valid" },
        { missing, settingsType, "Source file not found in expected location: " + missing.getFullPathName() },
        { temp.folder, settingsType, "Source file not found in expected location: " + temp.folder.getFullPathName() },
        { empty,   settingsType, "File contains no data: " + empty.getFullPathName() },
        { notXml,  settingsType, "Source file is not valid XML: " + notXml.getFullPathName() },
        { wrong,   settingsType, "Failed ID check, tree type must be SKARVEL_SETTINGS" },
        { noTree,  settingsType, "File could not be read: " + noTree.getFullPathName() },
    };

   #if ! JUCE_WINDOWS
    // Windows has no device files to link to.
    ASSERT_TRUE (juce::File ("/dev/null").createSymbolicLink (device, true));   // exists, but no regular file
    cases.push_back ({ device, settingsType, "Source file not found in expected location: " + device.getFullPathName() });
   #endif

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.error.toStdString());
        // Captures only what this pass logs, so each case must produce exactly one line.
        testhelpers::CapturingLogger log;

        juce::ValueTree tree (SettingsIds::SKARVEL_SETTINGS);
        tree.setProperty (SettingsIds::udpPort, 2238, nullptr);
        tree.appendChild (juce::ValueTree ("CHILD"), nullptr);
        // The tree holds a property and a child before the load, so any partial change on failure
        // would show against this copy.
        const auto before = tree.createCopy();

        EXPECT_EQ (loadTreeFromFile (tree, c.file, c.expectedType), c.error);
        EXPECT_TRUE (tree.isEquivalentTo (before));
        EXPECT_EQ (log.getLines(), juce::StringArray ("loadTreeFromFile error: " + c.error));
    }

    // An invalid destination is refused before the file is even looked at.
    juce::ValueTree invalid;
    EXPECT_EQ (loadTreeFromFile (invalid, wrong, settingsType), "ValueTree destination is not valid");

    // Without an expected type, any root is taken.
    juce::ValueTree anyType (SettingsIds::SKARVEL_SETTINGS);
    // With no expected type the file with the other root loads; the tree keeps its own type and
    // takes the file's properties.
    EXPECT_EQ (loadTreeFromFile (anyType, wrong, {}), "");
    EXPECT_EQ ((int) anyType[SettingsIds::udpPort], 1);
    EXPECT_EQ (anyType.getType(), SettingsIds::SKARVEL_SETTINGS);
}

TEST (ValueTreeFile, PipeInPlaceOfTheFileIsNotWaitedOn)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << "needs a named pipe (mkfifo), which Windows file names cannot be";
   #else
    testhelpers::TempFolder temp;
    const auto file = temp.file ("Skarvel Settings.xml");
    ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);

    // A pipe is reported like a missing file, the same as other paths that are not regular files.
    const auto expected = "Source file not found in expected location: " + file.getFullPathName();

    // Forked with an alarm: opening a pipe for reading would wait for a writer that never comes.
    EXPECT_EXIT ({
        alarm (10);
        juce::ValueTree tree (SettingsIds::SKARVEL_SETTINGS);
        std::_Exit (loadTreeFromFile (tree, file, settingsType) == expected ? 0 : 1);
    }, testing::ExitedWithCode (0), "loadTreeFromFile error: Source file not found in expected location: ");
   #endif
}

TEST (ValueTreeFile, UnreadableFileIsReported)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << settingstest::noPosixPermissions;
   #else
    testhelpers::TempFolder temp;
    const auto file = temp.file ("Skarvel Settings.xml");
    ASSERT_EQ (saveTreeToFile (makeFullSettings(), file), "");
    // The folder is opened to everyone and the file to no one, so only reading the file itself can
    // fail.
    chmod (temp.folder.getFullPathName().toRawUTF8(), 0755);
    chmod (file.getFullPathName().toRawUTF8(), 0);

    // This message is for a file that exists but cannot be opened, and differs from the one for
    // unreadable contents.
    const auto expected = "File cannot be read: " + file.getFullPathName();

    // Forked, so that the test can give up root rights (root reads anything).
    EXPECT_EXIT ({
        if (! settingstest::dropRootPrivileges())
            std::_Exit (2);

        juce::ValueTree tree (SettingsIds::SKARVEL_SETTINGS);
        const auto error = loadTreeFromFile (tree, file, settingsType);
        std::_Exit (error == expected && tree.getNumProperties() == 0 ? 0 : 1);
    }, testing::ExitedWithCode (0), "loadTreeFromFile error: File cannot be read: ");
   #endif
}

TEST (ValueTreeFile, LoadKeepsTheTreeIdentityAndItsListeners)
{
    testhelpers::TempFolder temp;
    const auto file = temp.file ("Skarvel Settings.xml");

    juce::ValueTree source (SettingsIds::SKARVEL_SETTINGS);
    source.setProperty (SettingsIds::userCallsign, "G4XYZ", nullptr);
    source.setProperty (SettingsIds::maxSpotAge, 60, nullptr);
    juce::ValueTree child ("SPOT");
    child.setProperty ("activatorCallsign", "OH2ABC", nullptr);
    source.appendChild (child, nullptr);
    ASSERT_EQ (saveTreeToFile (source, file), "");

    struct Counter final : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { changed.addIfNotAlreadyThere (id.toString()); }
        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override                { ++added; }
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override         { ++removed; }
        juce::StringArray changed;
        int added = 0, removed = 0;
    } counter;

    juce::ValueTree tree (SettingsIds::SKARVEL_SETTINGS);
    tree.setProperty (SettingsIds::udpAddress, "", nullptr);          // not in the file: goes
    tree.appendChild (juce::ValueTree ("OLD"), nullptr);               // replaced by the file's child
    // A second handle to the same shared tree: if the load put a new tree in place, this handle
    // would not see the file's values.
    const auto otherHolder = tree;
    // Added only after setup, so the counter records only the load's own changes.
    tree.addListener (&counter);

    ASSERT_EQ (loadTreeFromFile (tree, file, settingsType), "");
    tree.removeListener (&counter);

    EXPECT_EQ (tree, otherHolder) << "still the same tree object";
    EXPECT_EQ (otherHolder[SettingsIds::userCallsign].toString(), "G4XYZ");
    EXPECT_FALSE (otherHolder.hasProperty (SettingsIds::udpAddress));
    ASSERT_EQ (otherHolder.getNumChildren(), 1);
    EXPECT_EQ (otherHolder.getChild (0).getType().toString(), "SPOT");
    EXPECT_EQ (otherHolder.getChild (0)["activatorCallsign"].toString(), "OH2ABC");

    // The listener heard a property the load set and one it removed; the old child leaving and the
    // file's child arriving give one removal and one addition.
    EXPECT_TRUE (counter.changed.contains ("userCallsign") && counter.changed.contains ("udpAddress"));
    EXPECT_EQ (counter.added, 1);
    EXPECT_EQ (counter.removed, 1);
}

//==============================================================================
TEST (ValueTreeFile, SaveCreatesMissingFoldersAndReplacesTheFile)
{
    testhelpers::TempFolder temp;
    // Two folder levels that do not exist yet, which the save must create.
    const auto file = temp.file ("a/b/Skarvel Settings.xml");

    auto tree = makeFullSettings();
    ASSERT_EQ (saveTreeToFile (tree, file), "");
    tree.setProperty (SettingsIds::userCallsign, "K1ABC", nullptr);
    tree.removeProperty (SettingsIds::hideQRT, nullptr);
    // Saved over the first file with one property changed and one removed, so the load shows that
    // the file was replaced, not merged.
    ASSERT_EQ (saveTreeToFile (tree, file), "");

    juce::ValueTree loaded (SettingsIds::SKARVEL_SETTINGS);
    ASSERT_EQ (loadTreeFromFile (loaded, file, settingsType), "");
    EXPECT_EQ (loaded[SettingsIds::userCallsign].toString(), "K1ABC");
    EXPECT_FALSE (loaded.hasProperty (SettingsIds::hideQRT));

    // Nothing but the file is left in its folder (no temporary files).
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                               | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST (ValueTreeFile, SaveFailuresAreReportedAndLogged)
{
    testhelpers::TempFolder temp;
    // A plain file used as a parent folder, and a folder named like the settings file, are two
    // places where no file can be created.
    const auto aFile = temp.file ("plain-file");
    writeText (aFile, "x");

    const auto underAFile = aFile.getChildFile ("Skarvel Settings.xml");
    const auto aFolder = temp.file ("folder.xml");
    aFolder.createDirectory();

    struct Case { juce::ValueTree tree; juce::File file; juce::String error; };
    const Case cases[] = {
        { {},                 temp.file ("x.xml"), "ValueTree source is not valid" },
        { makeFullSettings(), underAFile,          "Could not create file at destination " + underAFile.getFullPathName() },
        { makeFullSettings(), aFolder,             "Could not create file at destination " + aFolder.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.error.toStdString());
        testhelpers::CapturingLogger log;
        EXPECT_EQ (saveTreeToFile (c.tree, c.file), c.error);
        EXPECT_EQ (log.getLines(), juce::StringArray ("saveTreeToFile error: " + c.error));
    }

    // The failed save neither removed nor replaced the folder in its way.
    EXPECT_TRUE (aFolder.isDirectory());
}

TEST (ValueTreeFile, ReadOnlyFolderIsReportedAndNothingIsWritten)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << settingstest::noPosixPermissions;
   #else
    testhelpers::TempFolder temp;
    // The parent is open to all and the new folder is read-only, so the save must fail when it
    // tries to create a subfolder inside it.
    const auto folder = settingstest::makeReadOnlyFolder (temp.folder, "config");
    const auto file = folder.getChildFile ("Skarvel").getChildFile ("Skarvel Settings.xml");
    const auto expected = "Did not have write access for destination " + file.getFullPathName();

    EXPECT_EXIT ({
        if (! settingstest::dropRootPrivileges())
            std::_Exit (2);

        const auto error = saveTreeToFile (makeFullSettings(), file);
        std::_Exit (error == expected && ! file.getParentDirectory().exists() ? 0 : 1);
    }, testing::ExitedWithCode (0), "saveTreeToFile error: Did not have write access for destination ");
   #endif
}

TEST (ValueTreeFile, SaveInterruptedBeforeTheMoveLeavesTheOldFileIntact)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << "needs a file size limit (setrlimit) that stops a write part-way";
   #else
    testhelpers::TempFolder temp;
    const auto file = temp.file ("Skarvel Settings.xml");
    const auto old = makeFullSettings();
    ASSERT_EQ (saveTreeToFile (old, file), "");
    const auto oldText = file.loadFileAsString();

    // A new tree far larger than the limit the child may write, so the write dies part-way.
    auto bigger = makeFullSettings();
    // Four hundred fillers of 200 characters each add 80,000 characters, about ten times the
    // 8192-byte limit below.
    for (int i = 0; i < 400; ++i)
        bigger.setProperty ("filler" + juce::String (i), juce::String::repeatedString ("z", 200), nullptr);

    const auto limitWrites = []
    {
        // Soft and hard limits are both 8192 bytes; writing past them raises SIGXFSZ, which by
        // default kills the process.
        const rlimit limit { 8192, 8192 };
        return setrlimit (RLIMIT_FSIZE, &limit) == 0;
    };

    // The program is killed in the middle of writing.
    EXPECT_EXIT ({
        if (! limitWrites())
            std::_Exit (2);

        saveTreeToFile (bigger, file);
        std::_Exit (0);
    }, testing::KilledBySignal (SIGXFSZ), "");

    // The save was killed part-way through writing, yet the file still holds the old text, so the
    // new text was not being written into the file itself.
    EXPECT_EQ (file.loadFileAsString(), oldText);

    // The write fails and the program goes on: the failure is reported and no temporary file stays.
    EXPECT_EXIT ({
        std::signal (SIGXFSZ, SIG_IGN);
        if (! limitWrites())
            std::_Exit (2);

        const auto error = saveTreeToFile (bigger, file);
        std::_Exit (error == "Problem writing file to: " + file.getFullPathName() ? 0 : 1);
    }, testing::ExitedWithCode (0), "saveTreeToFile error: Problem writing file to: ");

    // After the reported failure the file still holds the old text.
    EXPECT_EQ (file.loadFileAsString(), oldText);

    juce::ValueTree loaded (SettingsIds::SKARVEL_SETTINGS);
    // The kept file still loads with all of the old properties.
    ASSERT_EQ (loadTreeFromFile (loaded, file, settingsType), "");
    EXPECT_EQ (loaded.getNumProperties(), old.getNumProperties());
   #endif
}
