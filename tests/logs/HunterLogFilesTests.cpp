/*
 * Tests HunterLogFiles, which reads a list of ADIF files into a HunterLog on a worker and logs one
 * "My Logs:" line for each file it reads. A growing file is read on from where the last read
 * stopped, and a partly written record waits until it is complete. A shrunk or replaced file is
 * read again whole, and a file taken off the list is forgotten. Missing, unreadable or malformed
 * files are each reported once, in list order, without stopping the others. The Reader fixture
 * owns the log, counts change callbacks, and after setFiles or checkNow waits for isUpToDate.
 * needOf asks for a SOTA summit on 20 m CW at noon on the records' own day, so a read summit gives
 * workedToday and an absent one newReference.
 */
#include "support/CapturingLogger.h"
#include "support/TestHelpers.h"

#include "logs/HunterLogFiles.h"
#include "spots/SpotRecord.h"

namespace
{
    /** 2024-06-13 12:00:00 UTC. */
    constexpr juce::int64 now = 1718280000000;

    // The field lengths are counted from the strings. For example, record ("Q1AAA", "QQ/ZZ-001")
    // gives "<call:5>Q1AAA <qso_date:8>20240613 <time_on:4>1000 <band:3>20m <mode:2>CW
    // <sota_ref:9>QQ/ZZ-001 <eor>\n", which falls on the same UTC day as now.
    juce::String record (const juce::String& call, const juce::String& summit, const juce::String& band = "20m")
    {
        return "<call:" + juce::String (call.length()) + ">" + call + " <qso_date:8>20240613 <time_on:4>1000 <band:"
             + juce::String (band.length()) + ">" + band + " <mode:2>CW <sota_ref:" + juce::String (summit.length()) + ">"
             + summit + " <eor>\n";
    }

    // 14.062 MHz lies in 20 m and CW matches the records' mode, so the answer depends only on
    // whether the summit was read.
    Need needOf (const HunterLog& log, const juce::String& summit)
    {
        HunterLog::Query query;
        query.program = SpotProgram::sota;
        query.reference = summit;
        query.frequencyHz = 14'062'000;
        query.mode = "CW";
        return log.needFor (query, now);
    }

    /** The reader of one set of files, with a poll interval long enough that only checkNow() reads. */
    struct Reader
    {
        // With a one-hour poll, a read happens only on setFiles or checkNow, so each step of a
        // test sees exactly the file contents it just wrote.
        Reader() : files (log, [this] { ++changes; }, 60 * 60 * 1000) {}

        /** Reads the files now and waits until the worker is through them. */
        bool readNow()
        {
            files.checkNow();
            // Returns false if the worker is not through within 10 s; callers assert on it.
            return testhelpers::waitUntil ([this] { return files.isUpToDate(); }, 10000);
        }

        bool set (const juce::StringArray& paths)
        {
            files.setFiles (paths);
            return testhelpers::waitUntil ([this] { return files.isUpToDate(); }, 10000);
        }

        HunterLog log;
        std::atomic<int> changes { 0 };
        // Declared after log and changes, so those are built before files, which is constructed
        // with both, and are destroyed after it.
        HunterLogFiles files;
    };
}

//==============================================================================
TEST (HunterLogFiles, aGrowingFileIsReadOnFromWhereTheLastReadStopped)
{
    testhelpers::CapturingLogger logger;
    testhelpers::TempFolder folder;
    const auto file = folder.file ("wsjtx_log.adi");
    ASSERT_TRUE (file.replaceWithText ("WSJT-X ADIF Export<eoh>\n" + record ("Q1AAA", "QQ/ZZ-001")));

    Reader reader;
    ASSERT_TRUE (reader.set ({ file.getFullPathName() }));
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-001"), Need::workedToday);
    EXPECT_TRUE (logger.contains ("My Logs: 1 contact from " + file.getFullPathName())) << logger.getLines().joinIntoString ("\n");
    // The first read of the file fires the change callback once.
    EXPECT_EQ (reader.changes.load(), 1);

    // A record being written: nothing yet, and nothing of it is lost.
    const auto half = record ("Q1BBB", "QQ/ZZ-002");
    // The first 30 characters are "<call:5>Q1BBB <qso_date:8>2024", which stops inside the date,
    // so no complete record can be taken from them.
    ASSERT_TRUE (file.appendText (half.substring (0, 30)));
    ASSERT_TRUE (reader.readNow());
    // The partial record adds no contact.
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-002"), Need::newReference);

    logger.clear();
    // The rest of Q1BBB plus a whole Q1CCC. A report of exactly 2 contacts shows the kept partial
    // bytes were read with the new ones, and Q1AAA was not read again.
    ASSERT_TRUE (file.appendText (half.substring (30) + record ("Q1CCC", "QQ/ZZ-003")));
    ASSERT_TRUE (reader.readNow());
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-002"), Need::workedToday);
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-003"), Need::workedToday);
    EXPECT_EQ (logger.getLines(), juce::StringArray ("My Logs: 2 contacts from " + file.getFullPathName()))
        << "only what was added is read";

    // Nothing new: no read, no line.
    logger.clear();
    // readNow still succeeds when the file has not changed.
    ASSERT_TRUE (reader.readNow());
    EXPECT_TRUE (logger.getLines().isEmpty());
}

