/*
 * A test logger that installs itself as the current logger while it lives and records each logged
 * line under a lock, so logging threads and the test can use it at once.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace testhelpers
{
    /** Becomes the framework's current logger for its lifetime and keeps every line it is given,
        from any thread. */
    class CapturingLogger final : public juce::Logger
    {
    public:
        CapturingLogger()           { juce::Logger::setCurrentLogger (this); }
        /* Clears the current logger rather than restoring any earlier one. */
        ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

        juce::StringArray getLines() const
        {
            const juce::ScopedLock sl (lock);
            return lines;
        }

        /* Matches whole lines exactly, not substrings. */
        bool contains (const juce::String& line) const    { return getLines().contains (line); }

        void clear()
        {
            const juce::ScopedLock sl (lock);
            lines.clear();
        }

    private:
        void logMessage (const juce::String& message) override
        {
            const juce::ScopedLock sl (lock);
            lines.add (message);
        }

        juce::CriticalSection lock;
        juce::StringArray lines;

        JUCE_DECLARE_NON_COPYABLE (CapturingLogger)
    };
}
