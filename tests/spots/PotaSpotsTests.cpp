/*
 * Exercises the POTA source and the shared fetchText helper against a local HTTP server, where
 * each test sets the answer, delay, hang or dropped connection for each path. fetchText is called
 * directly or from a FetchThread. The source is driven through fetchNow, refresh, addSpot and
 * ingestAnswer, and its store is read back through getSpots. StoreWatcher counts add, remove and
 * change events, and CapturingLogger collects log lines. Several tests destroy a source while its
 * worker or posted calls are still outstanding, then drain the message queue, so a posted call
 * reaching a freed object would surface here.
 */
#include "spots/PotaSpots.h"
#include "spots/SpotTestSupport.h"
#include "support/LoopbackHttpServer.h"

// The POTA source and the base's fetch, against a real HTTP server on 127.0.0.1.

using spottest::PotaSpot;

namespace
{
    // Path of the activator list under the server's base URL. The source is built with that base
    // URL, so every list request in this file lands here and getRequestCount (listPath) counts
    // them.
    const juce::String listPath = "/spot/activator";

    /** Runs fetchText on a thread of its own and keeps the answer. */
    struct FetchThread final : public juce::Thread
    {
        explicit FetchThread (juce::URL u) : juce::Thread ("TestFetch"), url (std::move (u)) {}
        // Stops the thread, waiting up to 15 seconds, before url and text are destroyed, so run is
        // not left writing into freed members when a test returns early on a failed assertion.
        ~FetchThread() override { stopThread (15000); }

        void run() override
        {
            // fetchText blocks until it has a body, a failure or the thread's exit request. done
            // is set only after text is written, and it is atomic because the test thread reads it
            // from outside.
            text = SpotterBase::fetchText (url);
            done = true;
        }

        juce::URL url;
        juce::String text;
        std::atomic<bool> done { false };
    };
}

//==============================================================================
TEST (FetchText, BodiesFailuresAndStatusCodes)
{
    LoopbackHttpServer server;
    ASSERT_TRUE (server.isListening());

    juce::String big;
    for (int i = 0; i < 5000; ++i)
        big << "0123456789";                         // 50 000 bytes: several reads

    server.setAnswer ("/ok", "[1,2,3]");
    server.setAnswer ("/big", big);
    // A body with non-ASCII UTF-8 bytes, compared below against the same bytes read as UTF-8, so
    // fetchText has to decode the answer as UTF-8.
    server.setAnswer ("/utf8", juce::String (juce::CharPointer_UTF8 ("{\"name\":\"M\xc3\xb8ller\"}")));
    // Status 503 with a JSON body, used below to show that an error status does not hide the body.
    server.setAnswer ("/error", "{\"message\":\"busy\"}", 503);

    // An answer with drop set closes the connection without sending any reply.
    LoopbackHttpServer::Answer dropped;
    dropped.drop = true;
    server.setAnswer ("/drop", dropped);

    const auto base = server.getBaseUrl();

    EXPECT_EQ (SpotterBase::fetchText (juce::URL (base + "/ok")), "[1,2,3]");
    EXPECT_EQ (SpotterBase::fetchText (juce::URL (base + "/big")), big);
    EXPECT_EQ (SpotterBase::fetchText (juce::URL (base + "/utf8")),
               juce::String (juce::CharPointer_UTF8 ("{\"name\":\"M\xc3\xb8ller\"}")));

    // An HTTP error status still hands over its body; the caller reports it.
    EXPECT_EQ (SpotterBase::fetchText (juce::URL (base + "/error")), "{\"message\":\"busy\"}");
    // A path with no answer set gets the server's default body, which comes back like any other
    // body.
    EXPECT_EQ (SpotterBase::fetchText (juce::URL (base + "/nothing-here")), "Not found");

    // A connection closed without an answer, and a refused connection, are failures.
    EXPECT_EQ (SpotterBase::fetchText (juce::URL (base + "/drop")), "");
    // findClosedPort gives a port with nothing listening on it, so the connection is refused.
    const auto closed = "http://127.0.0.1:" + juce::String (LoopbackHttpServer::findClosedPort());
    EXPECT_EQ (SpotterBase::fetchText (juce::URL (closed + "/ok")), "");
}

