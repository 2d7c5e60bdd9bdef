#pragma once

#include "activators/ActivatorTestSupport.h"
#include "support/GuiTestHelpers.h"
#include "ui/SkarvelLAFTop.h"

#include "activators/ActivatorCardStack.h"
#include "activators/ActivatorRoster.h"
#include "logs/HunterLog.h"
#include "settings/SettingsIds.h"
#include "wsjtx/RadioStatus.h"

/** What the activator cards see, for tests: the shared roster, radio status and hunter's log, a
    settings tree, and a card stack shown under the program's look and feel. */
namespace cardtests
{
    /** What the stack asked WSJT-X to select, as "call|grid" texts in order. */
    struct Selections
    {
        juce::StringArray sent;

        void attachTo (ActivatorCardStack& stack)
        {
            stack.onSelect = [this] (const juce::String& call, const juce::String& grid) { sent.add (call + "|" + grid); };
        }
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
            stack.rebuild (roster->copyRecords(), filter, radio->getLastStatus());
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
        juce::ValueTree settings { SettingsIds::SKARVEL_SETTINGS };

        /** The world's one "now": every spot, decode and contact is timed from it, and the stack's clock
            reads it, so two activators added a millisecond apart never differ in age. */
        juce::int64 now = juce::Time::currentTimeMillis();

        SkarvelLAFTop top;
        ActivatorCardStack stack { settings, *roster, *hunterLog, [this] { return now; } };
    };
}
