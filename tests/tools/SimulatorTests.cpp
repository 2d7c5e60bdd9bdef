#include "support/TestHelpers.h"
#include "wsjtx/DecodedTextParser.h"
#include "wsjtx/WSJTXInterface.h"

#include <gtest/gtest.h>

#include <vector>

// Runs the simulator (tools/skarvel_sim.py) as a child process against a real WSJTXInterface on
// 127.0.0.1: what it sends must decode with our codec and parse with our decoded-text parser, and it
// must answer our Configure and Reply the way WSJT-X does.
namespace
{
    /** Keeps every Heartbeat, Status and Decode record the interface delivers, under a lock. */
    class KeepingListener final : public WSJTXInterface::Listener
    {
    public:
        void heartbeatReceived (const WSJTXHeartbeat& m, const juce::String&, int) override
        {
            const juce::ScopedLock sl (lock);
            heartbeats.push_back (m);
        }

        void statusReceived (const WSJTXStatus& m, const juce::String&, int) override
        {
            const juce::ScopedLock sl (lock);
            statuses.push_back (m);
        }

        void decodeReceived (const WSJTXDecode& m, const juce::String&, int) override
        {
            const juce::ScopedLock sl (lock);
            decodes.push_back (m);
        }

        void clearReceived (const WSJTXHeader&, const juce::String&, int) override {}
        void qsoLoggedReceived (const WSJTXQSOLogged&, const juce::String&, int) override {}
        void loggedADIFReceived (const WSJTXLoggedADIF&, const juce::String&, int) override {}
        void wsprDecodeReceived (const WSJTXHeader&, const juce::String&, int) override {}

        bool waitForStatus (const std::function<bool (const WSJTXStatus&)>& wanted)
        {
            return testhelpers::waitUntil ([&]
            {
                const juce::ScopedLock sl (lock);
                for (auto& s : statuses)
                    if (wanted (s))
                        return true;
                return false;
            }, 5000);
        }

        juce::CriticalSection lock;
        std::vector<WSJTXHeartbeat> heartbeats;
        std::vector<WSJTXStatus> statuses;
        std::vector<WSJTXDecode> decodes;
    };

    /** The simulator as a child process, killed when this goes out of scope. */
    struct RunningSimulator
    {
        explicit RunningSimulator (int appPort)
        {
            started = process.start ({ "python3", SKARVEL_SIMULATOR, "--app-port", juce::String (appPort),
                                       "--http-port", "-1", "--run-seconds", "30", "--no-dial-changes",
                                       "--first-batch-now" }, 0);
        }

        ~RunningSimulator()   { process.kill(); }

        juce::ChildProcess process;
        bool started = false;
    };
}

TEST (Simulator, sendsWhatOurDecoderReadsAndAnswersConfigureAndReplyAsWsjtxDoes)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << "starts the simulator, a Linux python3 program, which a Windows process cannot start";
   #else
    if (! juce::File ("/usr/bin/python3").existsAsFile())
        GTEST_SKIP() << "needs python3";

    prepareDecodedTextParser();
    WSJTXInterface link;
    KeepingListener listener;
    link.addListener (&listener);
    ASSERT_TRUE (link.connect (0, "127.0.0.1"));

    RunningSimulator simulator (link.getBoundPort());
    ASSERT_TRUE (simulator.started);

    // Heartbeat and Status at once, and a first batch of decodes.
    ASSERT_TRUE (testhelpers::waitUntil ([&]
    {
        const juce::ScopedLock sl (listener.lock);
        return ! listener.heartbeats.empty() && ! listener.statuses.empty() && listener.decodes.size() >= 8;
    }, 10000));

    WSJTXDecode cq;
    {
        const juce::ScopedLock sl (listener.lock);
        const auto& hb = listener.heartbeats.front();
        EXPECT_EQ (hb.header.id, "WSJT-X");
        EXPECT_EQ (hb.version, "2.6.1");

        const auto& status = listener.statuses.front();
        EXPECT_EQ (status.dialFrequency, 14074000u);
        EXPECT_EQ (status.mode, "FT8");
        EXPECT_EQ (status.deCall, "Q9OP");
        EXPECT_TRUE (status.dxCall.isEmpty());

        // Every line the simulator decodes has a sender for our parser; the activators call CQ SOTA/POTA.
        for (auto& d : listener.decodes)
        {
            const auto parsed = parseDecode (d, juce::Time::currentTimeMillis());
            EXPECT_TRUE (parsed.sender.isNotEmpty()) << d.message;

            if (d.message == "CQ SOTA Q1AAA/P JN35")
            {
                cq = d;
                EXPECT_TRUE (parsed.isCQ);
                EXPECT_EQ (parsed.sender, "Q1AAA/P");
                EXPECT_EQ (parsed.cqModifier, "SOTA");
                EXPECT_EQ (parsed.grid, "JN35");
                EXPECT_EQ (d.deltaFrequency, 600u);
            }
        }
    }
    ASSERT_EQ (cq.message, "CQ SOTA Q1AAA/P JN35");

    // Configure: the next Status carries the DX call and grid (the grid cut to four characters).
    link.setTarget ("WSJT-X");
    ASSERT_TRUE (link.sendConfigure ("Q8JJJ", "CN87ts"));
    EXPECT_TRUE (listener.waitForStatus ([] (const WSJTXStatus& s) { return s.dxCall == "Q8JJJ" && s.dxGrid == "CN87"; }));

    // Reply echoing the decoded CQ: WSJT-X finds its line and takes the sender as DX call.
    ASSERT_TRUE (link.sendReply (cq));
    EXPECT_TRUE (listener.waitForStatus ([] (const WSJTXStatus& s)
    {
        return s.dxCall == "Q1AAA/P" && s.dxGrid == "JN35" && s.txEnabled;
    }));

    link.stop();
   #endif
}
