/*
 * Exercises WSJTXInterface over real loopback UDP: each test binds the link's socket, has
 * LoopbackPeer sockets send built or captured datagrams to it, and checks what RecordingListener
 * records on the receive thread, what the peers get back and what CapturingLogger captures.
 * Receiving is checked for slot order, listener order, sender bookkeeping by header id, the size
 * limit and once-only notes for bad datagrams. Sending is checked for routing by instance id or
 * target. Connecting is checked for port sharing, retrying a held port and reconnecting under
 * load. The last tests drive CallsignHighlighter through a connected link or through a subclass
 * whose highlight sends fail for one callsign.
 */
#include "DatagramBuilder.h"
#include "LoopbackPeer.h"
#include "RecordingListener.h"
#include "support/CapturingLogger.h"
#include "support/TestHelpers.h"
#include "wsjtx/CallsignHighlighter.h"
#include "wsjtx/WSJTXInterface.h"

#include <gtest/gtest.h>

#include <atomic>

#include "support/UnsharedUdpPort.h"

namespace
{
    // Loads a capture stored as hex text in the fixtures folder and turns it back into the
    // datagram's bytes.
    juce::MemoryBlock capture (const juce::String& name)
    {
        return DatagramBuilder::fromHex (juce::File (SKARVEL_FIXTURES_DIR).getChildFile ("wsjtx-2.6.1")
                                             .getChildFile (name).loadFileAsString());
    }

    // Builds a heartbeat-type datagram (type 0 in the header) for any id, so a test makes distinct
    // senders just by changing the id.
    juce::MemoryBlock heartbeat (const juce::String& id = "WSJT-X")
    {
        return DatagramBuilder().header (0, 2, id).u32 (3).utf8 ("2.6.1").utf8 ("").block();
    }

    /** True when the peer has received nothing from the link: a Reply the link sends it now, after
        everything else it sent, is the first datagram to arrive. */
    bool receivedNothingFrom (WSJTXInterface& link, LoopbackPeer& peer)
    {
        // The marker's text tells its Reply apart from anything else the link sends, so an empty
        // receiveUntil result means the marker Reply arrived with nothing before it.
        WSJTXDecode marker;
        marker.message = "END OF WHAT WAS SENT";

        // An explicit address and port bypass the routing by id and target, so the Reply reaches
        // this peer whatever it has sent; a failed send makes the whole check false.
        return link.sendReply (marker, "127.0.0.1", peer.getPort())
                && peer.receiveUntil (wsjtx::makeReply (link.id, marker)).empty();
    }

    /** An interface listening on a free port of this machine, with a recording listener. */
    struct ConnectedInterface
    {
        ConnectedInterface()
        {
            // The listener is added before connect, so a datagram arriving right after the bind is
            // not missed.
            link.addListener (&listener);
            // Port 0 lets the system choose a free port; getBoundPort then reports that port, or
            // -1 if connect failed.
            connected = link.connect (0, "127.0.0.1");
            port = link.getBoundPort();
        }

        WSJTXInterface link;
        RecordingListener listener;
        bool connected = false;
        int port = -1;
    };
}

//==============================================================================
TEST (WSJTXInterface, startsIdleAndConnectsOnAllInterfaces)
{
    // A fresh link has no thread, no bound port (-1), no target and no listen problem.
    WSJTXInterface link;
    EXPECT_EQ (link.getThreadName(), "WSJTX UDP Thread");
    EXPECT_EQ (link.id, "Skarvel");
    EXPECT_FALSE (link.isThreadRunning());
    EXPECT_EQ (link.getBoundPort(), -1);
    EXPECT_TRUE (link.getTarget().isEmpty());
    EXPECT_TRUE (link.getListenProblem().isEmpty());

    // A 239.x.x.x address is not joined, but the socket still binds and listens.
    RecordingListener listener;
    link.addListener (&listener);
    ASSERT_TRUE (link.connect (0, "239.255.0.1"));
    EXPECT_TRUE (link.isThreadRunning());

    LoopbackPeer peer;
    // Any arrival proves the socket listens even though it joined no group.
    peer.send (link.getBoundPort(), heartbeat());
    EXPECT_TRUE (listener.waitForCalls (1));

    link.stop();
    EXPECT_FALSE (link.isThreadRunning());

    // 70000 is above the largest UDP port number, so connect fails and, unlike the held-port case
    // below, leaves no retry thread behind.
    EXPECT_FALSE (link.connect (70000, "127.0.0.1"));
    EXPECT_FALSE (link.isThreadRunning());
}

