#include "wsjtx/WSJTXInterface.h"

#include <cstring>

#if JUCE_WINDOWS
 #include <winsock2.h>
 #include <ws2tcpip.h>
#else
 #include <cerrno>
 #include <netinet/in.h>
 #include <sys/socket.h>
#endif

namespace
{
    /** How long the receive thread waits for a datagram before it looks at its exit flag again. stop()
        shuts the socket down, which ends a pending wait at once, so this only bounds how often an idle
        link wakes up. */
    constexpr int readinessTimeoutMs = 1000;

    /** How long stop() waits for the receive thread to end. */
    constexpr int stopTimeoutMs = 5000;

    /** JUCE gives a datagram socket a 64 KB receive buffer: room for little more than a hundred Decodes,
        about a millisecond at a high rate. A larger buffer rides out a moment in which the receive thread
        is not scheduled (the system caps the request at its own limit).
    */
    constexpr int receiveBufferBytes = 4 * 1024 * 1024;

    void enlargeReceiveBuffer (juce::DatagramSocket& socket)
    {
        const auto handle = socket.getRawSocketHandle();

        if (handle < 0)
            return;

       #if JUCE_WINDOWS
        setsockopt ((SOCKET) handle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*> (&receiveBufferBytes),
                    (int) sizeof (receiveBufferBytes));
       #else
        setsockopt (handle, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, (socklen_t) sizeof (receiveBufferBytes));
       #endif
    }

    bool isValidPort (int port)   { return port > 0 && port < 65536; }

    /** The system's text for the latest socket error of this thread. */
    juce::String lastSocketError()
    {
       #if JUCE_WINDOWS
        return "error " + juce::String (WSAGetLastError());
       #else
        return strerror (errno);
       #endif
    }

    /** Joins the group on one local interface, named by its IPv4 address. */
    bool joinOn (juce::DatagramSocket& socket, const juce::IPAddress& group, const juce::IPAddress& interfaceAddress)
    {
        ip_mreq request {};
        std::memcpy (&request.imr_multiaddr.s_addr, group.address, 4);       // both already in network order
        std::memcpy (&request.imr_interface.s_addr, interfaceAddress.address, 4);

       #if JUCE_WINDOWS
        return setsockopt ((SOCKET) socket.getRawSocketHandle(), IPPROTO_IP, IP_ADD_MEMBERSHIP,
                           reinterpret_cast<const char*> (&request), (int) sizeof (request)) == 0;
       #else
        return setsockopt (socket.getRawSocketHandle(), IPPROTO_IP, IP_ADD_MEMBERSHIP,
                           &request, (socklen_t) sizeof (request)) == 0;
       #endif
    }

    /** Joins the group on every local IPv4 interface that takes it, loopback included: WSJT-X sends its
        multicast out of the interfaces its operator chose, and a membership on the default interface alone
        misses what goes out on loopback. Returns the addresses of the interfaces joined.
    */
    juce::StringArray joinOnEveryInterface (juce::DatagramSocket& socket, const juce::String& groupAddress)
    {
        const juce::IPAddress group (groupAddress);
        auto interfaces = juce::IPAddress::getAllAddresses (false);
        interfaces.addIfNotAlreadyThere (juce::IPAddress::local());

        juce::StringArray joined;

        for (const auto& interfaceAddress : interfaces)
            if (joinOn (socket, group, interfaceAddress))
                joined.add (interfaceAddress.toString());

        // Where the interfaces cannot be listed, the system's own choice is better than nothing.
        if (joined.isEmpty() && socket.joinMulticast (groupAddress))
            joined.add ("the default interface");

        return joined;
    }

    const WSJTXHeader& headerOf (const WSJTXHeader& record)   { return record; }

    template <typename Record>
    const WSJTXHeader& headerOf (const Record& record)       { return record.header; }

    bool hasValidMagic (const void* data, size_t numBytes)
    {
        return numBytes >= 4 && juce::ByteOrder::bigEndianInt (data) == wsjtx::magicNumber;
    }
}

//==============================================================================
WSJTXInterface::WSJTXInterface (int retryIntervalMsToUse)
    : juce::Thread ("WSJTX UDP Thread"), retryIntervalMs (retryIntervalMsToUse)
{
}

