/*
 * Tests exportLoggedAdif, which takes the ADIF text of a logged contact, finds a spot for its call
 * in the SOTA or POTA source, asks LogSaveLocation for a file, and writes the record there with
 * the spot's reference added. It returns empty text when the file is written or the dialog is
 * cancelled, noSpotForCallsignText when no spot fits, and an error text when writing fails. The
 * fixture records each dialog and answers it, so the tests check the offered name, the bytes
 * written, the references reported and where the next dialog starts. The last two tests cover
 * LogSaveLocation's folder memory alone.
 */
#include "logs/AdifExport.h"
#include "logs/AdifTestSupport.h"
#include "spots/SpotTestSupport.h"

// The export of a logged contact, with real files in a temporary folder, spots added straight to two
// sources that never fetch, and a save dialog replaced by a function that confirms or cancels.

namespace
{
    /** 2024-05-01 14:32:10 UTC. */
    const juce::int64 loggedAt = juce::Time (2024, 4, 1, 14, 32, 10, 0, false).toMilliseconds();

    // A spot on the given program for an activator at a reference, one minute old; the mode and
    // the QRT flag are optional.
    juce::ValueTree makeSpot (juce::int64 id, int program, const juce::String& activator,
                              const juce::String& reference, const juce::String& mode = "FT8", bool isQRT = false)
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::spotId, id, nullptr);
        spot.setProperty (SpotIds::program, program, nullptr);
        spot.setProperty (SpotIds::time, spottest::minutesAgo (1), nullptr);
        spot.setProperty (SpotIds::activator, activator, nullptr);
        spot.setProperty (SpotIds::mode, mode, nullptr);
        spot.setProperty (SpotIds::locationCode, reference, nullptr);
        spot.setProperty (SpotIds::isQRT, isQRT, nullptr);
        return spot;
    }

    // Reads the raw bytes, so the CR LF line ends are compared exactly.
    std::string readBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block.toString().toStdString();
    }

    // Starts with a line break and uses bare "\n" line ends; the file written from it has neither,
    // only CR LF.
    const juce::String exampleText ("\n<adif_ver:5>3.1.0\n<EOH>\n<call:5>Q1AAA <mode:3>FT8 <EOR>");

    //==============================================================================
    /** Two empty spot sources, a log folder inside a temporary folder, and a dialog that confirms the file it
        is offered unless told to cancel; every dialog shown is recorded. */
    class AdifExportTest : public ::testing::Test
    {
    protected:
        // What each dialog was called with.
        struct Dialog { juce::String title; juce::File initialFile; juce::String pattern; };

        juce::String exportText (const juce::String& text)
        {
            // Always passes the fixed loggedAt, so the offered file names are predictable.
            return exportLoggedAdif (text, sota, pota, location, exportedReferences, loggedAt);
        }

        juce::Array<juce::File> writtenFiles() const
        {
            // Only the direct children of the log folder.
            return logFolder.findChildFiles (juce::File::findFilesAndDirectories, false);
        }

        testhelpers::TempFolder temp;
        juce::File logFolder { temp.file ("SOTA logs") };
        spottest::StoreOnlySource sota { spottest::makeSettings(), SpotProgram::sota };
        spottest::StoreOnlySource pota { spottest::makeSettings(), SpotProgram::pota };
        std::vector<Dialog> dialogs;
        bool cancel = false;
        juce::File answer;   // when set, chosen instead of the offered file

        // The chooser returns an empty File to cancel, otherwise the test's answer if one is set,
        // else the file it was offered; logFolder is the folder the first dialog starts in.
        LogSaveLocation location { [this] (const juce::String& title, const juce::File& initialFile, const juce::String& pattern)
                                   {
                                       dialogs.push_back ({ title, initialFile, pattern });
                                       return cancel ? juce::File() : (answer != juce::File() ? answer : initialFile);
                                   },
                                   logFolder };
        juce::StringArray exportedReferences;

        // The folder must exist for the offered files to lie in it.
        void SetUp() override   { ASSERT_TRUE (logFolder.createDirectory()); }
    };
}