TEST (HunterLogFiles, aShrunkOrReplacedFileIsReadAgainWhole)
{
    testhelpers::TempFolder folder;
    const auto file = folder.file ("log.adi");
    // A file without a header: records alone are read.
    ASSERT_TRUE (file.replaceWithText (record ("Q1AAA", "QQ/ZZ-001") + record ("Q1BBB", "QQ/ZZ-002")));

    Reader reader;
    ASSERT_TRUE (reader.set ({ file.getFullPathName() }));
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-002"), Need::workedToday);

    // Shrunk: the contact that went is forgotten.
    ASSERT_TRUE (file.replaceWithText (record ("Q1AAA", "QQ/ZZ-001")));
    ASSERT_TRUE (reader.readNow());
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-001"), Need::workedToday);
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-002"), Need::newReference);

    // Replaced by another of the same length and a little more: read again from the start.
    ASSERT_TRUE (file.replaceWithText (record ("Q1AAA", "QQ/ZZ-009") + record ("Q1DDD", "QQ/ZZ-004")));
    ASSERT_TRUE (reader.readNow());
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-001"), Need::newReference);
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-009"), Need::workedToday);
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-004"), Need::workedToday);

    // Taken off the list: forgotten.
    ASSERT_TRUE (reader.set ({}));
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-009"), Need::newReference);
}

TEST (HunterLogFiles, badFilesAreLoggedOnceAndNeverStopTheOthers)
{
    testhelpers::CapturingLogger logger;
    testhelpers::TempFolder folder;
    const auto missing = folder.file ("missing.adi");
    const auto garbage = folder.file ("garbage.adi");
    const auto sound = folder.file ("sound.adi");
    // The broken fixture holds three good records and five malformed ones, as HunterLogTests also
    // counts.
    const auto broken = juce::File (SKARVEL_TEST_DATA_DIR).getChildFile ("adif").getChildFile ("broken.adi");

    // 200000 bytes from a fixed seed, so the garbage is the same on every run.
    std::vector<char> bytes (200000);
    juce::Random random (7);

    for (auto& b : bytes)
        b = (char) random.nextInt (256);

    ASSERT_TRUE (garbage.replaceWithData (bytes.data(), bytes.size()));
    ASSERT_TRUE (sound.replaceWithText (record ("Q1AAA", "QQ/ZZ-001")));

    Reader reader;
    // A relative path sits in the list between absolute ones and is reported as not found, in its
    // place in list order.
    ASSERT_TRUE (reader.set ({ missing.getFullPathName(), garbage.getFullPathName(), "relative/log.adi",
                               broken.getFullPathName(), sound.getFullPathName() }));
    ASSERT_TRUE (reader.readNow());

    // Each outcome has its own wording: not found, zero records with a reason, malformed records
    // skipped, or a plain count.
    const juce::StringArray expected {
        "My Logs: " + missing.getFullPathName() + " not found",
        "My Logs: 0 contacts from " + garbage.getFullPathName() + " (no ADIF records found)",
        "My Logs: relative/log.adi not found",
        "My Logs: 3 contacts from " + broken.getFullPathName() + " (5 malformed records skipped)",
        "My Logs: 1 contact from " + sound.getFullPathName(),
    };

    EXPECT_EQ (logger.getLines(), expected) << "each said once, in list order";
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-001"), Need::workedToday);

    // The missing file appears: read at the next look.
    logger.clear();
    // A file missing at the last read is looked for again and read once it exists.
    ASSERT_TRUE (missing.replaceWithText (record ("Q1EEE", "QQ/ZZ-005")));
    ASSERT_TRUE (reader.readNow());
    EXPECT_EQ (logger.getLines(), juce::StringArray ("My Logs: 1 contact from " + missing.getFullPathName()));
    EXPECT_EQ (needOf (reader.log, "QQ/ZZ-005"), Need::workedToday);
}

TEST (HunterLogFiles, settingTextHoldsOnePathPerLine)
{
    // Paths are trimmed of blanks and CR. Empty lines and a repeated path are dropped, and the
    // first order is kept.
    EXPECT_EQ (HunterLogFiles::pathsFromSetting ("/a/log.adi\n\n  /b/other log.adi \r\n/a/log.adi"),
               juce::StringArray ({ "/a/log.adi", "/b/other log.adi" }));
    EXPECT_EQ (HunterLogFiles::settingFromPaths ({ "/a/log.adi", "/b/c.adi" }), "/a/log.adi\n/b/c.adi");
    // Counts are grouped in thousands with commas, and a count of 1 takes the singular for both
    // contact and record.
    EXPECT_EQ (HunterLogFiles::readReport (10234, 3, true, "F"), "My Logs: 10,234 contacts from F (3 malformed records skipped)");
    EXPECT_EQ (HunterLogFiles::readReport (1, 1, true, "F"), "My Logs: 1 contact from F (1 malformed record skipped)");
    EXPECT_EQ (HunterLogFiles::readReport (1234567, 0, true, "F"), "My Logs: 1,234,567 contacts from F");
}
