// The flood check: the main component as the demo program builds it (the demo's settings, services
// on 127.0.0.1:8765, WSJT-X on 127.0.0.1:2241), fed by the simulator in tools/ as a child process
// with 500 spotted activators, receives the simulator's paced flood of Decode datagrams over real
// UDP. It reports how many Decodes the kernel delivered and dropped, how many the link passed on,
// how many reached the history and the graph, the longest gap between two clock ticks while the
// flood lasts, and how long the cards take to settle afterwards.
//
// Run it inside a private network namespace under a display (scripts/checks flood does both):
//     skarvel_flood_check [rate] [seconds]        (default 100000 per second for 2 s)
// Exit code 0 when every target is met: no Decode dropped by the kernel, every one the link passed
// on in the history and the graph, no gap of 1.5 s between two clock ticks, and the flood sent at (95 % of) the rate asked.

#include "app/DemoApplication.h"
#include "app/MainComponent.h"
#include "wsjtx/DataMessageHistory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace
{
    double nowMs()  { return juce::Time::getMillisecondCounterHiRes(); }

    void runLoopFor (double ms)
    {
        const auto end = nowMs() + ms;

        while (nowMs() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    bool runLoopUntil (const std::function<bool()>& condition, double timeoutMs)
    {
        const auto end = nowMs() + timeoutMs;

        while (! condition())
        {
            if (nowMs() > end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        return true;
    }

    juce::String get (const juce::String& path, int timeoutMs = 2000)
    {
        auto stream = juce::URL ("http://127.0.0.1:8765" + path)
                          .createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                  .withConnectionTimeoutMs (timeoutMs));
        return stream != nullptr ? stream->readEntireStreamAsString() : juce::String();
    }

    /** The kernel's count of datagrams dropped on the UDP socket bound to this port (this namespace). */
    juce::int64 socketDrops (int port)
    {
        juce::StringArray lines;
        lines.addLines (juce::File ("/proc/net/udp").loadFileAsString());
        const auto portHex = ":" + juce::String::toHexString (port).toUpperCase().paddedLeft ('0', 4);

        for (const auto& line : lines)
        {
            const auto fields = juce::StringArray::fromTokens (line.trim(), " ", "");

            if (fields.size() > 12 && fields[1].endsWith (portHex))
                return fields[fields.size() - 1].getLargeIntValue();
        }

        return -1;
    }

    juce::int64 graphTotal (MainComponent& main)
    {
        juce::int64 total = 0;

        for (int i = 0; i < main.getGraph().getNumSeries(); ++i)
            for (const auto v : main.getGraph().getSeries (i).values)
                total += v;

        return total;
    }

    /** Counts the Decodes the link hands to its listeners (on its receive thread). */
    struct DecodeCounter final : public WSJTXInterface::Listener
    {
        std::atomic<juce::int64> decodes { 0 };

        void heartbeatReceived (const WSJTXHeartbeat&, const juce::String&, int) override {}
        void statusReceived (const WSJTXStatus&, const juce::String&, int) override {}
        void decodeReceived (const WSJTXDecode&, const juce::String&, int) override { ++decodes; }
        void clearReceived (const WSJTXHeader&, const juce::String&, int) override {}
        void qsoLoggedReceived (const WSJTXQSOLogged&, const juce::String&, int) override {}
        void loggedADIFReceived (const WSJTXLoggedADIF&, const juce::String&, int) override {}
        void wsprDecodeReceived (const WSJTXHeader&, const juce::String&, int) override {}
    };

    /** Notes, every 20 ms on the message thread, when the clock field changes: the gaps between two
        changes are the gaps between two ticks as the operator sees them. */
    struct TickWatch final : private juce::Timer
    {
        explicit TickWatch (StatusField& f) : field (f) { startTimer (20); }

        void timerCallback() override
        {
            const auto text = field.getText();

            if (text == lastText)
                return;

            const auto t = nowMs();

            if (watching && lastChange > 0)
                longestGap = juce::jmax (longestGap, t - lastChange);

            lastText = text;
            lastChange = t;
        }

        StatusField& field;
        juce::String lastText;
        double lastChange = 0, longestGap = 0;
        bool watching = false;
    };

    int runCheck (int rate, double seconds)
    {
        const juce::ScopedJuceInitialiser_GUI gui;

        const auto folder = juce::File::createTempFile ("skarvel-flood");
        folder.createDirectory();
        const auto simLog = folder.getChildFile ("sim.log");

        juce::ChildProcess sim;
        const auto simCommand = "exec python3 '" + juce::String (SKARVEL_SIMULATOR)
                                + "' --http-port 8765 --app-port " + juce::String (DemoApplication::udpPort)
                                + " --pota-activators 500 --first-batch-now --no-dial-changes --seed 7 > '"
                                + simLog.getFullPathName() + "' 2>&1";

        if (! sim.start (juce::StringArray { "sh", "-c", simCommand }, 0))
        {
            std::printf ("could not start the simulator\n");
            return 2;
        }

        if (! runLoopUntil ([] { return get ("/sim/status").contains ("counts"); }, 10000))
        {
            std::printf ("the simulator did not answer\n");
            return 2;
        }

        auto options = DemoApplication::makeOptions (folder);
        options.openAudioDevice = false;   // no sound card is touched; the alerts still run

        int result = 0;

        {
            MainComponent main (options);
            main.setSize (1000, 800);
            DecodeCounter counter;
            main.getLink().addListener (&counter);
            juce::SharedResourcePointer<DataMessageHistory> history;

            // The simulator serves 500 synthetic POTA activators besides its own dozen.
            const auto spotsIn = runLoopUntil ([&] { return main.getCardStack().getNumCards() >= 500; }, 60000);
            std::printf ("cards before the flood: %d%s\n", main.getCardStack().getNumCards(),
                         spotsIn ? "" : " (fewer than 500 after 60 s)");
            runLoopUntil ([&] { return main.getGraph().getNumSeries() > 0; }, 20000);
            runLoopFor (3000);   // the first batch and the card rebuilds of the spots are done

            TickWatch ticks (main.getClockField());
            const auto drops0 = socketDrops (DemoApplication::udpPort);
            const auto decodes0 = counter.decodes.load();
            const auto history0 = history->getNumAdded();
            const auto graph0 = graphTotal (main);

            std::atomic<bool> floodDone { false };
            juce::String floodAnswer;
            ticks.watching = true;
            const auto floodStart = nowMs();

            std::thread flood ([&]
            {
                floodAnswer = get ("/sim/flood?rate=" + juce::String (rate) + "&seconds=" + juce::String (seconds),
                                   (int) (seconds * 3000) + 10000);
                floodDone = true;
            });

            runLoopUntil ([&] { return floodDone.load(); }, seconds * 3000 + 15000);
            const auto floodEnd = nowMs();
            flood.join();

            // The cards have settled once no rebuild has happened for two seconds.
            auto lastRebuilds = main.getNumCardRebuilds();
            auto lastRebuildAt = floodEnd;

            while (nowMs() - lastRebuildAt < 2000 && nowMs() - floodEnd < 60000)
            {
                runLoopFor (10);

                if (main.getNumCardRebuilds() != lastRebuilds)
                {
                    lastRebuilds = main.getNumCardRebuilds();
                    lastRebuildAt = nowMs();
                }
            }

            ticks.watching = false;
            runLoopFor (500);

            const auto json = juce::JSON::parse (floodAnswer);
            const auto sent = (juce::int64) json.getProperty ("sent", -1);
            const auto achieved = (juce::int64) json.getProperty ("rate", -1);
            const auto drops = socketDrops (DemoApplication::udpPort) - drops0;
            const auto delivered = counter.decodes.load() - decodes0;
            const auto historyAdded = (juce::int64) (history->getNumAdded() - history0);
            const auto graphAdded = graphTotal (main) - graph0;

            // Decodes of the session's own traffic may arrive during the flood too: the history and the
            // graph must hold every Decode the link passed on, and the link every one the kernel kept.
            std::printf ("flood asked: %d per second for %.1f s (%lld datagrams)\n", rate, seconds,
                         (long long) (rate * seconds));
            std::printf ("flood sent: %lld in %s s, %lld per second achieved\n", (long long) sent,
                         json.getProperty ("seconds", "?").toString().toRawUTF8(), (long long) achieved);
            std::printf ("kernel drops on the app's socket: %lld\n", (long long) drops);
            std::printf ("decodes the link passed on: %lld\n", (long long) delivered);
            std::printf ("added to the history: %lld (it keeps the newest %d)\n", (long long) historyAdded,
                         (int) DataMessageHistory::limit);
            std::printf ("added to the graph: %lld\n", (long long) graphAdded);
            std::printf ("longest gap between two clock ticks: %.0f ms\n", ticks.longestGap);
            std::printf ("cards settled %.0f ms after the flood ended (%.0f ms after it began); %d cards, %d rebuilds in all\n",
                         lastRebuildAt - floodEnd, lastRebuildAt - floodStart, main.getCardStack().getNumCards(),
                         main.getNumCardRebuilds());

            const auto allKept = sent > 0 && delivered >= sent - juce::jmax ((juce::int64) 0, drops)
                                 && historyAdded == delivered && graphAdded == delivered;
            // Every Decode sent must reach the program: a datagram the kernel dropped never reaches the
            // history or the graph, so any drop fails the check.
            const auto noneDropped = drops == 0;
            std::printf ("all delivered reached the history and the graph: %s\n", allKept ? "yes" : "NO");
            std::printf ("none dropped by the kernel: %s\n", noneDropped ? "yes" : "NO");
            std::printf ("tick gap under 1.5 s: %s\n", ticks.longestGap < 1500 ? "yes" : "NO");
            // A flood slower than asked proves nothing about the rate asked for: say so, and fail.
            const auto rateReached = achieved >= (juce::int64) (rate * 0.95);
            std::printf ("flood reached the rate asked: %s\n", rateReached ? "yes" : "NO (SHORTFALL: the sender was too slow)");
            result = allKept && noneDropped && ticks.longestGap < 1500 && rateReached ? 0 : 1;

            main.getLink().removeListener (&counter);
        }

        runLoopFor (100);
        sim.kill();
        folder.deleteRecursively();
        return result;
    }
}

int main (int argc, char* argv[])
{
    const auto rate = argc > 1 ? juce::String (argv[1]).getIntValue() : 100000;
    const auto seconds = argc > 2 ? juce::String (argv[2]).getDoubleValue() : 2.0;
    return runCheck (juce::jmax (1, rate), juce::jmax (0.1, seconds));
}
