// The receive path end to end: Decode datagrams from a paced sender through a real loopback socket into
// WSJTXInterface, each parsed (parseDecode), given its dial frequency and added to a full DataMessageHistory.
// A burst of datagrams is sent at a fixed rate; what does not reach the listener was lost.

#include "radio/Modes.h"
#include "wsjtx/DataMessageHistory.h"
#include "wsjtx/DatagramBuilder.h"
#include "wsjtx/DecodedTextParser.h"
#include "wsjtx/DialFrequencyHistory.h"
#include "wsjtx/WSJTXInterface.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace
{
    /** The main component's work for each Decode, without the user interface. */
    class ReceivePath final : public WSJTXInterface::Listener
    {
    public:
        ReceivePath()
        {
            prepareDecodedTextParser();
            dial.recordAt (juce::Time::currentTimeMillis(), 14074000);

            DecodedMessage filler;
            filler.sender = "FILLER";
            filler.text = "CQ FILLER AA00";

            for (size_t i = 0; i < DataMessageHistory::limit; ++i)
                history.add (filler);
        }

        void decodeReceived (const WSJTXDecode& decode, const juce::String&, int) override
        {
            while (held.load (std::memory_order_relaxed))
                juce::Thread::yield();

            auto message = parseDecode (decode, juce::Time::currentTimeMillis());

            if (message.sender.isNotEmpty())
            {
                const auto length = juce::jmax ((juce::int64) 0, transmissionLengthMs (message.modeCode));
                message.dialFrequency = dial.dominantFrequency (message.decodeTime, message.decodeTime + length);
                history.add (message);
            }

            received.fetch_add (1, std::memory_order_relaxed);
        }

        void heartbeatReceived (const WSJTXHeartbeat&, const juce::String&, int) override {}
        void statusReceived (const WSJTXStatus&, const juce::String&, int) override {}
        void clearReceived (const WSJTXHeader&, const juce::String&, int) override {}
        void qsoLoggedReceived (const WSJTXQSOLogged&, const juce::String&, int) override {}
        void loggedADIFReceived (const WSJTXLoggedADIF&, const juce::String&, int) override {}
        void wsprDecodeReceived (const WSJTXHeader&, const juce::String&, int) override {}

        std::atomic<int> received { 0 };
        std::atomic<bool> held { false };   // while set, the receive thread waits inside the listener
        DataMessageHistory history;
        DialFrequencyHistory dial;
    };

    /** A few hundred realistic Decode datagrams: CQs, directed calls, reports, sign-offs, hashed and compound calls. */
    std::vector<juce::MemoryBlock> makeDecodeDatagrams()
    {
        const char* calls[] = { "K1ABC", "W9XYZ", "JA1XYZ", "DL2ABC", "G4XYZ", "VK3AB", "PJ4/K1ABC", "W1AW/P", "EA8ABC", "ZL1XY" };
        const char* grids[] = { "FN42", "EN61", "PM95", "JO62", "IO91", "QF22", "FK52", "FN31", "IL18", "RF73" };
        const char* forms[] = { "CQ %1 %3", "CQ POTA %1 %3", "CQ SOTA %1", "CQ DX %1 %3", "%2 %1 %3", "%2 %1 -12",
                                "%2 %1 R-08", "%2 %1 RR73", "%2 %1 73", "<%1> %2 RRR", "TNX 73 GL" };

        std::vector<juce::MemoryBlock> datagrams;
        int n = 0;

        for (const auto* form : forms)
        {
            for (int i = 0; i < 10; ++i, ++n)
            {
                const auto text = juce::String (form).replace ("%1", calls[i]).replace ("%2", calls[(i + 3) % 10])
                                                     .replace ("%3", grids[i]);
                datagrams.push_back (DatagramBuilder().header (2).boolean (true).u32 ((juce::uint32) (45000000 + 15000 * (n % 40)))
                                                      .i32 (-20 + n % 30).dbl (0.1 * (n % 7)).u32 ((juce::uint32) (300 + 17 * n))
                                                      .utf8 ("~").utf8 (text).boolean (false).boolean (false).block());
            }
        }

        return datagrams;
    }

    struct Burst
    {
        int sent = 0;
        int received = 0;
        double sendSeconds = 0;
    };

    /** Sends count datagrams at the given rate (datagrams per second) and counts what arrived. */
    Burst sendBurst (ReceivePath& path, int port, int rate, int count)
    {
        static const auto datagrams = makeDecodeDatagrams();

        juce::DatagramSocket sender (false);
        sender.bindToPort (0, "127.0.0.1");

        const auto first = path.received.load();
        const auto interval = std::chrono::duration<double> (1.0 / rate);
        const auto start = std::chrono::steady_clock::now();

        for (int i = 0; i < count; ++i)
        {
            const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration> (interval * i);

            while (std::chrono::steady_clock::now() < due)
            {
            }

            const auto& datagram = datagrams[(size_t) i % datagrams.size()];
            sender.write ("127.0.0.1", port, datagram.getData(), (int) datagram.getSize());
        }

        const auto sendSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        // Drain: wait until everything is in, or nothing more has come for a while.
        auto last = path.received.load();

        for (int quiet = 0; quiet < 40 && last - first < count; )
        {
            juce::Thread::sleep (5);
            const auto now = path.received.load();
            quiet = (now == last) ? quiet + 1 : 0;
            last = now;
        }

        return { count, last - first, sendSeconds };
    }

    struct Listening
    {
        Listening()
        {
            link.addListener (&path);
            link.connect (0, "127.0.0.1");
            port = link.getBoundPort();
        }

        ~Listening()
        {
            link.stop();
            link.removeListener (&path);
        }

        ReceivePath path;
        WSJTXInterface link;
        int port = -1;
    };

}