TEST (WSJTXInterface, aSecondListenerBindsBesideIt)
{
    WSJTXInterface first, second;
    ASSERT_TRUE (first.connect (0, "127.0.0.1"));
    EXPECT_TRUE (second.connect (first.getBoundPort(), "127.0.0.1")) << "address reuse lets a second program share the port";
    // The bind succeeded, so no listen problem is recorded.
    EXPECT_TRUE (second.getListenProblem().isEmpty());
}

TEST (WSJTXInterface, aPortHeldByAnotherProgramIsOneLogLineAndIsTriedAgainUntilItIsFree)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << "holds the port with a POSIX socket that refuses to share it";
   #else
    testhelpers::CapturingLogger log;

    // Another program holds the port and does not share it (no address reuse).
    testhelpers::UnsharedUdpPort holder;
    const int port = holder.getPort();
    ASSERT_GT (port, 0);

    // The argument is the retry interval in milliseconds, as the expected log line's "every 100
    // ms" shows.
    WSJTXInterface link (100);
    RecordingListener listener;
    link.addListener (&listener);

    // connect returns false, yet the thread keeps running to retry the bind; the bound port stays
    // -1 until a retry succeeds.
    EXPECT_FALSE (link.connect (port, "127.0.0.1"));
    EXPECT_TRUE (link.isThreadRunning()) << "it keeps trying instead of staying deaf";
    EXPECT_EQ (link.getListenProblem(), "Address already in use");
    EXPECT_EQ (link.getBoundPort(), -1);

    const auto failure = "WSJT-X link: cannot listen on 127.0.0.1:" + juce::String (port)
                         + " (Address already in use); trying again every 100 ms";
    EXPECT_EQ (log.getLines(), juce::StringArray (failure));

    // The other program goes away: the next try binds, and datagrams arrive.
    holder.release();
    // An empty listen problem shows that a retry has bound the port; waitUntil polls until then or
    // gives up.
    ASSERT_TRUE (testhelpers::waitUntil ([&] { return link.getListenProblem().isEmpty(); }));
    EXPECT_EQ (link.getBoundPort(), port);

    LoopbackPeer peer;
    ASSERT_TRUE (peer.send (port, heartbeat()));
    EXPECT_TRUE (listener.waitForCalls (1));

    EXPECT_EQ (log.getLines(), juce::StringArray (failure, "WSJT-X link: listening on 127.0.0.1:" + juce::String (port) + " now"))
        << "one line for the failure however often it is tried, one for the recovery";
   #endif
}

