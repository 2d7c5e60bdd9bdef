#include "logs/TimestampedLogger.h"

TimestampedLogger::TimestampedLogger (const juce::String& name, const juce::File& folder)
    : juce::FileLogger (folder.getChildFile (name + ".log"), name + " Log")
{
}

TimestampedLogger::~TimestampedLogger() = default;

void TimestampedLogger::logMessage (const juce::String& message)
{
    // The time is taken before the base class's lock, so lines written by different threads at
    // nearly the same moment may land slightly out of time order; each line stays whole.
    juce::FileLogger::logMessage (makeTimestampedLine (juce::Time::getCurrentTime(), message));
}

juce::String makeTimestampedLine (juce::Time time, const juce::String& message)
{
    return "[" + time.formatted ("%Y-%m-%d %H:%M:%S") + "] " + message;
}
