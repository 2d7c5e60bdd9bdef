#include "app/QuitSignals.h"
#include "support/GuiTestHelpers.h"

#include <csignal>

// The handlers turn each signal into one call on the message thread; the previous handlers come back
// when the object goes.
TEST (QuitSignals, sigintAndSigtermAskTheMessageThreadToQuitAndTheOldHandlersComeBack)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << "Windows has no POSIX signals (sigaction)";
   #else
    struct sigaction before {};
    sigaction (SIGTERM, nullptr, &before);

    {
        int calls = 0;
        bool onMessageThread = true;
        QuitSignals signals ([&]
        {
            ++calls;
            onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        });
        ASSERT_TRUE (signals.isActive());

        for (const auto signal : { SIGTERM, SIGINT })
        {
            const auto expected = calls + 1;
            ASSERT_EQ (std::raise (signal), 0);
            EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return calls == expected; }, 2000))
                << "signal " << signal;
        }

        // Signals arriving together before the loop runs still ask once per reading, never crash.
        std::raise (SIGTERM);
        std::raise (SIGTERM);
        EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return calls > 2; }, 2000));
        testhelpers::runPostedWork();
        EXPECT_EQ (calls, 3);
        EXPECT_TRUE (onMessageThread);
    }

    struct sigaction after {};
    sigaction (SIGTERM, nullptr, &after);
    EXPECT_EQ (after.sa_handler, before.sa_handler);
   #endif
}