//==============================================================================
TEST_F (AdifExportTest, SotaContactIsWrittenAsTwoCrLfLines)
{
    sota.addSpot (makeSpot (1, SpotProgram::sota, "Q1AAA", "QQ/ZZ-123"));

    EXPECT_EQ (exportText (exampleText), "");

    ASSERT_EQ (dialogs.size(), 1u);
    EXPECT_EQ (dialogs[0].title, "Select the save location");
    EXPECT_EQ (dialogs[0].pattern, "*.adi");
    // The name is the logged UTC date, hour and minute, then two dashes, then the reference with
    // '/' turned into '-'.
    EXPECT_EQ (dialogs[0].initialFile, logFolder.getChildFile ("2024-05-01-1432--QQ-ZZ-123.adi"));

    // The reference goes in as sota_ref, and because no comment was logged the spot's mode becomes
    // the comment.
    EXPECT_EQ (readBytes (logFolder.getChildFile ("2024-05-01-1432--QQ-ZZ-123.adi")),
               "<adif_ver:5>3.1.0<EOH>\r\n"
               "<call:5>Q1AAA <mode:3>FT8 <sota_ref:9>QQ/ZZ-123 <comment:3>FT8 <EOR>\r\n");
    // Each written reference is reported back to the caller.
    EXPECT_EQ (exportedReferences, juce::StringArray ("QQ/ZZ-123"));
}

TEST_F (AdifExportTest, PotaContactNamesTheContactedStationsPark)
{
    // A POTA spot names the park: the export adds SIG, SIG_INFO and POTA_REF in upper case.
    pota.addSpot (makeSpot (1, SpotProgram::pota, "Q1AAA", "QQ-0001"));

    EXPECT_EQ (exportText ("<call:5>Q1AAA <mode:3>FT8 <comment:4>tnx! <EOR>"), "");

    ASSERT_EQ (dialogs.size(), 1u);
    EXPECT_EQ (dialogs[0].initialFile.getFileName(), "2024-05-01-1432--QQ-0001.adi");
    EXPECT_EQ (readBytes (dialogs[0].initialFile),
               "<call:5>Q1AAA <mode:3>FT8 <comment:4>tnx! <SIG:4>POTA <SIG_INFO:7>QQ-0001 <POTA_REF:7>QQ-0001 <EOR>\r\n")
        << "the operator's own MY_SIG fields stay untouched; the comment is the operator's";
}

TEST_F (AdifExportTest, SotaSpotComesFirstAndTheOperatorsCommentStays)
{
    // sotaQRT marks the SOTA spot as QRT.
    struct Case { const char* name; bool sotaSpot; bool sotaQRT; bool potaSpot; const char* record; };

    // A SOTA spot that is not QRT is used even when there is a POTA spot for the same call, and a
    // QRT one gives way to POTA. The logged comment stays either way, so the spot modes "hello"
    // and "FT4" never appear.
    const Case cases[] = {
        { "both sources: SOTA wins", true, false, true,
          "<call:5>Q1AAA <comment:7>73 GL ! <mode:3>FT8 <sota_ref:9>QQ/ZZ-123 <EOR>\r\n" },
        { "SOTA spot gone QRT: POTA, the comment stays", true, true, true,
          "<call:5>Q1AAA <comment:7>73 GL ! <mode:3>FT8 <SIG:4>POTA <SIG_INFO:7>QQ-0001 <POTA_REF:7>QQ-0001 <EOR>\r\n" },
    };

    juce::int64 id = 1;

    for (const auto& c : cases)
    {
        // Each case starts with empty sources and no dialogs.
        sota.getSpots().removeAllChildren (nullptr);
        pota.getSpots().removeAllChildren (nullptr);
        dialogs.clear();

        if (c.sotaSpot) sota.addSpot (makeSpot (id++, SpotProgram::sota, "Q1AAA", "QQ/ZZ-123", "hello", c.sotaQRT));
        if (c.potaSpot) pota.addSpot (makeSpot (id++, SpotProgram::pota, "Q1AAA", "QQ-0001", "FT4"));

        EXPECT_EQ (exportText ("<call:5>Q1AAA <comment:7>73 GL ! <mode:3>FT8 <EOR>"), "") << c.name;
        ASSERT_EQ (dialogs.size(), 1u) << c.name;
        EXPECT_EQ (readBytes (dialogs[0].initialFile), c.record) << c.name;
    }
}