TEST (WSJTXInterface, everyHandledTypeReachesItsSlotOnTheReceiveThread)
{
    ConnectedInterface c;
    ASSERT_TRUE (c.connected);

    LoopbackPeer peer;

    // Each entry names a capture, the listener slot it must reach and the detail recorded there;
    // the entry with a null slot reaches no listener, which is why eight datagrams give seven
    // calls.
    struct Expected { const char* file; const char* slot; const char* detail; };
    const Expected expected[] = {
        { "00_Heartbeat_schema2.hex",                  "heartbeat",  "2.6.1" },
        { "01_Status_after_Configure_K1ABC_FN42.hex",  "status",     "K1ABC" },
        { "02_Decode_new_CQ_K1ABC_FN42.hex",           "decode",     "CQ K1ABC FN42" },
        { "03_Clear_no_window_byte.hex",               "clear",      "" },
        { "06_Close_schema3.hex",                      nullptr,      nullptr },   // ignored
        { "05_QSOLogged.hex",                          "qsoLogged",  "W9XYZ" },
        { "12_LoggedADIF.hex",                         "loggedADIF", "\n<adif_ver:5" },
        { "10_WSPRDecode_offair.hex",                  "wsprDecode", "" },
    };

    // Each is sent once the link has taken the one before: the order of the slots is the order sent.
    for (const auto& e : expected)
    {
        // getNumDatagramsTaken counts every datagram the receive thread took, the ignored one
        // included, so the wait also ends after the Close.
        const auto taken = c.link.getNumDatagramsTaken();
        ASSERT_TRUE (peer.send (c.port, capture (e.file)));
        ASSERT_TRUE (testhelpers::waitUntil ([&] { return c.link.getNumDatagramsTaken() > taken; }));
    }

    ASSERT_TRUE (c.listener.waitForCalls (7));
    const auto calls = c.listener.getCalls();
    ASSERT_EQ (calls.size(), 7u);

    // i advances only over entries with a slot, because the ignored datagram produced no call.
    size_t i = 0;

    for (const auto& e : expected)
    {
        if (e.slot == nullptr)
            continue;

        SCOPED_TRACE (e.file);
        const auto& call = calls[i++];
        EXPECT_EQ (call.slot, e.slot);
        EXPECT_EQ (call.detail, e.detail);
        EXPECT_EQ (call.id, "WSJT-X");
        EXPECT_EQ (call.address, "127.0.0.1");
        // The recorded port is the peer's source port, that is, where the link saw the datagram
        // come from.
        EXPECT_EQ (call.port, peer.getPort());
        EXPECT_EQ (call.thread, &c.link) << "listeners are called on the receive thread";
    }
}

TEST (WSJTXInterface, theListenerAddedLastIsCalledFirst)
{
    WSJTXInterface link;
    std::vector<RecordingListener::Call> log;
    juce::CriticalSection lock;
    // Both listeners append to one log under one lock, so the log shows the order in which they
    // were called.
    RecordingListener first (&log, &lock), second (&log, &lock);

    link.addListener (&first);
    link.addListener (&second);
    // The duplicate and the null are both ignored, so one heartbeat yields exactly two calls.
    link.addListener (&second);   // already there: not added twice
    link.addListener (nullptr);
    ASSERT_TRUE (link.connect (0, "127.0.0.1"));

    LoopbackPeer peer;
    peer.send (link.getBoundPort(), heartbeat());
    // first reads the shared log, so waiting for two calls waits for both listeners.
    ASSERT_TRUE (first.waitForCalls (2));
    ASSERT_TRUE (testhelpers::waitUntil ([&] { return link.getNumDatagramsTaken() == 1; }));   // every listener called

    const auto calls = first.getCalls();
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[0].listener, &second);
    EXPECT_EQ (calls[1].listener, &first);
}

//==============================================================================
TEST (WSJTXInterface, sendsBeforeAnyDatagramFailAndSendNothing)
{
    ConnectedInterface c;
    ASSERT_TRUE (c.connected);
    // A target is chosen, but no datagram has arrived yet, so the link knows no address for it.
    c.link.setTarget ("WSJT-X");

    EXPECT_FALSE (c.link.sendConfigure ("K1ABC", "FN42"));
    EXPECT_FALSE (c.link.sendHighlightCallsign ("WSJT-X", "K1ABC", juce::Colour (0xffffa500u), juce::Colour (0xff000000u)));
    EXPECT_FALSE (c.link.sendClear());
    // A Reply without an address falls back to the still unknown target; an empty address with
    // port 0 is refused as well.
    EXPECT_FALSE (c.link.sendReply (WSJTXDecode()));
    EXPECT_FALSE (c.link.sendReply (WSJTXDecode(), {}, 0));

    // Nor does anything go out from an interface that was never connected.
    WSJTXInterface idle;
    EXPECT_FALSE (idle.sendReply (WSJTXDecode(), "127.0.0.1", 9));
}