//==============================================================================
/** One burst per iteration at the rate and of the size given as the arguments; reports what was lost. */
static void BM_ReceiveDecodesAtRate (benchmark::State& state)
{
    Listening listening;
    const auto rate = (int) state.range (0);
    const auto count = (int) state.range (1);
    int lost = 0, sent = 0;
    double sendSeconds = 0;

    for (auto _ : state)
    {
        const auto burst = sendBurst (listening.path, listening.port, rate, count);
        lost += burst.sent - burst.received;
        sent += burst.sent;
        sendSeconds += burst.sendSeconds;
    }

    state.counters["rate"] = rate;
    state.counters["achievedRate"] = sent / sendSeconds;
    state.counters["lost"] = lost;
    state.counters["lostPercent"] = 100.0 * lost / sent;
    state.SetItemsProcessed (sent - lost);
}

// Bursts of a few thousand, and long runs that no receive buffer can absorb (a sustained rate).
BENCHMARK (BM_ReceiveDecodesAtRate)->ArgNames ({ "rate", "count" })
    ->Args ({ 50000, 5000 })->Args ({ 100000, 5000 })->Args ({ 200000, 5000 })->Args ({ 300000, 5000 })
    ->Args ({ 100000, 100000 })->Args ({ 150000, 100000 })->Args ({ 200000, 100000 })
    ->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();

/** Raises the rate in steps of 25,000 datagrams per second while three bursts in a row arrive complete;
    reports the highest such rate (stopping where the sender itself cannot keep the pace).
*/
static void BM_HighestLossFreeRate (benchmark::State& state)
{
    Listening listening;
    const auto count = (int) state.range (0);
    int highest = 0;
    double achieved = 0;
    bool senderLimited = false;

    for (auto _ : state)
    {
        for (int rate = 25000; rate <= 1000000; rate += 25000)
        {
            bool lossFree = true;
            double slowest = 1.0e9;

            for (int attempt = 0; attempt < 3 && lossFree; ++attempt)
            {
                const auto burst = sendBurst (listening.path, listening.port, rate, count);
                lossFree = burst.received == burst.sent;
                slowest = juce::jmin (slowest, burst.sent / burst.sendSeconds);
            }

            if (! lossFree)
                break;

            highest = rate;
            achieved = slowest;

            if (slowest < 0.75 * rate)
            {
                senderLimited = true;
                break;
            }
        }
    }

    state.counters["highestLossFreeRate"] = highest;
    state.counters["achievedRate"] = achieved;
    state.counters["senderLimited"] = senderLimited ? 1 : 0;
}

BENCHMARK (BM_HighestLossFreeRate)->ArgName ("count")->Arg (5000)->Arg (100000)
    ->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();

/** The work done for each Decode on the receive thread, without the socket: decode, parse, history. */
static void BM_DecodeParseAndStore (benchmark::State& state)
{
    ReceivePath path;
    const auto datagrams = makeDecodeDatagrams();
    size_t i = 0;

    for (auto _ : state)
    {
        const auto& datagram = datagrams[i++ % datagrams.size()];
        const auto message = wsjtx::decodeDatagram (datagram.getData(), datagram.getSize());
        path.decodeReceived (std::get<WSJTXDecode> (*message), "127.0.0.1", 2237);
    }

    state.SetItemsProcessed ((juce::int64) state.iterations());
}

BENCHMARK (BM_DecodeParseAndStore);

/** The receive thread's own capacity: datagrams are queued in the socket while the listener is held, then
    drained at full speed. Time per datagram = socket read, decode, parse and store.
*/
static void BM_DrainQueuedDecodes (benchmark::State& state)
{
    Listening listening;
    constexpr int count = 3000;   // well within the receive buffer
    const auto datagrams = makeDecodeDatagrams();
    juce::DatagramSocket sender (false);
    sender.bindToPort (0, "127.0.0.1");
    int lost = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        listening.path.held = true;
        const auto first = listening.path.received.load();

        // One datagram gets the receive thread stuck in the listener; the rest queue up behind it.
        for (int i = 0; i < count; ++i)
        {
            const auto& datagram = datagrams[(size_t) i % datagrams.size()];
            sender.write ("127.0.0.1", listening.port, datagram.getData(), (int) datagram.getSize());
        }

        juce::Thread::sleep (20);
        state.ResumeTiming();

        listening.path.held = false;

        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (2);

        while (listening.path.received.load() - first < count && std::chrono::steady_clock::now() < giveUp)
            juce::Thread::yield();

        lost += count - (listening.path.received.load() - first);
    }

    state.counters["lost"] = lost;
    state.SetItemsProcessed ((juce::int64) state.iterations() * count);
}

BENCHMARK (BM_DrainQueuedDecodes)->Iterations (20)->Unit (benchmark::kMillisecond)->UseRealTime();
