/*
 * Checks the five-line system report in two ways. A hand-filled SystemReportFacts pins its exact
 * text and memory rounding, and a second test compares it against this machine through
 * juce::SystemStats.
 */
#include "logs/SystemReport.h"

#include "support/TestHelpers.h"

#if JUCE_LINUX
 #include <sys/sysinfo.h>
#endif

TEST (SystemReport, FiveLinesEachEndedByCrLf)
{
    SystemReportFacts facts;
    facts.operatingSystem = "Windows 10";
    facts.deviceDescription = "Windows (Desktop)";
    facts.cpuModel = {};                                  // a processor without a brand string
    facts.totalMemoryBytes = 17179869184;                 // exactly 16 GiB
    facts.juceVersion = "JUCE v7.0.5";

    // Memory in MB is whole mebibytes plus one: 17179869184 / 1048576 = 16384, shown as 16385; one
    // byte less gives 16383 + 1 = 16384.
    EXPECT_EQ (buildSystemReport (facts),
               "OS Version: Windows 10\r\n"
               "Device: Windows (Desktop)\r\n"
               "CPU: \r\n"
               "Memory: 16385 MB\r\n"
               "JUCE Version: JUCE v7.0.5\r\n");

    facts.totalMemoryBytes = 17179869184 - 1;             // just under: whole megabytes round down
    EXPECT_TRUE (buildSystemReport (facts).contains ("\r\nMemory: 16384 MB\r\n"));
}

TEST (SystemReport, DescribesThisMachine)
{
    juce::StringArray lines;
    lines.addTokens (buildSystemReport(), "\n", {});

    ASSERT_EQ (lines.size(), 6);   // five lines, then nothing after the last line end
    EXPECT_EQ (lines[5], "");

    // Splitting on LF alone leaves each line's CR in place, hence the trailing \r in every
    // expected line.
    EXPECT_EQ (lines[0], "OS Version: " + juce::SystemStats::getOperatingSystemName() + "\r");
    EXPECT_EQ (lines[1], "Device: " + juce::SystemStats::getDeviceDescription() + "\r");
    // The processor line is checked only by its label, since its text depends on the machine.
    EXPECT_TRUE (lines[2].startsWith ("CPU: "));
    EXPECT_EQ (lines[4], "JUCE Version: " + juce::SystemStats::getJUCEVersion() + "\r");

   #if JUCE_LINUX
    struct sysinfo info {};
    ASSERT_EQ (sysinfo (&info), 0);
    // Only on Linux is the memory line compared: sysinfo's totalram counts mem_unit-sized units,
    // and the same whole-MB-plus-one rule applies.
    const auto totalBytes = (juce::int64) info.totalram * (juce::int64) info.mem_unit;
    EXPECT_EQ (lines[3], "Memory: " + juce::String (totalBytes / (1024 * 1024) + 1) + " MB\r");
   #endif
}
