#include "support/GuiTestHelpers.h"
#include "ui/DelayedCall.h"

#include <memory>

TEST (DelayedCall, callsOnceAndOnlyTheLatestFunction)
{
    int first = 0, second = 0;
    DelayedCall call;
    call.start (20, [&] { ++first; });
    call.start (20, [&] { ++second; });

    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return second > 0; }));
    testhelpers::runPostedWork();   // nothing waits any more: nothing else can come

    EXPECT_EQ (first, 0);
    EXPECT_EQ (second, 1);
    EXPECT_FALSE (call.isWaiting());
}

TEST (DelayedCall, destroyedBeforeItsTimeNeitherCallsNorKeepsTheFunction)
{
    auto captured = std::make_shared<int> (0);

    {
        DelayedCall call;
        call.start (50, [captured] { ++*captured; });
        EXPECT_TRUE (call.isWaiting());
        EXPECT_EQ (captured.use_count(), 2);
    }

    EXPECT_EQ (captured.use_count(), 1);   // nothing left waiting to run, nothing leaked

    // A call started afterwards with the same delay has run: the time of the destroyed one has passed.
    auto later = false;
    DelayedCall marker;
    marker.start (50, [&later] { later = true; });
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&later] { return later; }));
    EXPECT_EQ (*captured, 0);
}