TEST (FetchText, AHangingRequestEndsWhenItsThreadIsAskedToExit)
{
    // Skipped under Wine according to spottest::wineKeepsHangingRequests.
    SKARVEL_SKIP_UNDER_WINE (spottest::wineKeepsHangingRequests);

    LoopbackHttpServer server;
    // The server accepts requests on this path and never answers them. getHangingCount reports how
    // many are open.
    server.setHanging ("/hang");

    FetchThread fetch (juce::URL (server.getBaseUrl() + "/hang"));
    fetch.startThread();
    // Waiting until the request is open on the server makes stopThread interrupt a pending read,
    // not a connect.
    ASSERT_TRUE (testhelpers::waitUntil ([&] { return server.getHangingCount() == 1; }));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // stopThread waits up to 5 seconds, but it must return true in under 3, so the blocked read
    // has to give way to the exit request.
    EXPECT_TRUE (fetch.stopThread (5000));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 3000.0);
    EXPECT_TRUE (fetch.done.load());
    // An interrupted fetch returns an empty string, the same as any other failure.
    EXPECT_EQ (fetch.text, "");
}

TEST (FetchText, AServerThatNeverAnswersIsGivenUpAfterTheTimeOut)
{
    SKARVEL_SKIP_UNDER_WINE (spottest::wineKeepsHangingRequests);

    LoopbackHttpServer server;
    server.setHanging ("/hang");

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // The second argument is a time-out in milliseconds. With 1000, the call must give up after
    // roughly a second and return empty.
    EXPECT_EQ (SpotterBase::fetchText (juce::URL (server.getBaseUrl() + "/hang"), 1000), "");
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_GE (elapsed, 900.0);
    EXPECT_LT (elapsed, 6000.0);
}

//==============================================================================
TEST (PotaSpots, FetchStoresSpotsAndTheSameAnswerTwiceAddsNothing)
{
    LoopbackHttpServer server;
    // Ages are in minutes before now. With a maximum age of 30, the 31-minute spot is refused and
    // CW is not a mode this source keeps, so two of the four remain.
    server.setAnswer (listPath, spottest::listJson<PotaSpot> ({
        { 11, "Q1AAA", spottest::minutesAgo (3),  "14074",   "FT8" },
        { 12, "Q1BBB", spottest::minutesAgo (2),  "7074.5",  "FT4" },
        { 13, "Q1CW",  spottest::minutesAgo (1),  "14060",   "CW" },      // not a kept mode
        { 14, "Q1OLD", spottest::minutesAgo (31), "14074",   "FT8" },     // older than 30 minutes
    }));

    testhelpers::CapturingLogger log;
    PotaSpots source (spottest::makeSettings (30), server.getBaseUrl());
    spottest::StoreWatcher watcher (source.getSpots());

    ASSERT_TRUE (spottest::fetchNow (source));
    EXPECT_EQ (spottest::activatorsOf (source.getSpots()), juce::StringArray ({ "Q1AAA", "Q1BBB" }));
    // Child 1 is Q1BBB. Its frequency text 7074.5 is in kHz and is stored in Hz as 7074000, so the
    // half kilohertz is dropped.
    EXPECT_EQ ((juce::int64) source.getSpots().getChild (1)[SpotIds::frequency], 7074000);
    EXPECT_EQ (server.getRequestCount (listPath), 1);

    // The identical second answer is requested but must leave the store alone. No add, no remove
    // and no property change means the source compares against stored spots instead of clearing
    // and refilling.
    const auto addedBefore = watcher.added;
    ASSERT_TRUE (spottest::fetchNow (source));
    EXPECT_EQ (server.getRequestCount (listPath), 2);
    EXPECT_EQ (watcher.added, addedBefore);
    EXPECT_EQ (watcher.removed, 0);
    EXPECT_EQ (watcher.changed, 0);
    // A good fetch logs nothing. If the check fails, the captured lines are printed with it.
    EXPECT_TRUE (log.getLines().isEmpty()) << log.getLines().joinIntoString ("\n");
}

