#pragma once

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS
 #include <sched.h>
#endif

/** A network of the test's own for multicast: nothing is ever sent to a group address on this machine's
    real network. */
namespace privatenetwork
{
   #if JUCE_WINDOWS
    inline juce::String enterPrivateMulticastNamespace (bool = true)
    {
        return "needs a Linux network namespace of its own (unshare), and this is Windows";
    }
   #else
    /** Runs a command in the calling thread's network namespace; true if it exits with 0. */
    inline bool run (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
    }

    inline juce::String findIpTool()
    {
        for (auto* path : { "/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip" })
            if (juce::File (path).existsAsFile())
                return path;

        return {};
    }

    /** Moves the calling thread into a private network namespace whose loopback carries multicast, with
        a route for the multicast range through it or without one. Returns an empty text on success, or why
        it could not be made.
    */
    inline juce::String enterPrivateMulticastNamespace (bool withRoute = true)
    {
        const auto ip = findIpTool();

        if (ip.isEmpty())
            return "the ip tool is not installed";

        if (unshare (CLONE_NEWNET) != 0)
            return "cannot make a network namespace here (" + juce::String (strerror (errno)) + ")";

        // Child processes started from this thread live in its namespace.
        if (! run ({ ip, "link", "set", "lo", "up" })
            || ! run ({ ip, "link", "set", "lo", "multicast", "on" })
            || (withRoute && ! run ({ ip, "route", "add", "224.0.0.0/4", "dev", "lo" })))
            return "cannot set up multicast on the namespace's loopback";

        return {};
    }
   #endif

}
