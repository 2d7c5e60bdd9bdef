#pragma once

#include "logs/SystemReport.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

#include <unistd.h>

namespace juce
{
    /** Lets failed expectations show the texts of a StringArray rather than its bytes. */
    inline void PrintTo (const StringArray& array, std::ostream* os)
    {
        *os << "{ \"" << array.joinIntoString ("\", \"") << "\" } (" << array.size() << ")";
    }
}

/** Small helpers shared by the tests of both programs: a message loop to drive, a temporary folder. They need
    no GUI module (support/GuiTestHelpers.h adds what only the GUI tests need). */
namespace testhelpers
{
    /** Runs the message loop for the given time (timers, callAsync and posted work run). */
    inline void runMessageLoopFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Runs the message loop until the condition holds or the time is up; returns the condition. */
    inline bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return condition();

            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        return true;
    }

    /** Runs the message loop until everything posted to it so far has run: a marker posted now runs
        after all of it. Each further round also runs what the work of the round before posted in turn
        (an async update that announces a change, which a listener answers with one more). */
    inline bool runPostedWork (int rounds = 1, int timeoutMs = 10000)
    {
        for (int round = 0; round < rounds; ++round)
        {
            auto done = std::make_shared<std::atomic<bool>> (false);
            juce::MessageManager::callAsync ([done] { *done = true; });

            if (! runMessageLoopUntil ([done] { return done->load(); }, timeoutMs))
                return false;
        }

        return true;
    }

    /** Waits (without the message loop) until the condition holds or the time is up. */
    inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return condition();

            juce::Thread::sleep (2);
        }

        return true;
    }

    /** A fresh folder that is deleted with everything in it when this goes out of scope. */
    struct TempFolder
    {
        TempFolder()
        {
            // Tests run in parallel processes: a name of our own (process id and a random part) keeps
            // two of them from picking the same free name at the same moment.
            const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
            const auto prefix = "skarvel-test-" + juce::String ((int) getpid()) + "-";

            do
                folder = base.getChildFile (prefix + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
            while (folder.exists());

            folder.createDirectory();
        }

        ~TempFolder() { folder.setReadOnly (false, true); folder.deleteRecursively(); }

        juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

        juce::File folder;

        JUCE_DECLARE_NON_COPYABLE (TempFolder)
    };
}

/** Skips a test that Wine cannot run, saying why; Windows itself runs it. */
#define SKARVEL_SKIP_UNDER_WINE(reason) \
    if (isRunningUnderWine()) GTEST_SKIP() << "under Wine: " << reason
