#pragma once

#include "support/CapturingLogger.h"

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS
 #include <grp.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

/** Helpers for the settings tests: a way to make the file permissions count when the tests run
    as root. */
namespace settingstest
{
    /** Why the tests that need POSIX file permissions and a user to drop to are skipped on Windows. */
    inline constexpr const char* noPosixPermissions = "needs POSIX file permissions and a user to drop to";

   #if ! JUCE_WINDOWS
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
   #endif
}
