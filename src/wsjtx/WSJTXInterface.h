#pragma once

#include "wsjtx/WSJTXCodec.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <memory>

/** The program's end of the UDP link to WSJT-X: one socket, the receive thread "WSJTX UDP Thread" that decodes
    each datagram and hands it to the listeners, and the messages sent back to WSJT-X.
    Owned by the main component; connect, stop and the sends are called on the message thread, the listeners
    are called on the receive thread.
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

    /** Where the latest valid datagram came from: a dotted IPv4 address and a UDP port. */
    struct Sender
    {
        juce::String address;
        int port = 0;
    };

    //==============================================================================
    WSJTXInterface();
    ~WSJTXInterface() override;

    /** Stops any running receive thread, replaces the socket, binds it to the port on all interfaces, joins the
        multicast group when the address begins with "224.", and starts receiving. Returns false (and receives
        nothing) when binding or joining fails. When it returns, no datagram of the previous socket is delivered.
    */
    bool connect (int port, const juce::String& address);

    /** Stops the receive thread: the socket is shut down, which ends a pending wait at once. */
    void stop();

    /** Adds a listener; null and listeners already present are ignored. The last added is called first. */
    void addListener (Listener* listener);

    /** Removes a listener. It waits for a listener call in progress, so call it from a thread that such a call
        never waits for (or after stop()).
    */
    void removeListener (Listener* listener);

    //==============================================================================
    /** Sends a Reply that asks WSJT-X to answer the given decoded line. False if nothing could be sent
        (no address, no socket, or the socket refused the datagram).
    */
    bool sendReply (const WSJTXDecode& decode, const juce::String& address, int port);

    /** Sends a Reply to the sender of the latest valid datagram; false when none has arrived yet. */
    bool sendReply (const WSJTXDecode& decode);

    /** Asks WSJT-X to take this DX call and grid (cut to four characters), leaving everything else unchanged. */
    bool sendConfigure (const juce::String& dxCall, const juce::String& dxGrid);

    /** Asks WSJT-X to colour a callsign; both colours 0 remove its highlighting. */
    virtual bool sendHighlightCallsign (const juce::String& callsign, juce::Colour background, juce::Colour foreground);

    /** Asks WSJT-X to drop all its callsign highlighting. */
    bool sendClearAll();

    /** Asks WSJT-X to clear both of its decode windows. */
    bool sendClear();

    //==============================================================================
    /** The sender of the latest valid datagram, read as one consistent pair; empty address and port 0 until then. */
    Sender getLastSender() const;

    juce::String getLastSenderAddress() const   { return getLastSender().address; }
    int getLastSenderPort() const               { return getLastSender().port; }

    /** The local port the socket is bound to, or -1 when not bound. */
    int getBoundPort() const;

    /** The identity written into every outgoing header. */
    const juce::String id { "Skarvel" };

    /** The sentinel callsign that asks WSJT-X to drop all highlighting. */
    static constexpr const char* clearAllCallsign = "CLEARALL!";

    //==============================================================================
    /** @internal */
    void run() override;

private:
    //==============================================================================
    std::shared_ptr<juce::DatagramSocket> getSocket() const;
    void dispatch (const void* data, size_t numBytes, const juce::String& senderAddress, int senderPort);

    /** The kinds of datagram the link ignores; each is logged the first time it arrives, so that a
        stream of them never floods the log. */
    enum class Fault { tooLong = 1, notWsjtx = 2, unknownType = 4 };
    void logFirst (Fault, const juce::String& description, const juce::String& senderAddress, int senderPort);
    bool sendToLastSender (const juce::MemoryBlock& message);
    bool write (const juce::String& toAddress, int toPort, const juce::MemoryBlock& message);

    //==============================================================================
    mutable juce::CriticalSection socketLock;            // guards the socket pointer and serialises writes
    std::shared_ptr<juce::DatagramSocket> socket;
    juce::CriticalSection readLock;                      // keeps a read and a shutdown of the socket apart

    juce::ListenerList<Listener, juce::Array<Listener*, juce::CriticalSection>> listeners;

    juce::String connectedAddress;
    int connectedPort = 0;

    mutable juce::SpinLock senderLock;
    Sender lastSender;

    std::atomic<int> loggedFaults { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WSJTXInterface)
};