TEST_F (AdifExportTest, TheExportAddsFieldsAndNeverTakesAwayWhatTheOperatorLogged)
{
    // Seen live: a contact logged in WSJT-X with the comment "app live" came out with the spot's mode.
    struct Case { const char* name; int program; const char* mode; const char* reference; const char* logged; const char* written; };

    // Fields are only added, never removed. A SOTA export fills the comment from the spot's mode
    // only when the comment is missing or empty, in place, and POTA adds no comment. A reference
    // the operator logged wins over the spot's. Fields logged in lower case keep their names and
    // are filled where they stand rather than written a second time.
    const Case cases[] = {
        { "SOTA, operator's comment", SpotProgram::sota, "FT8", "QQ/ZZ-123",
          "<call:5>Q1AAA <comment:8>app live <EOR>",
          "<call:5>Q1AAA <comment:8>app live <sota_ref:9>QQ/ZZ-123 <EOR>\r\n" },
        { "SOTA, no comment: the mode", SpotProgram::sota, "FT8", "QQ/ZZ-123",
          "<call:5>Q1AAA <EOR>",
          "<call:5>Q1AAA <sota_ref:9>QQ/ZZ-123 <comment:3>FT8 <EOR>\r\n" },
        { "SOTA, empty comment filled where it stands", SpotProgram::sota, "CW", "QQ/ZZ-123",
          "<call:5>Q1AAA <comment:0> <mode:2>CW <EOR>",
          "<call:5>Q1AAA <comment:2>CW <mode:2>CW <sota_ref:9>QQ/ZZ-123 <EOR>\r\n" },
        { "SOTA, no mode and no comment: no empty field", SpotProgram::sota, "", "QQ/ZZ-123",
          "<call:5>Q1AAA <EOR>",
          "<call:5>Q1AAA <sota_ref:9>QQ/ZZ-123 <EOR>\r\n" },
        { "SOTA, no mode: the comment stays", SpotProgram::sota, "", "QQ/ZZ-123",
          "<call:5>Q1AAA <comment:4>tnx! <EOR>",
          "<call:5>Q1AAA <comment:4>tnx! <sota_ref:9>QQ/ZZ-123 <EOR>\r\n" },
        { "SOTA, summit the operator logged", SpotProgram::sota, "FT8", "QQ/ZZ-123",
          "<call:5>Q1AAA <SOTA_REF:9>QQ/ZZ-777 <EOR>",
          "<call:5>Q1AAA <sota_ref:9>QQ/ZZ-777 <comment:3>FT8 <EOR>\r\n" },
        { "POTA, operator's comment", SpotProgram::pota, "FT8", "QQ-0001",
          "<call:5>Q1AAA <comment:8>app live <EOR>",
          "<call:5>Q1AAA <comment:8>app live <SIG:4>POTA <SIG_INFO:7>QQ-0001 <POTA_REF:7>QQ-0001 <EOR>\r\n" },
        { "POTA, no comment: none added", SpotProgram::pota, "FT8", "QQ-0001",
          "<call:5>Q1AAA <EOR>",
          "<call:5>Q1AAA <SIG:4>POTA <SIG_INFO:7>QQ-0001 <POTA_REF:7>QQ-0001 <EOR>\r\n" },
        { "POTA, fields logged in lower case are not written twice", SpotProgram::pota, "FT8", "QQ-0001",
          "<call:5>Q1AAA <sig:4>POTA <sig_info:0> <EOR>",
          "<call:5>Q1AAA <sig:4>POTA <sig_info:7>QQ-0001 <POTA_REF:7>QQ-0001 <EOR>\r\n" },
    };

    juce::int64 id = 1;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        sota.getSpots().removeAllChildren (nullptr);
        pota.getSpots().removeAllChildren (nullptr);
        dialogs.clear();

        auto& source = c.program == SpotProgram::sota ? sota : pota;
        source.addSpot (makeSpot (id++, c.program, "Q1AAA", c.reference, c.mode));

        EXPECT_EQ (exportText (c.logged), "");
        ASSERT_EQ (dialogs.size(), 1u);
        EXPECT_EQ (readBytes (dialogs[0].initialFile), c.written);
        // The SOTA cases that share a reference are offered the same name, so each file is removed
        // before the next case.
        dialogs[0].initialFile.deleteFile();
    }
}