WSJTXInterface::~WSJTXInterface()
{
    stop();

    if (isThreadRunning())
    {
        // The thread uses this object's members: it must be gone before they are.
        juce::Logger::writeToLog ("WSJT-X link: waiting for a listener call to return");
        waitForThreadToExit (-1);
    }

    const juce::ScopedLock sl (socketLock);
    socket.reset();
}

//==============================================================================
bool WSJTXInterface::connect (int newPort, const juce::String& newAddress)
{
    stop();

    if (isThreadRunning())
    {
        // A listener has not returned for several seconds. The old thread keeps its own socket, which
        // has been shut down, and ends as soon as that call returns; a new thread cannot start before.
        juce::Logger::writeToLog ("WSJT-X link: the receive thread did not stop; not listening on port "
                                  + juce::String (newPort));
    }

    auto newSocket = std::make_shared<juce::DatagramSocket> (false);
    enlargeReceiveBuffer (*newSocket);
    newSocket->setEnablePortReuse (true);   // SO_REUSEPORT where address reuse alone does not share a port

    {
        const juce::ScopedLock sl (socketLock);
        socket = newSocket;
        connectedAddress = newAddress;
        connectedPort = newPort;
        listenProblem.clear();
    }

    if (newPort < 0 || newPort > 65535)
    {
        juce::Logger::writeToLog ("WSJT-X link: " + juce::String (newPort) + " is not a UDP port; not listening");

        const juce::ScopedLock sl (socketLock);
        listenProblem = "not a UDP port";
        return false;
    }

    const auto listening = listen (*newSocket);

    // Without a socket to listen on the thread has nothing to retry.
    if (newSocket->getRawSocketHandle() < 0)
        return false;

    return startThread (juce::Thread::Priority::normal) && listening;
}

bool WSJTXInterface::listen (juce::DatagramSocket& s)
{
    juce::String address, problem;
    int port = 0;

    {
        const juce::ScopedLock sl (socketLock);
        address = connectedAddress;
        port = connectedPort;
    }

    const auto where = (address.isNotEmpty() ? address + ":" : juce::String ("UDP port ")) + juce::String (port);
    const auto wasFailing = getListenProblem().isNotEmpty();
    juce::StringArray joined;

    if (s.getBoundPort() < 0 && ! s.bindToPort (port))
        problem = lastSocketError();
    else if (address.startsWith ("224.") && (joined = joinOnEveryInterface (s, address)).isEmpty())
        problem = "cannot join the group: " + lastSocketError();

    {
        const juce::ScopedLock sl (socketLock);

        // The link was reconnected or stopped meanwhile: this socket's outcome no longer matters.
        if (socket.get() != &s)
            return false;

        listenProblem = problem;
    }

    if (problem.isNotEmpty())
    {
        if (! wasFailing)
            juce::Logger::writeToLog ("WSJT-X link: cannot listen on " + where + " (" + problem + "); trying again every "
                                      + (retryIntervalMs % 1000 == 0 ? juce::String (retryIntervalMs / 1000) + " s"
                                                                     : juce::String (retryIntervalMs) + " ms"));
        return false;
    }

    if (wasFailing)
        juce::Logger::writeToLog ("WSJT-X link: listening on " + where + " now");

    if (joined.size() > 0)
        juce::Logger::writeToLog ("WSJT-X link: joined " + address + " on " + joined.joinIntoString (", "));

    return true;
}

juce::String WSJTXInterface::getListenProblem() const
{
    const juce::ScopedLock sl (socketLock);
    return listenProblem;
}

void WSJTXInterface::stop()
{
    if (! isThreadRunning())
        return;

    signalThreadShouldExit();
    notify();   // ends a wait before the next try to listen

    if (auto s = getSocket())
    {
        // Shutting the socket down wakes a pending wait at once; the read lock keeps it from
        // happening in the middle of a read.
        const juce::ScopedLock sl (readLock);
        s->shutdown();
    }

    waitForThreadToExit (stopTimeoutMs);
}