TEST (WSJTXInterface, eachSendGoesToItsOwnInstanceNeverToTheLatestDatagram)
{
    ConnectedInterface c;
    ASSERT_TRUE (c.connected);

    // Three peers, each on its own port: two instances and one that sends bytes outside the
    // protocol.
    LoopbackPeer wsjtx, stray, jtdx;

    ASSERT_TRUE (wsjtx.send (c.port, heartbeat ("WSJT-X")));
    ASSERT_TRUE (jtdx.send (c.port, heartbeat ("JTDX")));
    ASSERT_TRUE (c.listener.waitForCalls (2));
    // getSender keeps, per header id, the address and port that id's latest datagram came from.
    EXPECT_EQ (c.link.getSender ("WSJT-X").address, "127.0.0.1");
    EXPECT_EQ (c.link.getSender ("WSJT-X").port, wsjtx.getPort());
    EXPECT_EQ (c.link.getSender ("JTDX").port, jtdx.getPort());

    EXPECT_FALSE (c.link.sendConfigure ("K1ABC", "FN42")) << "no target chosen yet";

    // JTDX spoke last, yet the Configure goes to the instance the program follows.
    c.link.setTarget ("WSJT-X");
    ASSERT_TRUE (c.link.sendConfigure ("K1ABC", "FN42ab"));
    // The bytes match a Configure built with FN42, so the six-character locator goes out as its
    // first four characters.
    EXPECT_EQ (wsjtx.receive(), wsjtx::makeConfigure ("Skarvel", "K1ABC", "FN42"));
    // The other instance got nothing, although it spoke last.
    EXPECT_TRUE (receivedNothingFrom (c.link, jtdx));

    // Datagrams that fail the magic test, from another program, redirect nothing.
    ASSERT_TRUE (stray.send (c.port, DatagramBuilder().u32 (0xdeadbeef).u32 (2).u32 (0).block()));
    // Datagrams without the magic number are not recorded as senders, so the Clear below still
    // goes only to the target.
    ASSERT_TRUE (stray.send (c.port, DatagramBuilder().bytes ({ 0xad, 0xbc }).block()));
    ASSERT_TRUE (c.link.sendClear());
    EXPECT_EQ (wsjtx.receive(), wsjtx::makeClear ("Skarvel"));
    EXPECT_TRUE (receivedNothingFrom (c.link, stray));

    // Changing the target reroutes at once to the port last recorded for that id.
    c.link.setTarget ("JTDX");
    ASSERT_TRUE (c.link.sendClear());
    EXPECT_EQ (jtdx.receive(), wsjtx::makeClear ("Skarvel"));
    EXPECT_TRUE (receivedNothingFrom (c.link, wsjtx));

    // A Reply goes to the program that decoded the line (its header's id), which alone can answer it;
    // a line from a program never heard goes to the target.
    const auto decode = std::get<WSJTXDecode> (*wsjtx::decodeDatagram (capture ("02_Decode_dt0.2_float_as_double.hex").getData(), 72));
    ASSERT_EQ (decode.header.id, "WSJT-X");
    // Without an address, the Reply goes to the recorded sender of the decode's header id.
    ASSERT_TRUE (c.link.sendReply (decode));
    EXPECT_EQ (wsjtx.receive(), wsjtx::makeReply ("Skarvel", decode));

    auto ghost = decode;
    ghost.header.id = "GHOST";
    // An id never heard falls back to the target, which is still the instance with id JTDX.
    ASSERT_TRUE (c.link.sendReply (ghost));
    EXPECT_EQ (jtdx.receive(), wsjtx::makeReply ("Skarvel", ghost));

    // An explicit address and port override both the header id and the target.
    ASSERT_TRUE (c.link.sendReply (decode, "127.0.0.1", jtdx.getPort()));
    EXPECT_EQ (jtdx.receive(), wsjtx::makeReply ("Skarvel", decode));

    // A highlight names its instance.
    ASSERT_TRUE (c.link.sendHighlightCallsign ("WSJT-X", "K1ABC", {}, {}));
    EXPECT_EQ (wsjtx.receive(), wsjtx::makeHighlightCallsign ("Skarvel", "K1ABC", {}, {}));
    EXPECT_TRUE (receivedNothingFrom (c.link, jtdx));

    // A restarted instance speaks from a new port: its messages follow it there.
    LoopbackPeer restarted;
    ASSERT_TRUE (restarted.send (c.port, heartbeat ("WSJT-X")));
    // The same id from a new port replaces the recorded sender once the receive thread has taken
    // it; the poll waits for that.
    ASSERT_TRUE (testhelpers::waitUntil ([&] { return c.link.getSender ("WSJT-X").port == restarted.getPort(); }));
    c.link.setTarget ("WSJT-X");
    ASSERT_TRUE (c.link.sendClear());
    EXPECT_EQ (restarted.receive(), wsjtx::makeClear ("Skarvel"));

    // A datagram the socket refuses (larger than UDP allows) is reported as not sent.
    EXPECT_FALSE (c.link.sendConfigure (juce::String::repeatedString ("K", 70000), "FN42"));
}