TEST_F (AdifExportTest, NoSpotMeansNoDialogAndNoFile)
{
    struct Case { const char* name; const char* text; };

    // The call must match a spot's activator exactly, case included. A QRT spot does not count. A
    // record without a call does not match the spot with an empty activator, and text without
    // <EOR> holds no record.
    const Case cases[] = {
        { "callsign not spotted", "<call:5>Q1ZZZ <EOR>" },
        { "callsign differs in case", "<call:5>q1aaa <EOR>" },
        { "callsign only spotted as QRT", "<call:5>Q1QRT <EOR>" },
        { "record without a call", "<mode:3>FT8 <EOR>" },
        { "no record at all", "<adif_ver:5>3.1.0<EOH><call:5>Q1AAA " },
    };

    sota.addSpot (makeSpot (1, SpotProgram::sota, "Q1AAA", "QQ/ZZ-123"));
    pota.addSpot (makeSpot (2, SpotProgram::pota, "Q1QRT", "QQ-0001", "FT8", true));
    // A spot with no activator, which an empty call must not match.
    pota.addSpot (makeSpot (3, SpotProgram::pota, "", "QQ-0002"));

    for (const auto& c : cases)
        EXPECT_EQ (exportText (c.text), noSpotForCallsignText) << c.name;

    // None of these cases shows a dialog, writes a file or reports a reference.
    EXPECT_TRUE (dialogs.empty());
    EXPECT_TRUE (writtenFiles().isEmpty());
    EXPECT_TRUE (exportedReferences.isEmpty());
}

TEST_F (AdifExportTest, CancelWritesNothingAndKeepsTheFolder)
{
    sota.addSpot (makeSpot (1, SpotProgram::sota, "Q1AAA", "QQ/ZZ-123"));
    cancel = true;

    // Cancelling is not an error, so the result is empty.
    EXPECT_EQ (exportText (exampleText), "");

    EXPECT_EQ (dialogs.size(), 1u);
    EXPECT_TRUE (writtenFiles().isEmpty());
    // The next dialog still starts in the log folder.
    EXPECT_EQ (location.getLastLocation(), logFolder.getFullPathName());
}

TEST_F (AdifExportTest, HostileReferenceNeverLeavesTheChosenFolder)
{
    // References that are relative paths, absolute paths, drive paths, runs of reserved
    // characters, or a long chain of "../".
    const juce::String references[] = {
        "../../x", "..\\..\\x", "/etc/passwd", "C:\\Windows\\x", "QQ/ZZ-1:2*3?\"<4>|5#@,;^",
        juce::String::repeatedString ("../", 100) + "x",
    };

    juce::int64 id = 1;

    for (const auto& reference : references)
    {
        sota.getSpots().removeAllChildren (nullptr);
        sota.addSpot (makeSpot (id++, SpotProgram::sota, "Q1AAA", reference));
        dialogs.clear();

        EXPECT_EQ (exportText (exampleText), "") << reference;
        ASSERT_EQ (dialogs.size(), 1u);

        const auto written = writtenFiles();
        ASSERT_EQ (written.size(), 1) << reference;
        const auto name = written[0].getFileName();

        EXPECT_EQ (written[0], dialogs[0].initialFile) << reference;
        // Whatever the reference, the name keeps its date prefix and extension, stays within 128
        // characters and holds none of the characters Windows forbids in names.
        EXPECT_TRUE (name.startsWith ("2024-05-01-1432--")) << name;
        EXPECT_TRUE (name.endsWith (".adi")) << name;
        EXPECT_LE (name.length(), 128) << name;
        EXPECT_FALSE (name.containsAnyOf ("/\\:*?\"<>|")) << name;
        EXPECT_EQ (readAdif (written[0].loadFileAsString()).getChildWithName (AdifIds::record)["sota_ref"].toString(), reference)
            << "the file itself keeps the reference as sent";

        // Counted recursively, only the log folder and its one file exist, so no part of the
        // reference made a folder anywhere.
        EXPECT_EQ (temp.folder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 2)
            << "nothing but the log folder and its one file: " << reference;
        written[0].deleteFile();
    }
}