void WSJTXInterface::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);   // the list ignores a listener that is already there
}

void WSJTXInterface::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

//==============================================================================
bool WSJTXInterface::sendReply (const WSJTXDecode& decode, const juce::String& toAddress, int toPort)
{
    return write (toAddress, toPort, wsjtx::makeReply (id, decode));
}

bool WSJTXInterface::sendReply (const WSJTXDecode& decode)
{
    const auto decoder = decode.header.id;
    const auto heard = getSender (decoder).address.isNotEmpty();
    return sendTo (heard ? decoder : getTarget(), wsjtx::makeReply (id, decode));
}

bool WSJTXInterface::sendConfigure (const juce::String& dxCall, const juce::String& dxGrid)
{
    return sendTo (getTarget(), wsjtx::makeConfigure (id, dxCall, dxGrid));
}

bool WSJTXInterface::sendHighlightCallsign (const juce::String& senderId, const juce::String& callsign,
                                            juce::Colour background, juce::Colour foreground)
{
    return sendTo (senderId, wsjtx::makeHighlightCallsign (id, callsign, background, foreground));
}

bool WSJTXInterface::sendClear()
{
    return sendTo (getTarget(), wsjtx::makeClear (id));
}

//==============================================================================
void WSJTXInterface::setTarget (const juce::String& senderId)
{
    const juce::ScopedLock sl (senderLock);
    target = senderId;
}

juce::String WSJTXInterface::getTarget() const
{
    const juce::ScopedLock sl (senderLock);
    return target;
}

WSJTXInterface::Sender WSJTXInterface::getSender (const juce::String& senderId) const
{
    const juce::ScopedLock sl (senderLock);
    const auto it = senders.find (senderId);
    return it != senders.end() ? it->second.first : Sender();
}

int WSJTXInterface::getBoundPort() const
{
    auto s = getSocket();
    return s != nullptr ? s->getBoundPort() : -1;
}

std::shared_ptr<juce::DatagramSocket> WSJTXInterface::getSocket() const
{
    const juce::ScopedLock sl (socketLock);
    return socket;
}

bool WSJTXInterface::sendTo (const juce::String& senderId, const juce::MemoryBlock& message)
{
    if (senderId.isEmpty())
        return false;

    const auto to = getSender (senderId);
    return write (to.address, to.port, message);
}

bool WSJTXInterface::write (const juce::String& toAddress, int toPort, const juce::MemoryBlock& message)
{
    if (toAddress.isEmpty() || ! isValidPort (toPort))
        return false;

    const juce::ScopedLock sl (socketLock);

    if (socket == nullptr)
        return false;

    const auto size = (int) message.getSize();
    return socket->write (toAddress, toPort, message.getData(), size) == size;
}

//==============================================================================
void WSJTXInterface::run()
{
    // The thread keeps its own reference: the socket outlives it even if stop() gives up waiting.
    const auto s = getSocket();

    if (s == nullptr)
        return;

    // One byte more than the largest datagram accepted, so that a longer one shows as too long
    // instead of arriving cut short.
    juce::HeapBlock<char> buffer ((size_t) wsjtx::maxDatagramSize + 1);

    while (! threadShouldExit())
    {
        if (getListenProblem().isNotEmpty())
        {
            // Another program holds the port, or no interface takes the group: try again now and then
            // instead of staying deaf.
            wait (retryIntervalMs);

            if (! threadShouldExit())
                listen (*s);

            continue;
        }

        if (s->getRawSocketHandle() < 0)
        {
            wait (readinessTimeoutMs);
            continue;
        }

        const auto ready = s->waitUntilReady (true, readinessTimeoutMs);

        if (ready == 0)
            continue;

        // Take every datagram that is waiting before waiting again: under load, this saves the
        // readiness check for all but the first of them.
        int numRead = 0;

        while (! threadShouldExit())
        {
            juce::String senderAddress;
            int senderPort = 0;
            int numBytes = -1;

            {
                const juce::ScopedTryLock sl (readLock);

                if (sl.isLocked())
                    numBytes = s->read (buffer, wsjtx::maxDatagramSize + 1, false, senderAddress, senderPort);
            }

            if (numBytes <= 0)
                break;

            ++numRead;

            // The socket layer hands the address over with bytes after its terminator; keep only the text.
            const juce::String sender (senderAddress.toRawUTF8());

            if (numBytes > wsjtx::maxDatagramSize)
                logFirst (Fault::tooLong, "a datagram longer than " + juce::String (wsjtx::maxDatagramSize) + " bytes", sender, senderPort);
            else
                dispatch (buffer, (size_t) numBytes, sender, senderPort);

            ++numDatagramsTaken;
        }

        if (ready < 0 && numRead == 0)
            wait (10);   // a socket error was reported and nothing came: do not spin on it
    }
}