TEST (WSJTXInterface, datagramsWithEverNewIdsForgetTheOldestSendersButNotTheTarget)
{
    ConnectedInterface c;
    ASSERT_TRUE (c.connected);

    LoopbackPeer wsjtx, ghosts;
    ASSERT_TRUE (wsjtx.send (c.port, heartbeat ("WSJT-X")));
    ASSERT_TRUE (c.listener.waitForCalls (1));
    c.link.setTarget ("WSJT-X");

    // maxSenders caps how many ids the link remembers; ten more ids than that force the oldest
    // ones out.
    const auto numGhosts = (int) WSJTXInterface::maxSenders + 10;

    for (int i = 0; i < numGhosts; ++i)
        ASSERT_TRUE (ghosts.send (c.port, heartbeat ("ghost " + juce::String (i))));

    ASSERT_TRUE (c.listener.waitForCalls ((size_t) numGhosts + 1));
    // The first ghost was forgotten: an unknown id reads back with an empty address.
    EXPECT_TRUE (c.link.getSender ("ghost 0").address.isEmpty());
    EXPECT_EQ (c.link.getSender ("ghost " + juce::String (numGhosts - 1)).port, ghosts.getPort());
    // The target's id was heard before every ghost, so it is the oldest entry, yet the Clear still
    // reaches it: the target survives eviction.
    ASSERT_TRUE (c.link.sendClear());
    EXPECT_EQ (wsjtx.receive(), wsjtx::makeClear ("Skarvel"));
}

TEST (WSJTXInterface, anOversizedDatagramIsDroppedAndNamesNoSender)
{
    ConnectedInterface c;
    ASSERT_TRUE (c.connected);

    LoopbackPeer wsjtx, big;
    ASSERT_TRUE (wsjtx.send (c.port, heartbeat()));
    ASSERT_TRUE (c.listener.waitForCalls (1));

    auto oversized = DatagramBuilder().header (0, 2, "BIG").u32 (3).block();
    // setSize with true pads with zero bytes, giving 5000 bytes, more than wsjtx::maxDatagramSize.
    oversized.setSize (5000, true);
    ASSERT_TRUE (big.send (c.port, oversized));

    // The largest datagram accepted still arrives.
    auto largest = DatagramBuilder().header (0, 2, "LARGEST").u32 (3).block();
    // Exactly maxDatagramSize bytes, so the limit itself is still accepted.
    largest.setSize ((size_t) wsjtx::maxDatagramSize, true);
    ASSERT_TRUE (wsjtx.send (c.port, largest));

    ASSERT_TRUE (c.listener.waitForCalls (2));

    // Linux hands the oversized datagram over cut short and the link drops it; Windows' sockets fail
    // the read and discard it themselves, so the link never takes it.
   #if JUCE_WINDOWS
    const juce::uint64 taken = 2;
   #else
    // Three taken: the first heartbeat, the cut-short oversized datagram and the largest one.
    const juce::uint64 taken = 3;
   #endif
    ASSERT_TRUE (testhelpers::waitUntil ([&] { return c.link.getNumDatagramsTaken() == taken; }));

    const auto calls = c.listener.getCalls();
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[1].id, "LARGEST");
    // The dropped datagram's id never became a sender.
    EXPECT_TRUE (c.link.getSender ("BIG").address.isEmpty());
}

