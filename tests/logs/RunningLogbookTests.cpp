/*
 * Exercises the running logbook against real files in temporary folders: the header text it
 * builds, appends across several starts, mending a file whose last record a crash cut off, and
 * reporting files it cannot write. Each append test builds a one-record ADIF document with
 * contact() and hands it to appendToRunningLogbook. It then reads the result back twice: as raw
 * bytes with bytesOf, and parsed with readAdif, listing the records' calls with callsIn.
 * appendToRunningLogbook returns an empty string on success and a failure message otherwise. The
 * CapturingLogger in scope collects what it logs.
 */
#include "logs/AdifTestSupport.h"
#include "logs/RunningLogbook.h"
#include "settings/SettingsTestSupport.h"
#include "support/CapturingLogger.h"
#include "support/TestHelpers.h"

// The running logbook with real files in a temporary folder: appended to, never rewritten.

namespace
{
    /** 2026-12-13 07:50:00 UTC. */
    const juce::int64 firstStart = juce::Time (2026, 11, 13, 7, 50, 0, 0, false).toMilliseconds();

    /** A Logged ADIF document as the export completes it: WSJT-X's header and one record with a park. */
    juce::ValueTree contact (const juce::String& call, const juce::String& park)
    {
        // The call field's length is counted from the call, so any call gives a well-formed tag.
        // This document's own header is not what lands in the logbook, as the expected bytes of
        // the first append show.
        auto document = readAdif ("\n<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n<call:" + juce::String (call.length())
                                  + ">" + call + " <mode:3>FT8 <qso_date:8>20261213 <EOR>");
        auto record = document.getChildWithName (AdifIds::record);
        // Field names set here stay upper case in the written file, while the parsed file is
        // looked up in lower case, as the later pota_ref lookup shows.
        record.setProperty ("SIG", "POTA", nullptr);
        record.setProperty ("SIG_INFO", park, nullptr);
        record.setProperty ("POTA_REF", park, nullptr);
        return document;
    }

    std::string bytesOf (const juce::File& file)
    {
        // Raw bytes go into a std::string, so carriage returns and every other byte are compared
        // exactly, with no text decoding in between.
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block.toString().toStdString();
    }

    juce::StringArray callsIn (const juce::ValueTree& document)
    {
        // Only record children are taken, in document order, so the header child never adds an
        // empty entry.
        juce::StringArray calls;

        for (const auto& child : document)
            if (child.hasType (AdifIds::record))
                calls.add (child["call"].toString());

        return calls;
    }

}

//==============================================================================
TEST (RunningLogbook, theHeaderNamesTheProgramAndTheTimeAndEndsTheHeaderOnce)
{
    // The header must end with a single <EOH> and CR LF and be valid ADIF on its own, parsing back
    // with its program id intact; checkAdif returns an empty list when it finds nothing wrong.
    const auto header = runningLogbookHeader (firstStart);
    EXPECT_TRUE (header.startsWith ("Skarvel hunter log: "));
    EXPECT_TRUE (header.contains ("<adif_ver:5>3.1.4 <created_timestamp:15>20261213 075000 <programid:7>Skarvel "));
    // The version tag's length is built from the version macro itself, so the check holds whatever
    // that version string is.
    EXPECT_TRUE (header.contains (juce::String ("<programversion:") + juce::String (juce::String (SKARVEL_APPLICATION_VERSION).length())
                                  + ">" + SKARVEL_APPLICATION_VERSION));
    EXPECT_TRUE (header.endsWith ("<EOH>\r\n"));

    const auto read = readAdif (header);
    EXPECT_EQ (read.getChildWithName (AdifIds::header)["programid"].toString(), "Skarvel");
    EXPECT_TRUE (checkAdif (header).isEmpty()) << checkAdif (header).joinIntoString ("\n");
}

