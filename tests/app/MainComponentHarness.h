#pragma once

#include "app/MainComponent.h"
#include "settings/SettingsIds.h"
#include "spots/SpotTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/GuiTestHelpers.h"
#include "wsjtx/DatagramBuilder.h"
#include "wsjtx/LoopbackPeer.h"
#include "wsjtx/WSJTXCodec.h"

#include <atomic>
#include <vector>

/** The whole program in one process for tests: a MainComponent whose spot services are a loopback
    HTTP server, whose WSJT-X is a UDP peer on 127.0.0.1, whose files live in a temporary folder, and
    whose clock, browser, file opener, clipboard and save dialog are the test's. */
namespace maintest
{
    /** A Status datagram as WSJT-X 2.6.1 writes it. */
    struct Status
    {
        juce::uint64 dialFrequency = 14074000;
        juce::String mode = "FT8";
        juce::String dxCall;
        bool transmitting = false;
        bool txWatchdog = false;
        juce::String dxGrid;
        juce::String id = "WSJT-X";

        juce::MemoryBlock datagram() const
        {
            return DatagramBuilder().header (1, 2, id)
                       .u64 (dialFrequency).utf8 (mode).utf8 (dxCall).utf8 ("-10").utf8 (mode)
                       .boolean (false).boolean (transmitting).boolean (false)
                       .u32 (1500).u32 (1500)
                       .utf8 ("Q9OP").utf8 ("JN47").utf8 (dxGrid)
                       .boolean (txWatchdog).nullString().boolean (false).u8 (0)
                       .u32 (0xffffffffu).u32 (0xffffffffu).utf8 ("Default").utf8 ("")
                       .block();
        }
    };

    /** A Decode datagram: text heard at msOfDay (ms since midnight UTC) in FT8. */
    inline juce::MemoryBlock decode (const juce::String& text, juce::uint32 msOfDay, juce::int32 snr = -5,
                                     const juce::String& id = "WSJT-X")
    {
        return DatagramBuilder().header (2, 2, id)
                   .boolean (true).u32 (msOfDay).i32 (snr).dbl (0.20000000298023224).u32 (1234)
                   .utf8 ("~").utf8 (text).boolean (false).boolean (false)
                   .block();
    }

    inline juce::MemoryBlock heartbeat (const juce::String& id = "WSJT-X")
    {
        return DatagramBuilder().header (0, 2, id).u32 (3).utf8 ("2.6.1").utf8 ("").block();
    }

    /** A captured QSO Logged datagram dated on the UTC day of nowMs, as a contact logged now would be
        (its date field follows the id). */
    inline juce::MemoryBlock loggedOnTheDayOf (juce::MemoryBlock qsoLogged, juce::int64 nowMs)
    {
        auto* bytes = static_cast<juce::uint8*> (qsoLogged.getData());
        const auto dayAt = 16 + (size_t) juce::ByteOrder::bigEndianInt (bytes + 12);
        const auto julianDay = nowMs / 86400000 + 2440588;

        for (size_t i = 0; i < 8; ++i)
            bytes[dayAt + i] = (juce::uint8) (julianDay >> (8 * (7 - i)));

        return qsoLogged;
    }

    /** One of the datagrams captured from WSJT-X 2.6.1, by its file name. */
    inline juce::MemoryBlock capture (const juce::String& name)
    {
        return DatagramBuilder::fromHex (juce::File (SKARVEL_FIXTURES_DIR).getChildFile ("wsjtx-2.6.1")
                                             .getChildFile (name).loadFileAsString());
    }

    inline juce::uint32 msOfDay (juce::int64 ms)
    {
        return (juce::uint32) (ms % 86400000);
    }

