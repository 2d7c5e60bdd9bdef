/*
 * Tests the logger that stamps each message with the local time. It covers the line format, the
 * per-run welcome block and CR LF line ends in its file, and its default folder when used as
 * JUCE's current logger. It also checks that lines stay whole under concurrent writes. Each logger
 * is scoped in a block, so it is destroyed before its file is read back.
 */
#include "logs/TimestampedLogger.h"

#include "support/TestHelpers.h"

#include <regex>
#include <thread>

namespace
{
    // Matches a whole line: a bracketed date and time to the second, a space, then the message
    // captured as group 1.
    const std::regex stampedLine (R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\] (.*))");

    juce::StringArray readLines (const juce::File& file)
    {
        juce::StringArray lines;
        // Tokens split on LF keep their CR, and text ending in a line break yields a last empty
        // token.
        lines.addTokens (file.loadFileAsString(), "\n", {});
        return lines;
    }
}

TEST (TimestampedLogger, LineIsLocalTimeInBracketsThenTheMessage)
{
    // juce::Time counts months from zero, so 2 is the third month; the milliseconds are dropped
    // from the stamp.
    const juce::Time localTime (2025, 2, 7, 9, 5, 3, 456, true);   // 7 March 2025, 09:05:03.456 local

    EXPECT_EQ (makeTimestampedLine (localTime, "Spot fetch failed"), "[2025-03-07 09:05:03] Spot fetch failed");
    // An empty message still keeps the space after the closing bracket.
    EXPECT_EQ (makeTimestampedLine (localTime, {}), "[2025-03-07 09:05:03] ");
}

TEST (TimestampedLogger, AppendsWelcomeBlockPerRunAndStampedLinesWithCrLf)
{
    testhelpers::TempFolder temp;
    const auto logFile = temp.file ("Skarvel.log");

    {
        // Two loggers on the same folder, one after the other, stand for two runs of the program
        // appending to one file.
        TimestampedLogger logger ("Skarvel", temp.folder);
        logger.logMessage ("first run");
    }
    {
        TimestampedLogger logger ("Skarvel", temp.folder);
        logger.logMessage ({});
    }

    ASSERT_TRUE (logFile.existsAsFile());
    const auto text = logFile.loadFileAsString();

    // Removing every CR and every LF and comparing how many went shows equal counts; this checks
    // counts, not that each CR sits right before an LF.
    EXPECT_EQ (text.length() - text.removeCharacters ("\r").length(),
               text.length() - text.removeCharacters ("\n").length()) << "every line ends in CR LF";

    const auto lines = readLines (logFile);
    // The banner line opens each welcome block, so two runs must give it twice.
    EXPECT_EQ (std::count (lines.begin(), lines.end(), juce::String ("Skarvel Log\r")), 2) << "one welcome block per run";

    // The first line after the first welcome block (its banner and start time, then a blank line).
    int firstStamped = lines.indexOf ("Skarvel Log\r");
    // Skips the rest of the welcome block up to the first line starting with a bracket.
    while (firstStamped < lines.size() && ! lines[firstStamped].startsWith ("["))
        ++firstStamped;

    std::smatch match;
    const auto first = lines[firstStamped].trimCharactersAtEnd ("\r").toStdString();
    ASSERT_TRUE (std::regex_match (first, match, stampedLine)) << first;
    EXPECT_EQ (match[1], "first run");

    // An empty message still gets its time stamp, a blank and a line break.
    const auto emptyLine = lines[lines.size() - 2].trimCharactersAtEnd ("\r").toStdString();
    ASSERT_TRUE (std::regex_match (emptyLine, match, stampedLine)) << emptyLine;
    EXPECT_EQ (match[1], "");
    EXPECT_TRUE (text.endsWith ("] \r\n"));
}

TEST (TimestampedLogger, DefaultFolderIsApplicationDataAndWriteToLogLandsThere)
{
    // A random hex suffix keeps the name clear of any real log in the user's application data
    // folder; the file is deleted at the end.
    const auto name = "SkarvelLoggerTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    const auto logFile = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile (name + ".log");
    {
        TimestampedLogger logger (name);
        // The logger is unset before it goes out of scope, so the framework is not left pointing
        // at a destroyed logger.
        juce::Logger::setCurrentLogger (&logger);
        juce::Logger::writeToLog ("through the framework");
        juce::Logger::setCurrentLogger (nullptr);
    }

    ASSERT_TRUE (logFile.existsAsFile());
    EXPECT_TRUE (logFile.loadFileAsString().contains ("] through the framework\r\n"));
    logFile.deleteFile();
}

TEST (TimestampedLogger, LinesFromManyThreadsNeverInterleave)
{
    testhelpers::TempFolder temp;
    constexpr int numThreads = 8, linesPerThread = 200;
    // 300 characters of padding make each write long, so unsynchronised writers would be likely to
    // split each other's lines.
    const auto padding = juce::String::repeatedString ("x", 300);

    {
        TimestampedLogger logger ("Skarvel", temp.folder);
        std::vector<std::thread> threads;

        for (int t = 0; t < numThreads; ++t)
            threads.emplace_back ([&logger, &padding, t]
            {
                for (int i = 0; i < linesPerThread; ++i)
                    logger.logMessage ("thread " + juce::String (t) + " line " + juce::String (i) + " " + padding);
            });

        for (auto& thread : threads)
            thread.join();
    }

    // Every stamped line must be one message whole: a single thread digit (threads run 0 to 7),
    // its line number, all 300 x's and the CR.
    const std::regex whole (R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\] thread (\d) line (\d+) x{300}\r)");
    std::vector<int> nextLine (numThreads, 0);
    int stamped = 0;

    for (const auto& line : readLines (temp.file ("Skarvel.log")))
    {
        if (! line.startsWith ("["))
            continue;

        std::smatch match;
        const auto text = line.toStdString();
        ASSERT_TRUE (std::regex_match (text, match, whole)) << text.substr (0, 80);

        // Each thread's own lines stay in its order.
        const auto t = std::stoi (match[1]);
        // Each thread's line numbers must come as 0, 1, 2 and so on, counted per thread in
        // nextLine.
        EXPECT_EQ (std::stoi (match[2]), nextLine[(size_t) t]++);
        ++stamped;
    }

    // 8 threads times 200 lines gives 1600 stamped lines, so none was lost or merged.
    EXPECT_EQ (stamped, numThreads * linesPerThread);
}