TEST (WSJTXInterface, eachKindOfBadDatagramIsLoggedOnceAndTheLinkGoesOn)
{
    testhelpers::CapturingLogger log;
    ConnectedInterface c;
    ASSERT_TRUE (c.connected);

    auto tooLong = DatagramBuilder().header (2, 2, "BIG").block();
    // One byte over the limit is enough to be refused.
    tooLong.setSize ((size_t) wsjtx::maxDatagramSize + 1, true);
    const auto garbage = DatagramBuilder::fromHex ("12345678000000020000000c");
    // Type 99 is not a type the link reads, so it produces the unknown-type note.
    const auto unknownType = DatagramBuilder().header (99, 2, "WSJT-X").u32 (1).block();

    const struct { const char* name; juce::MemoryBlock datagram; const char* expected; } cases[] =
    {
        { "too long",     tooLong,     "WSJT-X link: ignored a datagram longer than 4096 bytes from 127.0.0.1:" },
        { "no magic",     garbage,     "WSJT-X link: ignored a datagram that is not a WSJT-X message (12 bytes, no WSJT-X magic number) from 127.0.0.1:" },
        { "unknown type", unknownType, "WSJT-X link: ignored a WSJT-X message of a type it does not read (99) from 127.0.0.1:" },
    };

    LoopbackPeer peer;

    // Three rounds of all three kinds, yet each kind must appear only once in the log.
    for (int round = 0; round < 3; ++round)
        for (const auto& k : cases)
            ASSERT_TRUE (peer.send (c.port, k.datagram)) << k.name;

    // The trailing heartbeat proves the link still delivers after nine bad datagrams.
    ASSERT_TRUE (peer.send (c.port, heartbeat()));
    ASSERT_TRUE (c.listener.waitForCalls (1));
    // Nine bad datagrams plus one good one are taken, so every note has been written before the
    // log is read.
    ASSERT_TRUE (testhelpers::waitUntil ([&] { return c.link.getNumDatagramsTaken() == 3 * std::size (cases) + 1; }));

    EXPECT_EQ (c.listener.getCalls().size(), 1u);

    const auto lines = log.getLines();
    EXPECT_EQ (lines.size(), (int) std::size (cases)) << lines.joinIntoString ("\n");

    for (const auto& k : cases)
    {
        // Each note ends with the sender's port and a remark that later ones go unlogged.
        const auto expected = juce::String (k.expected) + juce::String (peer.getPort())
                              + " (further ones are ignored without a note)";
        EXPECT_TRUE (lines.contains (expected)) << k.name << "\n" << lines.joinIntoString ("\n");
    }
}

