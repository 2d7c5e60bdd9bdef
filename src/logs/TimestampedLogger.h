#pragma once

#include <juce_core/juce_core.h>

/** The program's log file: a juce::FileLogger that puts the local date and time in front of each line.

    The file is "<name>.log" in the given folder (by default the per-user application-data folder)
    and each run starts with the welcome text "<name> Log". Owned by the main component, which also
    installs it as the framework's current logger; logMessage() may be called from any thread (the
    base class serialises the writes, so lines never interleave). Failures to create or write the
    file are ignored: logging never reports an error.
*/
class TimestampedLogger final : public juce::FileLogger
{
public:
    /** Opens (creating if needed) "<name>.log" in the folder and writes the welcome block. */
    explicit TimestampedLogger (const juce::String& name,
                                const juce::File& folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));

    ~TimestampedLogger() override;

    //==============================================================================
    /** Appends "[yyyy-mm-dd hh:mm:ss] message" and a line break. Any thread. */
    void logMessage (const juce::String& message) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimestampedLogger)
};

/** "[" + the local time as "%Y-%m-%d %H:%M:%S" + "] " + message, without a line break. */
juce::String makeTimestampedLine (juce::Time time, const juce::String& message);