TEST (RunningLogbook, appendsAcrossRestartsWithTheHeaderOnceAndNeverRewritesWhatIsThere)
{
    testhelpers::TempFolder temp;
    testhelpers::CapturingLogger log;
    // The subfolder does not exist yet, so the first append must create it as well as the file.
    const auto file = temp.file ("SOTA logs").getChildFile (runningLogbookFileName);
    const auto header = runningLogbookHeader (firstStart);

    // First run: the folder and the file are made, the header comes first.
    ASSERT_EQ (appendToRunningLogbook (file, contact ("K1ABC", "US-1234"), firstStart), "");
    const auto afterFirst = bytesOf (file);
    // Record fields are written in the document's order, each followed by a space, with names kept
    // in their given case; the record is closed by <EOR> and CR LF.
    EXPECT_EQ (afterFirst, (header + "<call:5>K1ABC <mode:3>FT8 <qso_date:8>20261213 <SIG:4>POTA <SIG_INFO:7>US-1234 "
                                      "<POTA_REF:7>US-1234 <EOR>\r\n").toStdString());
    EXPECT_TRUE (log.contains ("Running log: K1ABC written to " + file.getFullPathName()));

    // Each later start appends to the same file, a day later too: no second header.
    ASSERT_EQ (appendToRunningLogbook (file, contact ("Q2BBB/P", "CA-0042"), firstStart + 86400000), "");
    ASSERT_EQ (appendToRunningLogbook (file, contact ("K1ABC", "US-5678"), firstStart + 2 * 86400000), "");

    const auto text = file.loadFileAsString();
    // The first run's bytes must still be the file's exact prefix, so nothing written earlier was
    // rewritten.
    EXPECT_EQ (bytesOf (file).substr (0, afterFirst.size()), afterFirst);
    // The first and last positions of <EOH> match only when it appears once.
    EXPECT_EQ (text.indexOf ("<EOH>"), text.lastIndexOf ("<EOH>"));
    EXPECT_TRUE (checkAdif (text).isEmpty()) << checkAdif (text).joinIntoString ("\n");

    const auto read = readAdif (text);
    EXPECT_EQ (callsIn (read), juce::StringArray ({ "K1ABC", "Q2BBB/P", "K1ABC" }));
    // Child 0 is the header, so child 3 is the third record; its park shows the last append kept
    // its own value.
    EXPECT_EQ (read.getChild (3)["pota_ref"].toString(), "US-5678");
    EXPECT_EQ (juce::StringArray::fromLines (text.trimEnd()).size(), 5);   // a line of text, the header, three records
}

