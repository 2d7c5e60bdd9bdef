#include "logs/AdifTestSupport.h"
#include "logs/ContactForwarder.h"
#include "support/CapturingLogger.h"
#include "support/PrivateNetwork.h"
#include "wsjtx/LoopbackPeer.h"
#include "wsjtx/RecordingListener.h"
#include "wsjtx/WSJTXCodec.h"

#include <thread>

// The forwarder sends to a real UDP socket on 127.0.0.1 standing in for the operator's logger.

namespace
{
    // The POTA park appears both as SIG/SIG_INFO and as POTA_REF. The first test expects this text
    // back byte for byte, and a log line naming K1ABC, which comes from its call field.
    const juce::String potaContact ("<adif_ver:5>3.1.0<programid:6>WSJT-X<EOH>\n"
                                    "<call:5>K1ABC <mode:3>FT8 <SIG:4>POTA <SIG_INFO:7>US-1234 <POTA_REF:7>US-1234 <EOR>\n");

    /** True when the logger has received nothing from the forwarder: a contact it forwards now, after
        everything else, is the first datagram to arrive. */
    bool receivedNothingFrom (ContactForwarder& forwarder, LoopbackPeer& logger)
    {
        const juce::String marker ("<call:5>Q0END <EOR>\n");
        // The marker is sent last, so anything the logger still holds is received before it; an
        // empty result means the marker's datagram was the first to arrive.
        return forwarder.send ("127.0.0.1", logger.getPort(), "marker", marker)
                && logger.receiveUntil (wsjtx::makeLoggedAdif ("marker", marker)).empty();
    }
}

TEST (ContactForwarder, aContactReachesTheLoggerAsALoggedAdifWithItsReferencesAndOurId)
{
    LoopbackPeer logger;
    ContactForwarder forwarder;
    testhelpers::CapturingLogger log;

    struct Case { const char* id; juce::String text; };
    const Case cases[] = {
        { "Skarvel",   potaContact },
        { "Shack PC",  "<call:7>Q2BBB/P <mode:3>FT8 <sota_ref:9>QQ/ZZ-123 <EOR>\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // send returns true only when the datagram went out; the unusable-target cases below
        // expect false.
        ASSERT_TRUE (forwarder.send ("127.0.0.1", logger.getPort(), c.id, c.text));

        const auto datagram = logger.receive();
        const auto message = wsjtx::decodeDatagram (datagram.getData(), datagram.getSize());
        ASSERT_TRUE (message.has_value() && std::holds_alternative<WSJTXLoggedADIF> (*message));

        const auto& logged = std::get<WSJTXLoggedADIF> (*message);
        // Every forwarded datagram carries schema 2 in its header, whatever id it is sent under.
        EXPECT_EQ (logged.header.schema, 2u);
        EXPECT_EQ (logged.header.id, c.id);
        // The text comes through unchanged, including the SOTA reference of the second case and
        // the trailing newline.
        EXPECT_EQ (logged.adifText, c.text);
    }

    // Each successful send is counted, so two cases give 2.
    EXPECT_EQ (forwarder.getNumSent(), 2);
    const auto target = "127.0.0.1:" + juce::String (logger.getPort());
    juce::StringArray expected;
    expected.add ("Forward Contacts: K1ABC sent to " + target + " as Skarvel");
    expected.add ("Forward Contacts: Q2BBB/P sent to " + target + " as Shack PC");
    EXPECT_EQ (log.getLines(), expected);
    EXPECT_TRUE (receivedNothingFrom (forwarder, logger));
}

TEST (ContactForwarder, anUnusableAddressOrPortSendsNothingAndSaysSoOnce)
{
    LoopbackPeer logger;
    ContactForwarder forwarder;

    struct Case { const char* address; int port; };
    // The cases are an empty address, port 0, port 70000 (above the 65535 a UDP port can hold) and
    // an address of blanks only.
    const Case cases[] = { { "", logger.getPort() }, { "127.0.0.1", 0 }, { "127.0.0.1", 70000 }, { "  ", logger.getPort() } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.address) + ":" + juce::String (c.port));
        // A fresh capture in each case, so "exactly one line" holds for every bad target on its
        // own rather than for the loop as a whole.
        testhelpers::CapturingLogger log;
        EXPECT_FALSE (forwarder.send (c.address, c.port, "Skarvel", potaContact));
        ASSERT_EQ (log.getLines().size(), 1);
        EXPECT_TRUE (log.getLines()[0].startsWith ("Forward Contacts: could not send to "));
    }

    // A record too long for one WSJT-X datagram is not cut: it is not sent.
    testhelpers::CapturingLogger log;
    // A comment of 5000 characters makes the record longer than one datagram takes; the refusal is
    // logged as a single line, like a bad target.
    const auto huge = "<call:5>K1ABC <comment:5000>" + juce::String::repeatedString ("x", 5000) + " <EOR>\n";
    EXPECT_FALSE (forwarder.send ("127.0.0.1", logger.getPort(), "Skarvel", huge));
    EXPECT_EQ (log.getLines().size(), 1);

    // Failed attempts are not counted: five refusals leave the count at 0.
    EXPECT_EQ (forwarder.getNumSent(), 0);
    EXPECT_TRUE (receivedNothingFrom (forwarder, logger));
}

// Multicast only inside a network namespace of the test's own.
TEST (ContactForwarder, aMulticastGroupReachesEveryLoggerThatJoinedIt)
{
    juce::String whyNot;
    bool sent = false;
    std::vector<RecordingListener::Call> heardByFirst, heardBySecond;

    // Everything that uses the private namespace is created, used and destroyed inside this
    // thread. Only plain results cross back to the test through the captured variables.
    std::thread inNamespace ([&]
    {
        whyNot = privatenetwork::enterPrivateMulticastNamespace();

        if (whyNot.isNotEmpty())
            return;

        // Two loggers on the group, each a WSJT-X server of its own on the same port.
        WSJTXInterface first, second;
        RecordingListener firstListener, secondListener;
        first.addListener (&firstListener);
        second.addListener (&secondListener);

        // The first interface binds port 0 so a free one is picked; the second joins on that same
        // port, so one datagram to the group reaches both.
        if (! first.connect (0, "224.0.0.1") || ! second.connect (first.getBoundPort(), "224.0.0.1"))
        {
            whyNot = "could not join the group";
            return;
        }

        ContactForwarder forwarder;
        sent = forwarder.send ("224.0.0.1", first.getBoundPort(), "Skarvel", potaContact);
        // Each listener waits up to 2000 ms for its first call. The checks after join require
        // exactly one call each, so a duplicate would fail the test.
        firstListener.waitForCalls (1, 2000);
        secondListener.waitForCalls (1, 2000);
        heardByFirst = firstListener.getCalls();
        heardBySecond = secondListener.getCalls();
    });

    inNamespace.join();

    // A namespace that cannot be entered, or a group that cannot be joined, skips the test rather
    // than failing it.
    if (whyNot.isNotEmpty())
        GTEST_SKIP() << "multicast not tested: " << whyNot;

    EXPECT_TRUE (sent);

    // Both loggers must have heard the same single Logged ADIF message under the sender id
    // "Skarvel".
    for (const auto* heard : { &heardByFirst, &heardBySecond })
    {
        ASSERT_EQ (heard->size(), 1u);
        EXPECT_EQ (heard->front().slot, "loggedADIF");
        EXPECT_EQ (heard->front().id, "Skarvel");
    }
}
