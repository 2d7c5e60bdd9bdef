#include "DatagramBuilder.h"
#include "RecordingListener.h"
#include "wsjtx/WSJTXInterface.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
 #include <netinet/in.h>
 #include <sched.h>
 #include <sys/socket.h>
#endif
#include <thread>

namespace
{
   #if JUCE_WINDOWS
    juce::String enterPrivateMulticastNamespace (bool = true)
    {
        return "needs a Linux network namespace of its own (unshare), and this is Windows";
    }
   #else
    /** Runs a command in the calling thread's network namespace; true if it exits with 0. */
    bool run (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
    }

    juce::String findIpTool()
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
    juce::String enterPrivateMulticastNamespace (bool withRoute = true)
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

    juce::MemoryBlock heartbeat (const juce::String& id)
    {
        return DatagramBuilder().header (0, 2, id).u32 (3).utf8 ("2.6.1").utf8 ("").block();
    }
}

// Multicast is tried only inside a network namespace of our own: nothing is ever sent to a group
// address on this machine's real network.
TEST (WSJTXInterfaceMulticast, joinsTheGroupOnlyForA224Address)
{
    juce::String whyNot;
    bool joinedDefault = false, joinedOther = false, connectedUnjoined = false;
    size_t viaDefault = 0, viaJoined = 0, viaUnjoined = 0;

    // The namespace belongs to this one thread; every socket below is created on it.
    std::thread inNamespace ([&]
    {
        whyNot = enterPrivateMulticastNamespace();

        if (whyNot.isNotEmpty())
            return;

        juce::DatagramSocket sender (false);
        sender.bindToPort (0, "127.0.0.1");

        auto sendTo = [&] (const char* group, int port, const juce::String& id)
        {
            const auto datagram = heartbeat (id);
            sender.write (group, port, datagram.getData(), (int) datagram.getSize());
        };

        WSJTXInterface defaultGroup, otherGroup, notJoined;
        RecordingListener defaultListener, otherListener, notJoinedListener;
        defaultGroup.addListener (&defaultListener);
        otherGroup.addListener (&otherListener);
        notJoined.addListener (&notJoinedListener);

        joinedDefault = defaultGroup.connect (0, "224.0.0.1");
        joinedOther = otherGroup.connect (0, "224.1.2.3");
        connectedUnjoined = notJoined.connect (0, "239.1.2.3");

        sendTo ("224.0.0.1", defaultGroup.getBoundPort(), "default");
        sendTo ("224.1.2.3", otherGroup.getBoundPort(), "joined");
        sendTo ("239.1.2.3", notJoined.getBoundPort(), "not joined");

        defaultListener.waitForCalls (1, 2000);
        otherListener.waitForCalls (1, 2000);
        notJoinedListener.waitForCalls (1, 300);

        viaDefault = defaultListener.size();
        viaJoined = otherListener.size();
        viaUnjoined = notJoinedListener.size();
    });

    inNamespace.join();

    if (whyNot.isNotEmpty())
        GTEST_SKIP() << "multicast not tested: " << whyNot;

    EXPECT_TRUE (joinedDefault);
    EXPECT_TRUE (joinedOther);
    EXPECT_TRUE (connectedUnjoined);
    EXPECT_EQ (viaDefault, 1u);
    EXPECT_EQ (viaJoined, 1u);
    EXPECT_EQ (viaUnjoined, 0u) << "a 239.x.x.x address is not joined";
}

// Without a route for the group, a membership left to the system's choice of interface fails ("No such
// device"); the link joins on loopback by its address, so a program that multicasts out of loopback (as
// WSJT-X does by default) is heard, by every listener sharing the port.
TEST (WSJTXInterfaceMulticast, joinsOnLoopbackAndSharesThePort)
{
    juce::String whyNot;
    bool firstJoined = false, secondJoined = false;
    size_t heardByFirst = 0, heardBySecond = 0;

    std::thread inNamespace ([&]
    {
        whyNot = enterPrivateMulticastNamespace (false);

        if (whyNot.isNotEmpty())
            return;

       #if ! JUCE_WINDOWS
        WSJTXInterface first, second;
        RecordingListener firstListener, secondListener;
        first.addListener (&firstListener);
        second.addListener (&secondListener);

        firstJoined = first.connect (0, "224.0.0.1");
        secondJoined = second.connect (first.getBoundPort(), "224.0.0.1");

        // A sender that multicasts out of loopback.
        juce::DatagramSocket sender (false);
        sender.bindToPort (0, "127.0.0.1");
        in_addr loopback {};
        loopback.s_addr = htonl (INADDR_LOOPBACK);
        setsockopt (sender.getRawSocketHandle(), IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof (loopback));

        const auto datagram = heartbeat ("WSJT-X");
        sender.write ("224.0.0.1", first.getBoundPort(), datagram.getData(), (int) datagram.getSize());

        firstListener.waitForCalls (1, 2000);
        secondListener.waitForCalls (1, 2000);
        heardByFirst = firstListener.size();
        heardBySecond = secondListener.size();
       #endif
    });

    inNamespace.join();

    if (whyNot.isNotEmpty())
        GTEST_SKIP() << "multicast not tested: " << whyNot;

    EXPECT_TRUE (firstJoined);
    EXPECT_TRUE (secondJoined);
    EXPECT_EQ (heardByFirst, 1u);
    EXPECT_EQ (heardBySecond, 1u);
}
