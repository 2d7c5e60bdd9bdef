#pragma once

#include "support/TestHelpers.h"

#include <juce_core/juce_core.h>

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

    /** True if no datagram arrives within the time. */
    bool receivesNothing (int timeoutMs = 200)
    {
        return receive (timeoutMs).isEmpty();
    }

private:
    juce::DatagramSocket socket { false };

    JUCE_DECLARE_NON_COPYABLE (LoopbackPeer)
};