TEST (PotaSpots, NewerAndOlderSpotsOfOneActivatorInOneAnswer)
{
    // expectedAdds and expectedRemoves count StoreWatcher events, which show whether the older
    // spot ever entered the store.
    struct Case { const char* name; bool newerFirst; int expectedAdds; int expectedRemoves; };
    const Case cases[] = {
        { "newer listed first", true,  1, 0 },    // the older is dropped
        { "older listed first", false, 2, 1 },    // stored, then replaced
    };

    for (const auto& c : cases)
    {
        // Same activator with ids 20 and 21. Id 21 is eight minutes newer and must be the spot
        // left stored in both orders.
        const PotaSpot newer { 21, "Q1AAA", spottest::minutesAgo (1), "14074", "FT8" };
        const PotaSpot older { 20, "Q1AAA", spottest::minutesAgo (9), "7074",  "FT8" };

        LoopbackHttpServer server;
        server.setAnswer (listPath, c.newerFirst ? spottest::listJson<PotaSpot> ({ newer, older })
                                                 : spottest::listJson<PotaSpot> ({ older, newer }));

        PotaSpots source (spottest::makeSettings(), server.getBaseUrl());
        spottest::StoreWatcher watcher (source.getSpots());

        // Each case builds its own server, source and watcher so counts do not carry over, and the
        // case name is appended to any failure.
        ASSERT_TRUE (spottest::fetchNow (source)) << c.name;
        ASSERT_EQ (source.getSpots().getNumChildren(), 1) << c.name;
        EXPECT_EQ ((juce::int64) source.getSpots().getChild (0)[SpotIds::spotId], 21) << c.name;
        EXPECT_EQ (watcher.added, c.expectedAdds) << c.name;
        EXPECT_EQ (watcher.removed, c.expectedRemoves) << c.name;
    }
}

TEST (PotaSpots, StoredSpotsArePrunedAtFourTimesTheMaximumAge)
{
    LoopbackHttpServer server;
    // An empty list, so only the spots added by hand below are in play and anything the fetch
    // removes was pruned.
    server.setAnswer (listPath, "[]");

    PotaSpots source (spottest::makeSettings (30), server.getBaseUrl());

    // Builds a bare stored spot. A void time leaves the time property off entirely.
    auto stored = [] (juce::int64 id, const juce::String& call, juce::var time)
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::spotId, id, nullptr);
        spot.setProperty (SpotIds::activator, call, nullptr);

        if (! time.isVoid())
            spot.setProperty (SpotIds::time, time, nullptr);

        return spot;
    };

    // Four times the maximum age of 30 minutes is 120 minutes, so the 119-minute spot stays and
    // the 121-minute spot goes.
    source.addSpot (stored (1, "Q1A", spottest::minutesAgo (119)));
    source.addSpot (stored (2, "Q1B", spottest::minutesAgo (121)));
    source.addSpot (stored (3, "Q1C", spottest::minutesAgo (-600)));   // from the future: kept
    source.addSpot (stored (4, "Q1D", {}));                            // no time: very old, pruned

    ASSERT_TRUE (spottest::fetchNow (source));
    EXPECT_EQ (spottest::activatorsOf (source.getSpots()), juce::StringArray ({ "Q1A", "Q1C" }));
}

TEST (PotaSpots, FailuresAreLoggedAndKeepTheStore)
{
    // Besides the failure itself, a refusal or a failing service lengthens the poll period (one line).
    struct Case { const char* name; juce::String body; int status; bool serverUp; juce::StringArray expectedLines; };
    // serverUp false points the source at a closed port. The other cases serve body and status on
    // the list path.
    const Case cases[] = {
        { "no server",    {},                                 200, false,
          { "POTA API unreachable - next poll in 4 minutes",
            "Could not access POTA API - no internet connection, or server down?" } },
        { "empty body",   {},                                 200, true,
          { "Could not access POTA API - no internet connection, or server down?" } },
        { "error object", "{\"error\":\"rate limited\"}",     429, true,
          { "POTA API answered HTTP 429 - next poll in 4 minutes",
            "Response from POTA API: {\"error\":\"rate limited\"}" } },
        { "garbage",      "<html>Bad Gateway</html>",         502, true,
          { "POTA API answered HTTP 502 - next poll in 4 minutes",
            "Response from POTA API could not be parsed - invalid request?" } },
    };

    for (const auto& c : cases)
    {
        LoopbackHttpServer server;
        server.setAnswer (listPath, c.body, c.status);
        const auto url = c.serverUp ? server.getBaseUrl()
                                    : "http://127.0.0.1:" + juce::String (LoopbackHttpServer::findClosedPort());

        PotaSpots source (spottest::makeSettings(), url);
        // One spot, five minutes old, put in through parseSpot and addSpot. It must survive every
        // kind of failure.
        source.addSpot (source.parseSpot (*PotaSpot { 1, "Q1AAA", spottest::minutesAgo (5) }.toVar().getDynamicObject()));

        testhelpers::CapturingLogger log;
        ASSERT_TRUE (spottest::fetchNow (source)) << c.name;

        // An unreachable server or an HTTP error adds a back-off line before the failure line,
        // while an empty 200 body logs only the failure. A JSON error body is logged as it came,
        // and a body that is not JSON gets the could-not-be-parsed line.
        EXPECT_EQ (log.getLines(), c.expectedLines) << c.name;
        EXPECT_EQ (source.getSpots().getNumChildren(), 1) << c.name;
    }
}

