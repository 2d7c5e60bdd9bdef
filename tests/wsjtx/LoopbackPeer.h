#pragma once

#include "support/TestHelpers.h"

#include <juce_core/juce_core.h>

#include <vector>

/** A stand-in for WSJT-X in tests: a UDP socket on 127.0.0.1 that sends datagrams and catches the replies. */
class LoopbackPeer
{
public:
    LoopbackPeer()
    {
        socket.bindToPort (0, "127.0.0.1");
    }

    int getPort() const   { return socket.getBoundPort(); }

    bool send (int toPort, const juce::MemoryBlock& datagram, const juce::String& toAddress = "127.0.0.1")
    {
        return socket.write (toAddress, toPort, datagram.getData(), (int) datagram.getSize()) == (int) datagram.getSize();
    }

    /** The next datagram that arrives within the time, or an empty block. */
    juce::MemoryBlock receive (int timeoutMs = 2000)
    {
        if (socket.waitUntilReady (true, timeoutMs) != 1)
            return {};

        juce::HeapBlock<char> buffer (65536);
        const auto numBytes = socket.read (buffer, 65536, false);
        return numBytes > 0 ? juce::MemoryBlock (buffer, (size_t) numBytes) : juce::MemoryBlock();
    }

    /** Every datagram that arrives before the marker, in order; the marker itself is taken too. Whoever
        sends the marker sends it from the socket whose datagrams are awaited, after them: so what comes
        before it is all they sent. An empty list and a failure when the marker never comes. */
    std::vector<juce::MemoryBlock> receiveUntil (const juce::MemoryBlock& marker, int timeoutMs = 10000)
    {
        std::vector<juce::MemoryBlock> datagrams;

        for (;;)
        {
            auto block = receive (timeoutMs);

            if (block.isEmpty())
            {
                ADD_FAILURE() << "the marker never arrived";
                return {};
            }

            if (block == marker)
                return datagrams;

            datagrams.push_back (std::move (block));
        }
    }

private:
    juce::DatagramSocket socket { false };

    JUCE_DECLARE_NON_COPYABLE (LoopbackPeer)
};