void WSJTXInterface::dispatch (const void* data, size_t numBytes, const juce::String& senderAddress, int senderPort)
{
    // Only a datagram that speaks the protocol may choose where later messages go; a stray datagram
    // from any other program must not redirect them.
    if (! hasValidMagic (data, numBytes))
    {
        logFirst (Fault::notWsjtx, "a datagram that is not a WSJT-X message (" + juce::String ((int) numBytes)
                                       + " bytes, no WSJT-X magic number)", senderAddress, senderPort);
        return;
    }

    const auto message = wsjtx::decodeDatagram (data, numBytes);

    if (! message.has_value())
    {
        const auto type = numBytes >= 12 ? juce::ByteOrder::bigEndianInt (static_cast<const char*> (data) + 8) : 0u;
        logFirst (Fault::unknownType, "a WSJT-X message of a type it does not read (" + juce::String (type) + ")",
                  senderAddress, senderPort);
        return;
    }

    // Each program is answered where its own datagrams come from; another program's datagram changes nothing.
    {
        const auto senderId = std::visit ([] (const auto& record) { return headerOf (record).id; }, *message);
        const juce::ScopedLock sl (senderLock);

        if (senders.size() >= maxSenders && senders.count (senderId) == 0)
        {
            const auto oldest = std::min_element (senders.begin(), senders.end(), [this] (const auto& a, const auto& b)
            {
                // The target is never forgotten.
                return (a.first != target && b.first == target) || (a.first != target && a.second.second < b.second.second);
            });
            senders.erase (oldest);
        }

        senders[senderId] = { { senderAddress, senderPort }, ++numHeard };
    }

    std::visit ([&] (const auto& record)
    {
        using Record = std::decay_t<decltype (record)>;

        if constexpr (std::is_same_v<Record, WSJTXHeartbeat>)
            listeners.call ([&] (Listener& l) { l.heartbeatReceived (record, senderAddress, senderPort); });
        else if constexpr (std::is_same_v<Record, WSJTXStatus>)
            listeners.call ([&] (Listener& l) { l.statusReceived (record, senderAddress, senderPort); });
        else if constexpr (std::is_same_v<Record, WSJTXDecode>)
            listeners.call ([&] (Listener& l) { l.decodeReceived (record, senderAddress, senderPort); });
        else if constexpr (std::is_same_v<Record, WSJTXQSOLogged>)
            listeners.call ([&] (Listener& l) { l.qsoLoggedReceived (record, senderAddress, senderPort); });
        else if constexpr (std::is_same_v<Record, WSJTXLoggedADIF>)
            listeners.call ([&] (Listener& l) { l.loggedADIFReceived (record, senderAddress, senderPort); });
        else if (record.type == (juce::uint32) WSJTXMessageType::Clear)
            listeners.call ([&] (Listener& l) { l.clearReceived (record, senderAddress, senderPort); });
        else
            listeners.call ([&] (Listener& l) { l.wsprDecodeReceived (record, senderAddress, senderPort); });
    }, *message);
}

void WSJTXInterface::logFirst (Fault fault, const juce::String& description, const juce::String& senderAddress,
                               int senderPort)
{
    const auto bit = static_cast<int> (fault);

    if ((loggedFaults.fetch_or (bit) & bit) != 0)
        return;

    juce::Logger::writeToLog ("WSJT-X link: ignored " + description + " from " + senderAddress + ":"
                              + juce::String (senderPort) + " (further ones are ignored without a note)");
}