TEST (PotaSpots, FirstFetchComesOneSecondAfterConstruction)
{
    LoopbackHttpServer server;
    server.setAnswer (listPath, spottest::listJson<PotaSpot> ({ { 1, "Q1AAA" } }));

    // Nothing here calls refresh, so the only request comes from the fetch the constructor
    // schedules.
    PotaSpots source (spottest::makeSettings(), server.getBaseUrl());
    const auto start = juce::Time::getMillisecondCounterHiRes();

    // None in the first 700 ms: the first request, when it comes, comes later.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return server.getRequestCount (listPath) > 0; }, 10000));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 700.0);

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return source.getSpots().getNumChildren() == 1; }, 10000));
    // Spots reach the store through the message loop after the request, so 950 ms is a lower bound
    // for the one-second delay.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 950.0);

    // The next poll is two minutes away: the fetch ends without another.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! source.isFetching(); }));
    // Draining posted work shows that no second fetch was queued behind the first.
    ASSERT_TRUE (testhelpers::runPostedWork());
    EXPECT_EQ (server.getRequestCount (listPath), 1);
}

TEST (PotaSpots, DestroyedWhileTheServerNeverAnswers)
{
    SKARVEL_SKIP_UNDER_WINE (spottest::wineKeepsHangingRequests);

    LoopbackHttpServer server;
    server.setHanging (listPath);

    auto source = std::make_unique<PotaSpots> (spottest::makeSettings(), server.getBaseUrl());
    // refresh starts a fetch on a worker, and the server keeps that request open.
    source->refresh();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return server.getHangingCount() == 1; }));

    source->refresh();    // a fetch still running is not doubled
    ASSERT_TRUE (testhelpers::runPostedWork());
    EXPECT_EQ (server.getRequestCount (listPath), 1);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Destruction must stop the worker despite the open request, and do so in under 5 seconds.
    source.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 5000.0);

    testhelpers::runPostedWork();   // nothing posted reaches the destroyed source
}

TEST (PotaSpots, DestroyedWhileItsFetchWaitsForTheMessageThread)
{
    LoopbackHttpServer server;
    server.setAnswer (listPath, "[]");

    auto source = std::make_unique<PotaSpots> (spottest::makeSettings(), server.getBaseUrl());
    source->refresh();                    // the worker asks for the message thread's lock at once...
    // The 50 ms sleep lets the worker reach its wait for the lock before the message thread starts
    // the destructor.
    juce::Thread::sleep (50);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    source.reset();                       // ...which is busy right here, destroying the source
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2000.0);
    // No request was sent: the worker stopped waiting without holding up the destructor and never
    // reached the network.
    EXPECT_EQ (server.getRequestCount (listPath), 0);

    testhelpers::runPostedWork();
}

TEST (PotaSpots, PostedSpotsNeverReachADestroyedSource)
{
    auto source = std::make_unique<PotaSpots> (spottest::makeSettings(),
                                               "http://127.0.0.1:" + juce::String (LoopbackHttpServer::findClosedPort()));

    // ingestAnswer parses the list with a maximum age of 30 minutes and posts the additions to the
    // message thread instead of adding them at once.
    EXPECT_TRUE (source->ingestAnswer (spottest::listJson<PotaSpot> ({ { 1, "Q1AAA" }, { 2, "Q1BBB" } }), 30));
    source.reset();                       // two addSpot calls are still waiting in the queue

    // Draining the queue after the reset must complete without the posted calls touching the freed
    // source.
    EXPECT_TRUE (testhelpers::runPostedWork());
}