TEST (WSJTXInterface, reconnectingWhileDatagramsArriveLeavesTheOldSocketSilent)
{
    WSJTXInterface link;
    RecordingListener listener;

    // Counts datagrams from a socket the interface no longer listens on.
    std::atomic<int> currentPort { -1 }, lateDeliveries { 0 };
    // Each heartbeat carries as its id the port it was aimed at, so an id other than the bound
    // port means an old socket delivered after a reconnect.
    listener.onCall = [&] (const RecordingListener::Call& call)
    {
        if (call.id.getIntValue() != currentPort.load())
            ++lateDeliveries;
    };

    link.addListener (&listener);

    std::atomic<bool> sending { true };
    std::atomic<int> targetPort { -1 };

    // A sender that keeps writing to whatever port the test last connected to; each datagram carries
    // that port in its id.
    std::thread sender ([&]
    {
        LoopbackPeer peer;

        while (sending)
        {
            const auto port = targetPort.load();

            if (port > 0)
                peer.send (port, heartbeat (juce::String (port)));

            // Yielding keeps the send loop from starving the receive thread.
            juce::Thread::yield();
        }
    });

    for (int round = 0; round < 20; ++round)
    {
        // connect on a running link binds a new port; the old socket must deliver nothing
        // afterwards.
        ASSERT_TRUE (link.connect (0, "127.0.0.1"));
        currentPort = link.getBoundPort();
        // currentPort is set before targetPort, so no datagram reaches the new socket before the
        // listener knows its port.
        targetPort = currentPort.load();

        const auto before = listener.size();
        ASSERT_TRUE (testhelpers::waitUntil ([&] { return listener.size() > before; }));

        // Aim at the old port for a moment more, so that datagrams are in flight during the next connect.
        targetPort = -1;
        juce::Thread::sleep (1);
        targetPort = currentPort.load();
    }

    sending = false;
    sender.join();
    link.stop();

    EXPECT_EQ (lateDeliveries.load(), 0);
    // At least one delivery per round.
    EXPECT_GE (listener.size(), 20u);
}

//==============================================================================
namespace
{
    /** An interface whose highlight sends fail for one callsign: the way a full socket buffer would. */
    struct FailingInterface final : public WSJTXInterface
    {
        // Records every attempt, tagged " off" when both colours are fully zero, which is how a
        // removal is sent, and " on" otherwise; for failFor it returns false without sending, and
        // for any other callsign it sends as the base class does.
        bool sendHighlightCallsign (const juce::String& instance, const juce::String& callsign,
                                    juce::Colour background, juce::Colour foreground) override
        {
            sent.add (callsign + (background.getARGB() == 0 && foreground.getARGB() == 0 ? " off" : " on"));
            return callsign != failFor && WSJTXInterface::sendHighlightCallsign (instance, callsign, background, foreground);
        }

        // Callsign whose sends fail; when it is empty, none fail.
        juce::String failFor;
        // Every callsign attempted, in call order, tagged on or off.
        juce::StringArray sent;
    };

    juce::MemoryBlock coloured (const juce::String& callsign, int style)
    {
        // Builds the exact datagram the highlighter should send for a style, from the same style
        // colours it uses.
        const auto [background, foreground] = CallsignHighlighter::getStyleColours (style);
        return wsjtx::makeHighlightCallsign ("Skarvel", callsign, background, foreground);
    }

    juce::MemoryBlock uncoloured (const juce::String& callsign)
    {
        // Empty colours are what a removal sends.
        return wsjtx::makeHighlightCallsign ("Skarvel", callsign, {}, {});
    }
}

