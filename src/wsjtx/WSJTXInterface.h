#pragma once

#include "wsjtx/WSJTXCodec.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <map>
#include <memory>

/** The program's end of the UDP link to WSJT-X: one socket, the receive thread "WSJTX UDP Thread" that decodes
    each datagram and hands it to the listeners, and the messages sent back to WSJT-X. Several programs may
    speak on the link at once (two WSJT-X instances, JTDX): the link remembers where each sender id speaks from
    and sends each message to one of them, never to whichever datagram came last.
    Owned by the main component; connect, stop and the sends are called on the message thread, the listeners
    are called on the receive thread; the target may be set on either.
*/
class WSJTXInterface : public juce::Thread
{
public:
    //==============================================================================
    /** Receives decoded datagrams. Every slot is called on the receive thread; the record lives only for the call.
        Listeners must return quickly and must not touch components (post work to the message thread instead).
    */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        virtual void heartbeatReceived (const WSJTXHeartbeat&, const juce::String& address, int port) = 0;
        virtual void statusReceived (const WSJTXStatus&, const juce::String& address, int port) = 0;
        virtual void decodeReceived (const WSJTXDecode&, const juce::String& address, int port) = 0;
        virtual void clearReceived (const WSJTXHeader&, const juce::String& address, int port) = 0;
        virtual void qsoLoggedReceived (const WSJTXQSOLogged&, const juce::String& address, int port) = 0;
        virtual void loggedADIFReceived (const WSJTXLoggedADIF&, const juce::String& address, int port) = 0;
        virtual void wsprDecodeReceived (const WSJTXHeader&, const juce::String& address, int port) = 0;
    };

    /** Where one sender's datagrams come from: a dotted IPv4 address and a UDP port. */
    struct Sender
    {
        juce::String address;
        int port = 0;
    };

    //==============================================================================
    /** A link whose receive thread tries again to listen every retryIntervalMs after binding or joining failed. */
    explicit WSJTXInterface (int retryIntervalMs = defaultRetryIntervalMs);
    ~WSJTXInterface() override;

    /** How long the link waits before it tries again to bind its port or join its group. */
    static constexpr int defaultRetryIntervalMs = 10000;

    /** Stops any running receive thread, replaces the socket, binds it to the port on all interfaces with address
        reuse (so that other listeners can bind beside it where the system allows), joins the multicast group on
        every multicast-capable interface, loopback included, when the address begins with "224.", and starts
        receiving. When binding or joining fails it logs one line naming the address and port, returns false and
        keeps trying in the background until it listens (see getListenProblem). An impossible port is not retried.
        When it returns, no datagram of the previous socket is delivered.
    */
    bool connect (int port, const juce::String& address);

    /** Stops the receive thread: the socket is shut down, which ends a pending wait at once. */
    void stop();

    /** Why the link does not listen (e.g. "Address already in use"); empty while it listens or before connect. */
    juce::String getListenProblem() const;

    /** How long the link waits between two tries to listen. */
    int getRetryIntervalMs() const noexcept   { return retryIntervalMs; }

    /** Adds a listener; null and listeners already present are ignored. The last added is called first. */
    void addListener (Listener* listener);

    /** Removes a listener. It waits for a listener call in progress, so call it from a thread that such a call
        never waits for (or after stop()).
    */
    void removeListener (Listener* listener);

    //==============================================================================
    /** Chooses the sender id that Configure, Clear and the untargeted sends go to (the instance the program
        follows); an empty id sends nothing. Any thread. */
    void setTarget (const juce::String& senderId);

    /** The sender id the untargeted sends go to. */
    juce::String getTarget() const;

    /** Where the latest valid datagram of this sender id came from; empty address and port 0 when never heard. */
    Sender getSender (const juce::String& senderId) const;

    //==============================================================================
    /** Sends a Reply that asks WSJT-X to answer the given decoded line. False if nothing could be sent
        (no address, no socket, or the socket refused the datagram).
    */
    bool sendReply (const WSJTXDecode& decode, const juce::String& address, int port);

    /** Sends a Reply to the program that decoded the line (the id in its header), which is the only one that
        can answer it; to the target when that program was never heard. */
    bool sendReply (const WSJTXDecode& decode);

    /** Asks the target to take this DX call and grid (cut to four characters), leaving everything else unchanged. */
    bool sendConfigure (const juce::String& dxCall, const juce::String& dxGrid);

    /** Asks the program with this sender id to colour a callsign; both colours invalid (0) remove its colouring. */
    virtual bool sendHighlightCallsign (const juce::String& senderId, const juce::String& callsign,
                                        juce::Colour background, juce::Colour foreground);

    /** Asks the target to clear both of its decode windows. */
    bool sendClear();

    //==============================================================================
    /** The local port the socket is bound to, or -1 when not bound. */
    int getBoundPort() const;

    /** How many datagrams the receive thread has taken from its sockets and finished with (handed to the
        listeners, or ignored as not for us). Any thread; lets a caller wait until what it sent was handled. */
    juce::uint64 getNumDatagramsTaken() const noexcept   { return numDatagramsTaken.load(); }

    /** The identity written into every outgoing header. */
    const juce::String id { "Skarvel" };

    /** The most sender ids remembered; beyond it the one heard longest ago is forgotten, so that datagrams
        with ever new ids cannot grow the list without end. */
    static constexpr size_t maxSenders = 64;

    //==============================================================================
    /** @internal */
    void run() override;

private:
    //==============================================================================
    std::shared_ptr<juce::DatagramSocket> getSocket() const;
    bool listen (juce::DatagramSocket&);
    void dispatch (const void* data, size_t numBytes, const juce::String& senderAddress, int senderPort);

    /** The kinds of datagram the link ignores; each is logged the first time it arrives, so that a
        stream of them never floods the log. */
    enum class Fault { tooLong = 1, notWsjtx = 2, unknownType = 4 };
    void logFirst (Fault, const juce::String& description, const juce::String& senderAddress, int senderPort);
    bool sendTo (const juce::String& senderId, const juce::MemoryBlock& message);
    bool write (const juce::String& toAddress, int toPort, const juce::MemoryBlock& message);

    //==============================================================================
    mutable juce::CriticalSection socketLock;            // guards the socket pointer and serialises writes
    std::shared_ptr<juce::DatagramSocket> socket;
    juce::CriticalSection readLock;                      // keeps a read and a shutdown of the socket apart

    juce::ListenerList<Listener, juce::Array<Listener*, juce::CriticalSection>> listeners;

    const int retryIntervalMs;
    juce::String connectedAddress;
    int connectedPort = 0;
    juce::String listenProblem;                          // guarded by the socket lock

    mutable juce::CriticalSection senderLock;            // guards the senders and the target
    std::map<juce::String, std::pair<Sender, juce::uint64>> senders;   // with the count of the datagram last heard
    juce::uint64 numHeard = 0;
    juce::String target;

    std::atomic<int> loggedFaults { 0 };
    std::atomic<juce::uint64> numDatagramsTaken { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WSJTXInterface)
};