TEST (RunningLogbook, aTornLastRecordIsEndedSoTheNextRecordStandsAlone)
{
    const auto header = runningLogbookHeader (firstStart);
    const juce::String whole = header + "<call:5>W9XYZ <mode:3>FT8 <EOR>\r\n";

    // Each case pairs a file as a crash might leave it with the exact text adifEndingFor must
    // return to close what was cut off.
    struct Case
    {
        const char* what;
        juce::String text;          // the file as a crash left it
        juce::String ending;        // what must follow before the next record
        int records;                // records a reader sees afterwards, the new one included
    };

    // In the value case, '<call:5>K1' declares five characters but has two, so three spaces fill
    // it before <EOR>. A cut tag length is closed with '>' and then four spaces for the declared
    // gridsquare:4 value. A cut header is closed with '>' and <EOH>, leaving only the new record
    // to read. The long case has the first record, 3000 more, the torn one and the new one: 3003.
    const Case cases[] = {
        { "a sound file",                 whole,                                         "",                   2 },
        { "a line end cut in half",       whole.dropLastCharacters (1),                  "\r\n",               2 },
        { "blanks after the last record", whole + "  ",                                  "\r\n",               2 },
        { "cut after a whole field",      whole + "<call:5>K1ABC ",                      "<EOR>\r\n",          3 },
        { "cut inside a value",           whole + "<call:5>K1",                          "   <EOR>\r\n",       3 },
        { "a long log (only its end is read) cut inside a value",
          whole + juce::String::repeatedString ("<call:5>W9XYZ <mode:3>FT8 <EOR>\r\n", 3000) + "<call:5>K1",
                                                                                         "   <EOR>\r\n",    3003 },
        { "cut inside a tag's length",    whole + "<call:5>K1ABC <gridsquare:4",         ">    <EOR>\r\n",     3 },
        { "cut inside a tag's name",      whole + "<call:5>K1ABC <grids",                "><EOR>\r\n",         3 },
        { "cut in the header",            header.substring (0, header.indexOf ("<programid")) + "<progr",
                                                                                         "><EOH>\r\n",         1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The ending is checked on its own first, then again as the bytes the append actually
        // inserts.
        EXPECT_EQ (adifEndingFor (c.text).toStdString(), c.ending.toStdString());

        testhelpers::TempFolder temp;
        testhelpers::CapturingLogger log;
        const auto file = temp.file (runningLogbookFileName);
        // The crash state is written as given, with no byte-order mark and line ends left
        // unchanged, so the file starts exactly with the case text.
        ASSERT_TRUE (file.replaceWithText (c.text, false, false, nullptr));

        ASSERT_EQ (appendToRunningLogbook (file, contact ("K2NEW", "US-0001"), firstStart), "");

        const auto text = file.loadFileAsString();
        EXPECT_TRUE (text.startsWith (c.text));
        // Whatever lies between the old text and the new record's first tag must be the ending
        // alone, so the old text was kept and only the ending was added.
        EXPECT_EQ (text.fromFirstOccurrenceOf (c.text, false, false).upToFirstOccurrenceOf ("<call:5>K2NEW", false, false),
                   c.ending);

        // The new contact is read whole, as a record of its own.
        const auto read = readAdif (text);
        EXPECT_EQ (callsIn (read).size(), c.records);
        const auto last = read.getChild (read.getNumChildren() - 1);
        // The last Record[ segment of the description must be the new contact with exactly its own
        // fields, so none of the torn record's fields ran into it.
        EXPECT_EQ (adiftest::describe (read).fromLastOccurrenceOf ("Record[", true, false),
                   "Record[call=K2NEW|mode=FT8|qso_date=20261213|sig=POTA|sig_info=US-0001|pota_ref=US-0001]");
        EXPECT_EQ (last["call"].toString(), "K2NEW");

        // Mending is worth a line; a sound end is not.
        const auto mended = c.ending.trim().isNotEmpty();
        EXPECT_EQ (log.getLines().joinIntoString ("\n").contains ("was cut short"), mended);
    }
}

TEST (RunningLogbook, aFileThatCannotBeWrittenIsReportedOnceAndLeftAsItWas)
{
    testhelpers::TempFolder temp;

    // A folder where the file should be: no append, one line, nothing made.
    {
        testhelpers::CapturingLogger log;
        const auto folderInTheWay = temp.file (runningLogbookFileName);
        // A directory with the logbook's name stands where the file would be opened for appending.
        ASSERT_TRUE (folderInTheWay.createDirectory());

        const auto failure = appendToRunningLogbook (folderInTheWay, contact ("K1ABC", "US-1234"), firstStart);
        EXPECT_TRUE (failure.startsWith ("Running log: could not append to " + folderInTheWay.getFullPathName()));
        // The logger's lines equal the one failure message, so it is logged once and nothing else
        // is logged.
        EXPECT_EQ (log.getLines(), juce::StringArray (failure));
        EXPECT_TRUE (folderInTheWay.isDirectory());
    }

   #if JUCE_WINDOWS
    // Read-only permission bits are a POSIX notion, so the rest of the test is skipped on Windows.
    GTEST_SKIP() << settingstest::noPosixPermissions;
   #else
    // A read-only file (forked, so that the test can give up root's right to write anything).
    const auto file = temp.file ("read only.adi");
    // The file is first made normally, then set read-only for everyone while its folder stays
    // writable.
    ASSERT_EQ (appendToRunningLogbook (file, contact ("K1ABC", "US-1234"), firstStart), "");
    const auto before = bytesOf (file);
    chmod (temp.folder.getFullPathName().toRawUTF8(), 0755);
    chmod (file.getFullPathName().toRawUTF8(), 0444);

    // EXPECT_EXIT runs the block in a child process, so giving up root there leaves the rest of
    // the test run unchanged; as root, the process could write the file despite its mode. Exit
    // code 2 means privileges could not be dropped, and 1 means a wrong report or changed bytes.
    // std::_Exit ends the child without running destructors, so none of the test's objects, such
    // as the temporary folder, are torn down in the child.
    EXPECT_EXIT ({
        if (! settingstest::dropRootPrivileges())
            std::_Exit (2);

        testhelpers::CapturingLogger log;
        const auto failure = appendToRunningLogbook (file, contact ("Q2BBB", "CA-0042"), firstStart);
        const auto reported = failure.startsWith ("Running log: could not append to " + file.getFullPathName() + " (")
                               && log.getLines() == juce::StringArray (failure);
        std::_Exit (reported && bytesOf (file) == before ? 0 : 1);
    }, testing::ExitedWithCode (0), "");

    // Checked again in the parent, after the child has ended.
    EXPECT_EQ (bytesOf (file), before);
   #endif
}