TEST (CallsignHighlighter, colourItsInstanceOnlyAndTakesAwayExactlyWhatItColoured)
{
    CallsignHighlighter highlighter;
    EXPECT_FALSE (highlighter.apply ("WSJT-X", { { "K1ABC", 1 } })) << "no interface set";
    EXPECT_TRUE (highlighter.getHighlightedCallsigns ("WSJT-X").isEmpty());

    ConnectedInterface c;
    ASSERT_TRUE (c.connected);
    highlighter.setInterface (&c.link);

    LoopbackPeer wsjtx, jtdx;
    wsjtx.send (c.port, heartbeat ("WSJT-X"));
    jtdx.send (c.port, heartbeat ("JTDX"));
    ASSERT_TRUE (c.listener.waitForCalls (2));

    // The style colours as WSJT-X shows them; an unknown style has none.
    struct StyleCase { int style; juce::uint32 background, foreground; };
    // Style 7 has no colours: both come back as zero.
    const StyleCase styles[] = { { 0, 0xffffa500u, 0xff000000u }, { 1, 0xff006400u, 0xffffffffu }, { 7, 0, 0 } };

    for (const auto& s : styles)
    {
        SCOPED_TRACE (s.style);
        const auto [background, foreground] = CallsignHighlighter::getStyleColours (s.style);
        EXPECT_EQ (background, juce::Colour (s.background));
        EXPECT_EQ (foreground, juce::Colour (s.foreground));
    }

    // Both callsigns go only to the instance with id WSJT-X, in the order given.
    ASSERT_TRUE (highlighter.apply ("WSJT-X", { { "K1ABC", 1 }, { "W9XYZ", 0 } }));
    EXPECT_EQ (wsjtx.receive(), coloured ("K1ABC", 1));
    EXPECT_EQ (wsjtx.receive(), coloured ("W9XYZ", 0));
    EXPECT_TRUE (receivedNothingFrom (c.link, jtdx));

    // What already shows is not sent again; what is no longer wanted goes, one call at a time.
    ASSERT_TRUE (highlighter.apply ("WSJT-X", { { "W9XYZ", 0 }, { "JA1XYZ", 1 } }));
    // The removal is sent before the new colour, and W9XYZ, already shown, is not sent again.
    EXPECT_EQ (wsjtx.receive(), uncoloured ("K1ABC"));
    EXPECT_EQ (wsjtx.receive(), coloured ("JA1XYZ", 1));
    EXPECT_TRUE (receivedNothingFrom (c.link, wsjtx));
    // The callsigns read back in alphabetical order, not in the order they were coloured.
    EXPECT_EQ (highlighter.getHighlightedCallsigns ("WSJT-X"), juce::StringArray ({ "JA1XYZ", "W9XYZ" }));

    ASSERT_TRUE (highlighter.apply ("JTDX", { { "K1ABC", 1 } }));
    EXPECT_EQ (jtdx.receive(), coloured ("K1ABC", 1));

    // Quitting takes away every colour in every window, and nothing else.
    ASSERT_TRUE (highlighter.clearEverywhere());
    EXPECT_EQ (wsjtx.receive(), uncoloured ("JA1XYZ"));
    EXPECT_EQ (wsjtx.receive(), uncoloured ("W9XYZ"));
    EXPECT_EQ (jtdx.receive(), uncoloured ("K1ABC"));
    EXPECT_TRUE (receivedNothingFrom (c.link, wsjtx));
    EXPECT_TRUE (receivedNothingFrom (c.link, jtdx));
    // Every removal succeeded, so no instance is left in the book.
    EXPECT_TRUE (highlighter.getBook().getInstances().isEmpty());
}

TEST (CallsignHighlighter, aFailedSendStaysInTheBookAndIsTriedAgain)
{
    FailingInterface link;
    ASSERT_TRUE (link.connect (0, "127.0.0.1"));
    LoopbackPeer wsjtx;
    wsjtx.send (link.getBoundPort(), heartbeat());
    // The highlighter can only send once the link has recorded this instance's address from its
    // heartbeat.
    ASSERT_TRUE (testhelpers::waitUntil ([&] { return link.getSender ("WSJT-X").port == wsjtx.getPort(); }));

    CallsignHighlighter highlighter;
    highlighter.setInterface (&link);
    ASSERT_TRUE (highlighter.apply ("WSJT-X", { { "K1ABC", 1 }, { "W9XYZ", 1 }, { "JA1XYZ", 1 } }));

    link.failFor = "W9XYZ";
    link.sent.clear();
    // clear returns false when any removal fails, but it still tries every callsign, in
    // alphabetical order.
    EXPECT_FALSE (highlighter.clear ("WSJT-X"));
    EXPECT_EQ (link.sent, juce::StringArray ({ "JA1XYZ off", "K1ABC off", "W9XYZ off" }));
    EXPECT_EQ (highlighter.getHighlightedCallsigns ("WSJT-X"), juce::StringArray ("W9XYZ"))
        << "a call whose un-highlight failed is still coloured";

    link.failFor = {};
    link.sent.clear();
    // Only the callsign still in the book is sent again.
    EXPECT_TRUE (highlighter.clear ("WSJT-X"));
    EXPECT_EQ (link.sent, juce::StringArray ("W9XYZ off"));
    EXPECT_TRUE (highlighter.getHighlightedCallsigns ("WSJT-X").isEmpty());
}
