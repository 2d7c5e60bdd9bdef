#pragma once

#include "support/TestHelpers.h"
#include "ui/SkarvelLAFTop.h"
#include "wsjtx/DatagramBuilder.h"
#include "wsjtx/LoopbackPeer.h"

#include "activators/ActivatorCardStack.h"
#include "activators/ActivatorRoster.h"
#include "logs/HunterLog.h"
#include "settings/SettingsIds.h"
#include "spots/SpotRecord.h"
#include "wsjtx/RadioStatus.h"
#include "wsjtx/WSJTXInterface.h"
#include "wsjtx/WSJTXLinkSlot.h"

/** What the activator cards see, for tests: the shared roster, radio status, hunter's log and link
    slot, a settings tree, a card stack shown under the program's look and feel, and a stand-in WSJT-X
    on loopback. */
namespace cardtests
{
    constexpr juce::int64 minute = 60 * 1000;

    /** One spotted activator as a test describes it; times are minutes before now. */
    struct Activator
    {
        juce::String callsign;
        int program = SpotProgram::sota;
        juce::String reference = "QQ/ZZ-001";
        juce::int64 hz = 14'062'000;        /**< 0: the spot has no frequency */
        juce::String mode = "CW";
        int spotAge = 5;
        int heardAgo = -1;                  /**< -1: never heard */
        bool qrt = false;
        bool worked = false;
        juce::String grid = "QQ12ab";
    };

    inline juce::ValueTree makeSpot (const Activator& a, juce::int64 now)
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::program, a.program, nullptr);
        spot.setProperty (SpotIds::time, now - a.spotAge * minute, nullptr);
        spot.setProperty (SpotIds::activator, a.callsign, nullptr);

        if (a.hz > 0)
            spot.setProperty (SpotIds::frequency, a.hz, nullptr);

        spot.setProperty (SpotIds::mode, a.mode, nullptr);
        spot.setProperty (SpotIds::locationCode, a.reference, nullptr);

        if (a.grid.isNotEmpty())
            spot.setProperty (SpotIds::gridSquare, a.grid, nullptr);

        spot.setProperty (SpotIds::isQRT, a.qrt, nullptr);
        return spot;
    }

    /** The bytes of the Configure message that the program sends to set WSJT-X's DX call and grid. */
    inline juce::MemoryBlock configureBytes (const juce::String& dxCall, const juce::String& dxGrid)
    {
        return DatagramBuilder().header (15, 2, "Skarvel")
                                .utf8 ({}).u32 (0xffffffffu).utf8 ({}).boolean (false)
                                .u32 (0xffffffffu).u32 (0xffffffffu)
                                .utf8 (dxCall).utf8 (dxGrid).boolean (true).block();
    }

    /** A WSJTXInterface on a free port of 127.0.0.1, published in the link slot, that has heard from a
        stand-in WSJT-X (so it knows where to send). */
    struct LinkedWSJTX
    {
        LinkedWSJTX()
        {
            connected = link.connect (0, "127.0.0.1");
            slot->set (&link);

            const auto heartbeat = DatagramBuilder().header (0, 2, "WSJT-X").u32 (3).utf8 ("2.6.1").utf8 ("").block();
            heard = connected && wsjtx.send (link.getBoundPort(), heartbeat)
                      && testhelpers::waitUntil ([this] { return link.getSender ("WSJT-X").port == wsjtx.getPort(); });
            link.setTarget ("WSJT-X");
        }

        ~LinkedWSJTX() { slot->set (nullptr); }

        juce::SharedResourcePointer<WSJTXLinkSlot> slot;
        WSJTXInterface link;
        LoopbackPeer wsjtx;
        bool connected = false, heard = false;
    };

    struct CardWorld
    {
        CardWorld()
        {
            // The keys of the card order below the needed-spots key, unless a test asks for that one.
            settings.setProperty (SettingsIds::neededFirst, false, nullptr);
            top.setSize (256, 1000);
            top.addAndMakeVisible (stack);
            stack.setBounds (0, 0, 256, 0);
        }

        ~CardWorld()
        {
            hunterLog->clear();
            radio->setLastStatus ({});
        }

        /** Spots the activator (and hears it, logs a contact with it, as described). */
        void add (const Activator& a)
        {
            const auto now = juce::Time::currentTimeMillis();
            roster->updateFromSpot (makeSpot (a, now));

            if (a.heardAgo >= 0)
                roster->updateFromDecode ({}, a.callsign, now - a.heardAgo * minute, false);

            if (a.worked)
                hunterLog->addContact (a.callsign, now, a.hz, a.mode, a.program, a.reference);
        }

        void setRadio (juce::int64 dialHz, const juce::String& mode, const juce::String& dxCall = {})
        {
            WSJTXStatus status;
            status.dialFrequency = (juce::uint64) dialHz;
            status.mode = mode;
            status.dxCall = dxCall;
            radio->setLastStatus (status);
        }

        void rebuild (const CardFilter& filter = {})
        {
            stack.rebuild (roster->copyRecords(), filter, juce::Time::currentTimeMillis());
        }

        juce::StringArray cardCallsigns() const
        {
            juce::StringArray result;

            for (int i = 0; i < stack.getNumCards(); ++i)
                result.add (stack.getCard (i)->getCallsign());

            return result;
        }

        juce::SharedResourcePointer<ActivatorRoster> roster;
        juce::SharedResourcePointer<RadioStatus> radio;
        juce::SharedResourcePointer<HunterLog> hunterLog;
        juce::SharedResourcePointer<WSJTXLinkSlot> linkSlot;
        juce::ValueTree settings { SettingsIds::SKARVEL_SETTINGS };

        SkarvelLAFTop top;
        ActivatorCardStack stack { settings };
    };
}
