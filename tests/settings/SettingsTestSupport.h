#pragma once

#include <juce_core/juce_core.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

/** Helpers for the settings tests: a logger that keeps what it is given, and a way to make the
    file permissions count when the tests run as root. */
namespace settingstest
{
    /** Becomes the framework's current logger for its lifetime and keeps every line. */
    class CapturingLogger final : public juce::Logger
    {
    public:
        CapturingLogger()           { juce::Logger::setCurrentLogger (this); }
        ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

        void logMessage (const juce::String& message) override
        {
            const juce::ScopedLock sl (lock);
            lines.add (message);
        }

        juce::StringArray getLines() const
        {
            const juce::ScopedLock sl (lock);
            return lines;
        }

        bool contains (const juce::String& line) const    { return getLines().contains (line); }

    private:
        juce::CriticalSection lock;
        juce::StringArray lines;
    };

    /** Root ignores file permissions; in a forked test child, become "nobody" so they apply.
        Returns false if that failed. */
    inline bool dropRootPrivileges()
    {
        if (geteuid() != 0)
            return true;

        const gid_t nobodyGroup = 65534;
        const uid_t nobodyUser = 65534;
        return setgroups (0, nullptr) == 0 && setgid (nobodyGroup) == 0 && setuid (nobodyUser) == 0;
    }

    /** Makes a folder that anyone may enter and read but (once privileges are dropped) nobody may change. */
    inline juce::File makeReadOnlyFolder (const juce::File& parent, const juce::String& name)
    {
        auto folder = parent.getChildFile (name);
        folder.createDirectory();
        chmod (parent.getFullPathName().toRawUTF8(), 0755);
        chmod (folder.getFullPathName().toRawUTF8(), 0555);
        return folder;
    }
}