TEST_F (AdifExportTest, CapturedLoggedAdifIsWrittenWithTheReference)
{
    const auto captured = adiftest::capturedLoggedAdif();
    sota.addSpot (makeSpot (1, SpotProgram::sota, "W9XYZ", "W9/ZZ-001"));
    // A file in folders that do not exist yet, chosen instead of the offered one.
    answer = temp.folder.getChildFile ("elsewhere/new/contact.adi");

    EXPECT_EQ (exportText (captured), "");

    // The operator's comment ("spike e2e") stays as WSJT-X sent it.
    auto expected = readAdif (captured);
    // Child 0 is the header and child 1 the record.
    ASSERT_EQ (expected.getChild (1)["comment"].toString(), "spike e2e");
    // The only change expected is the added sota_ref; no comment is added because one was logged.
    expected.getChild (1).setProperty ("sota_ref", "W9/ZZ-001", nullptr);

    ASSERT_TRUE (answer.existsAsFile()) << "missing folders are created";
    const auto text = answer.loadFileAsString();
    EXPECT_EQ (adiftest::describe (readAdif (text)), adiftest::describe (expected));
    EXPECT_EQ (text.replace ("\r\n", "").containsAnyOf ("\r\n"), false) << "every line end is CR LF";
    // The next dialog starts in the folder of the chosen file.
    EXPECT_EQ (location.getLastLocation(), answer.getParentDirectory().getFullPathName());
}

TEST_F (AdifExportTest, DamagedTextAndFailedWriteAreLogged)
{
    SKARVEL_SKIP_UNDER_WINE ("replacing a folder that holds a file with a file reports success");

    testhelpers::CapturingLogger logger;
    sota.addSpot (makeSpot (1, SpotProgram::sota, "Q1AAA", "QQ/ZZ-123"));
    // The chosen path is an existing folder that holds a file, so writing a file in its place
    // fails.
    answer = logFolder.getChildFile ("a folder");
    ASSERT_TRUE (answer.getChildFile ("keep.txt").create());

    const auto failure = "Could not write the ADIF file " + answer.getFullPathName();

    EXPECT_EQ (exportText ("<call:5>Q1AAA <mode:9>FT8<EOR>"), failure);
    // The length problem in the logged text is logged with the prefix "Logged ADIF: " and the
    // export still tries the write; the failure is then both logged and returned.
    EXPECT_EQ (logger.getLines(),
               juce::StringArray ("Logged ADIF: Record: field 'mode' too short (declared 9 but only 3)", failure));
}

//==============================================================================
TEST (LogSaveLocation, StartsInSotaLogsOnTheDesktopOrTheDesktop)
{
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    const auto sotaLogs = desktop.getChildFile ("SOTA logs");

    if (sotaLogs.exists())
        GTEST_SKIP() << "this desktop has a SOTA logs folder of its own; scripts/test runs with a temporary HOME";

    const LogSaveLocation::Chooser cancel = [] (const juce::String&, const juce::File&, const juce::String&) { return juce::File(); };

    // Without a SOTA logs folder, dialogs start on the desktop, and files are filtered by "*.adi".
    EXPECT_EQ (LogSaveLocation (cancel).getLastLocation(), desktop.getFullPathName());
    EXPECT_EQ (LogSaveLocation (cancel).getWildcard(), "*.adi");

    ASSERT_TRUE (sotaLogs.createDirectory());
    // Once the folder exists, a new LogSaveLocation starts in it.
    EXPECT_EQ (LogSaveLocation (cancel).getLastLocation(), sotaLogs.getFullPathName());
    // Removed, so the desktop is left as it was found.
    sotaLogs.deleteRecursively();
}

TEST (LogSaveLocation, NextDialogStartsWhereTheLastFileWent)
{
    testhelpers::TempFolder temp;
    juce::Array<juce::File> offered;
    juce::File answer;

    // The chooser records each file it is offered and returns answer; temp.folder is where the
    // first dialog starts.
    LogSaveLocation location ([&] (const juce::String&, const juce::File& initialFile, const juce::String&)
                              {
                                  offered.add (initialFile);
                                  return answer;
                              },
                              temp.folder);

    answer = temp.file ("Logs/2024/one.adi");
    // chooseSaveFile offers the given name in the current folder and returns the chosen file's
    // full path.
    EXPECT_EQ (location.chooseSaveFile ("t", "one.adi"), answer.getFullPathName());
    EXPECT_EQ (offered[0], temp.file ("one.adi"));

    answer = juce::File();
    // A cancelled dialog returns empty text.
    EXPECT_EQ (location.chooseSaveFile ("t", "two.adi"), "") << "cancelled";
    // The next name is offered in the folder of the last chosen file.
    EXPECT_EQ (offered[1], temp.file ("Logs/2024/two.adi"));

    EXPECT_EQ (location.chooseSaveFile ("t", "three.adi"), "");
    EXPECT_EQ (offered[2], temp.file ("Logs/2024/three.adi")) << "a cancelled dialog leaves the folder as it was";
}
