#pragma once

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS
 #include <netinet/in.h>
 #include <sys/socket.h>
 #include <unistd.h>

namespace testhelpers
{
    /** A free UDP port bound on all interfaces the way a program that does not share its port binds it
        (without address reuse): nobody else can bind it until it is released. POSIX only. */
    class UnsharedUdpPort final
    {
    public:
        UnsharedUdpPort()
        {
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl (INADDR_ANY);
            socklen_t length = sizeof (address);

            if (handle >= 0
                 && ::bind (handle, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
                 && ::getsockname (handle, reinterpret_cast<sockaddr*> (&address), &length) == 0)
                port = ntohs (address.sin_port);
        }

        ~UnsharedUdpPort()      { release(); }

        /** The port held; 0 when none could be bound. */
        int getPort() const     { return port; }

        /** Lets the port go. */
        void release()
        {
            if (handle >= 0)
                ::close (handle);

            handle = -1;
        }

    private:
        int handle = ::socket (AF_INET, SOCK_DGRAM, 0);
        int port = 0;

        JUCE_DECLARE_NON_COPYABLE (UnsharedUdpPort)
    };
}
#endif