    //==============================================================================
    struct Harness
    {
        explicit Harness (const std::function<void (juce::ValueTree&)>& adjustSettings = {},
                          juce::int64 startTime = juce::Time::currentTimeMillis(), int retryMs = 10000)
            : now (startTime), udpRetryIntervalMs (retryMs)
        {
            services.setAnswer ("/api/spots/epoch", "e1");
            services.setAnswer ("/api/spots/10/all/data", "[]");
            services.setAnswer ("/spot/activator", "[]");

            juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
            settings.setProperty (SettingsIds::userCallsign, "Q9OP", nullptr);
            settings.setProperty (SettingsIds::userLat, "47.5", nullptr);
            settings.setProperty (SettingsIds::userLon, "8.5", nullptr);
            settings.setProperty (SettingsIds::udpAddress, "127.0.0.1", nullptr);
            settings.setProperty (SettingsIds::udpPort, 0, nullptr);   // any free port
            settings.setProperty (SettingsIds::highlightSpots, true, nullptr);

            if (adjustSettings)
                adjustSettings (settings);

            if (auto xml = settings.createXml())
                xml->writeTo (folder.file ("Skarvel Settings.xml"));

            MainComponent::Options options;
            options.sotaServiceUrl = services.getBaseUrl();
            options.potaServiceUrl = services.getBaseUrl();
            options.settingsFile = folder.file ("Skarvel Settings.xml");
            options.logFolder = folder.folder;
            options.logSaveFolder = folder.folder;
            options.openAudioDevice = false;
            options.udpRetryIntervalMs = udpRetryIntervalMs;
            options.clock = [this] { return now.load(); };
            options.logSaveChooser = [this] (const juce::String&, const juce::File& initial, const juce::String&)
            {
                chooserCalls.add (initial.getFileName());
                return cancelSave ? juce::File() : initial;
            };
            options.openLink = [this] (const juce::String& url) { openedLinks.add (url); };
            options.openFile = [this] (const juce::File& file) { openedFiles.add (file.getFileName()); };
            options.copyToClipboard = [this] (const juce::String& text) { clipboard = text; };

            main = std::make_unique<MainComponent> (options);
            port = main->getLink().getBoundPort();

            markerLine.header.id = "WSJT-X";
            markerLine.message = "END OF WHAT WAS SENT";
            marker = wsjtx::makeReply (main->getLink().id, markerLine);
        }

        ~Harness()
        {
            main = nullptr;
            settle();   // what the program posted before it went finds it gone
        }

        /** Sends a datagram as WSJT-X and runs the message loop until the program has handled it. */
        bool send (const juce::MemoryBlock& datagram)
        {
            return sendFrom (wsjtx, datagram);
        }

        /** Sends a datagram from another program on the link, and waits until the link has taken it and
            the message thread has run what it posted. False if it could not be sent or was never taken. */
        bool sendFrom (LoopbackPeer& peer, const juce::MemoryBlock& datagram)
        {
            const auto taken = main->getLink().getNumDatagramsTaken();

            if (! peer.send (port, datagram))
                return false;

            if (! testhelpers::runMessageLoopUntil ([&] { return main->getLink().getNumDatagramsTaken() > taken; }, timeoutMs))
                return false;

            settle();
            return true;
        }

        /** Runs the message loop until the work posted so far has run, and the work that it posted in turn
            (a store's change, a coalesced rebuild, the highlights it asks for): each round posts a marker
            and runs the loop until the marker has run, which is after everything posted before it. */
        void settle()
        {
            EXPECT_TRUE (testhelpers::runPostedWork (settleRounds, timeoutMs));
        }

        /** Every datagram WSJT-X has received from the program so far, in order. */
        std::vector<juce::MemoryBlock> received()
        {
            return receivedBy (wsjtx);
        }

        /** Every datagram another program on the link has received from the program so far, in order: the
            posted work runs first, then a marker goes to the peer after everything the program sent it,
            and what arrives before the marker is the answer. */
        std::vector<juce::MemoryBlock> receivedBy (LoopbackPeer& peer)
        {
            settle();

            // The program's own socket keeps the order of what it sends; once it is closed, the last
            // datagrams it sent are on their way already, ahead of one sent afterwards.
            if (main != nullptr)
                EXPECT_TRUE (main->getLink().sendReply (markerLine, "127.0.0.1", peer.getPort()));
            else
                EXPECT_TRUE (markerSender.send (peer.getPort(), marker));

            return peer.receiveUntil (marker, timeoutMs);
        }

        /** Stores spots in the SOTA source as if it had fetched them. */
        void addSotaSpot (const spottest::SotaSpot& s)
        {
            main->getSotaSpots().addSpot (main->getSotaSpots().parseSpot (*s.toVar().getDynamicObject()));
        }

        void addPotaSpot (const spottest::PotaSpot& s)
        {
            main->getPotaSpots().addSpot (main->getPotaSpots().parseSpot (*s.toVar().getDynamicObject()));
        }

        /** How long a wait may take before the test fails: it only bounds a failure. */
        static constexpr int timeoutMs = 10000;

        /** Posted work that posts more work is run through this many rounds (see settle()). */
        static constexpr int settleRounds = 4;

        testhelpers::TempFolder folder;
        LoopbackHttpServer services;
        LoopbackPeer wsjtx;
        std::atomic<juce::int64> now;
        int udpRetryIntervalMs;
        bool cancelSave = false;
        juce::StringArray chooserCalls, openedLinks, openedFiles;
        juce::String clipboard;
        std::unique_ptr<MainComponent> main;
        int port = -1;

    private:
        WSJTXDecode markerLine;            // a Reply echoing it marks the end of what a peer was sent
        juce::MemoryBlock marker;
        LoopbackPeer markerSender;         // sends the marker once the program is gone
    };
}
