/*
 * Checks the SOTA source's two-step poll, which reads a change marker and fetches the spot list
 * only when the marker differs. It also checks the SotaSummits lookup that gives spots their
 * positions, all against a local HTTP server. Summits are fetched on a thread of their own with
 * one request per code, however many spots share it. Each summit is cached and announced to action
 * listeners under the code in its answer, and the source then sets latitude, longitude and grid
 * square on that summit's spots. Other tests cover failures of each request, which codes may enter
 * a request URL, records built from JSON, and destruction while requests hang or results are still
 * posted.
 */
#include "spots/SotaSpots.h"
#include "spots/SpotTestSupport.h"
#include "support/LoopbackHttpServer.h"

// The SOTA source and its summit lookup, against a real HTTP server on 127.0.0.1.

using spottest::SotaSpot;

namespace
{
    const juce::String epochPath = "/api/spots/epoch";
    const juce::String listPath  = "/api/spots/10/all/data";
    // The summit path is the code Q1/AB-001 appended under /api/summits/.
    const juce::String summitPath = "/api/summits/Q1/AB-001";

    // A complete summit record in the service's shape. code lets a test answer with a code other
    // than the one requested.
    juce::String summitJson (const juce::String& code = "Q1/AB-001")
    {
        return "{\"summitCode\":\"" + code + "\",\"name\":\"Test Hill\",\"shortCode\":\"AB-001\","
               "\"altM\":1234,\"altFt\":4049,\"gridRef1\":\"-121.25\",\"gridRef2\":\"47.5\","
               "\"longitude\":-121.25,\"latitude\":47.5,\"points\":4,\"bonusPoints\":3,"
               "\"validTo\":\"2099-12-31T00:00:00Z\",\"validFrom\":\"2010-07-01T00:00:00Z\","
               "\"activationCount\":12,\"activationDate\":\"2023-05-01T00:00:00Z\","
               "\"activationCall\":\"Q1AAA/P\",\"locator\":\"CN97bm\",\"regionCode\":\"AB\","
               "\"regionName\":\"Test Region\",\"associationCode\":\"Q1\","
               "\"associationName\":\"Testland\",\"valid\":true,\"notes\":[]}";
    }

    // A position counts only when all three properties are present.
    bool hasPosition (const juce::ValueTree& spot)
    {
        return spot.hasProperty (SpotIds::latitude) && spot.hasProperty (SpotIds::longitude)
                && spot.hasProperty (SpotIds::gridSquare);
    }

    int countWithPosition (const juce::ValueTree& store)
    {
        int n = 0;

        for (const auto& spot : store)
            n += hasPosition (spot) ? 1 : 0;

        return n;
    }

    // A spot with only id, activator and time, for adding straight into the store with addSpot.
    juce::ValueTree storedSpot (juce::int64 id, const juce::String& call, juce::int64 time)
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::spotId, id, nullptr);
        spot.setProperty (SpotIds::activator, call, nullptr);
        spot.setProperty (SpotIds::time, time, nullptr);
        return spot;
    }
}

//==============================================================================
TEST (SotaSpots, AnUnchangedMarkerSkipsTheListAndThePruning)
{
    LoopbackHttpServer server;
    // The marker is opaque text, and only whether it changed matters.
    server.setAnswer (epochPath, "1685622896");
    server.setAnswer (listPath, spottest::listJson<SotaSpot> ({ { 1, "Q1AAA/P", spottest::minutesAgo (2), "14.074", "FT8", "" } }));

    testhelpers::CapturingLogger log;
    SotaSpots source (spottest::makeSettings (30), server.getBaseUrl());

    ASSERT_TRUE (spottest::fetchNow (source));
    EXPECT_EQ (server.getRequestCount (listPath), 1);
    EXPECT_EQ (source.getSpots().getNumChildren(), 1);

    // 121 minutes is past four times the maximum age of 30, so any pruning would remove this spot.
    source.addSpot (storedSpot (99, "Q1OLD", spottest::minutesAgo (121)));

    // With the same marker, the marker is requested again but the list is not, and the store is
    // not pruned.
    ASSERT_TRUE (spottest::fetchNow (source));
    EXPECT_EQ (server.getRequestCount (epochPath), 2);
    EXPECT_EQ (server.getRequestCount (listPath), 1);
    EXPECT_EQ (source.getSpots().getNumChildren(), 2);      // not even pruned

    // A new marker brings the list and the pruning, which drops Q1OLD.
    server.setAnswer (epochPath, "1685622957");
    ASSERT_TRUE (spottest::fetchNow (source));
    EXPECT_EQ (server.getRequestCount (listPath), 2);
    EXPECT_EQ (spottest::activatorsOf (source.getSpots()), juce::StringArray ({ "Q1AAA/P" }));
    EXPECT_TRUE (log.getLines().isEmpty()) << log.getLines().joinIntoString ("\n");
}

TEST (SotaSpots, MarkerAndListFailures)
{
    const juce::String noAccess = "Could not access SOTA API - no internet connection, or server down?";

    {
        // Nobody there: one line, and the list is not asked for.
        testhelpers::CapturingLogger log;
        // A closed port, so the marker cannot connect, which logs a back-off line and the
        // no-access line.
        SotaSpots source (spottest::makeSettings(),
                          "http://127.0.0.1:" + juce::String (LoopbackHttpServer::findClosedPort()));
        ASSERT_TRUE (spottest::fetchNow (source));
        EXPECT_EQ (log.getLines(), juce::StringArray ("SOTA API unreachable - next poll in 4 minutes", noAccess));
    }

    {
        // An empty marker is a failure as well.
        LoopbackHttpServer server;
        // An empty marker logs only the no-access line, with no back-off line and no list request.
        server.setAnswer (epochPath, "");
        testhelpers::CapturingLogger log;
        SotaSpots source (spottest::makeSettings(), server.getBaseUrl());
        ASSERT_TRUE (spottest::fetchNow (source));
        EXPECT_EQ (log.getLines(), juce::StringArray (noAccess));
        EXPECT_EQ (server.getRequestCount (listPath), 0);
    }

    {
        // A list that fails is asked for again at the next poll, although the marker is the same.
        LoopbackHttpServer server;
        server.setAnswer (epochPath, "42");
        // The marker 42 reads fine but the list fails with 500, and its JSON body is logged as the
        // service's response.
        server.setAnswer (listPath, "{\"message\":\"An error has occurred.\"}", 500);
        testhelpers::CapturingLogger log;
        SotaSpots source (spottest::makeSettings(), server.getBaseUrl());

        ASSERT_TRUE (spottest::fetchNow (source));
        EXPECT_EQ (log.getLines(), juce::StringArray ({ "SOTA API answered HTTP 500 - next poll in 4 minutes",
                                                        "Response from SOTA API: {\"message\":\"An error has occurred.\"}" }));

        server.setAnswer (listPath, "oops", 502);
        log.clear();
        ASSERT_TRUE (spottest::fetchNow (source));
        // The marker succeeding clears the back-off first, then the list's 502 sets it again, and
        // the non-JSON body gets the could-not-be-parsed line.
        EXPECT_EQ (log.getLines(), juce::StringArray ({ "SOTA API answering again - polling every 2 minutes",
                                                        "SOTA API answered HTTP 502 - next poll in 4 minutes",
                                                        "Response from SOTA API could not be parsed - invalid request?" }));

        server.setAnswer (listPath, spottest::listJson<SotaSpot> ({ { 7, "Q1AAA", spottest::minutesAgo (1), "7.032", "CW", "" } }));
        ASSERT_TRUE (spottest::fetchNow (source));
        // A third list request under the same marker 42, since a failed list leaves the marker
        // unread.
        EXPECT_EQ (server.getRequestCount (listPath), 3);
        EXPECT_EQ (source.getSpots().getNumChildren(), 1);

        // Once read, the same marker is not followed by the list any more.
        ASSERT_TRUE (spottest::fetchNow (source));
        EXPECT_EQ (server.getRequestCount (listPath), 3);
    }
}

TEST (SotaSpots, TenSpotsOfANewSummitGiveOneSummitFetch)
{
    LoopbackHttpServer server;
    server.setAnswer (epochPath, "e1");

    std::vector<SotaSpot> spots;

    // Ten activators, Q1AA/P to Q1AJ/P, aged 1 to 10 minutes, all on summit Q1/AB-001.
    for (int i = 0; i < 10; ++i)
        spots.push_back ({ 100 + i, "Q1A" + juce::String::charToString ((juce::juce_wchar) ('A' + i)) + "/P",
                           spottest::minutesAgo (1 + i), "14.074", "FT8", "Q1/AB-001" });

    server.setAnswer (listPath, spottest::listJson (spots));

    // Slow enough that all ten lookups happen while the first fetch of the summit is under way.
    LoopbackHttpServer::Answer summit;
    summit.body = summitJson();
    // delayMs holds the answer back 400 ms, so every later lookup of the code finds the first
    // request still under way.
    summit.delayMs = 400;
    server.setAnswer (summitPath, summit);

    SotaSpots source (spottest::makeSettings(), server.getBaseUrl());
    spottest::StoreWatcher watcher (source.getSpots());

    ASSERT_TRUE (spottest::fetchNow (source));
    EXPECT_EQ (source.getSpots().getNumChildren(), 10);
    // The list is stored before any summit arrives, so no spot has a position yet.
    EXPECT_EQ (countWithPosition (source.getSpots()), 0);

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return countWithPosition (source.getSpots()) == 10; }));
    EXPECT_EQ (watcher.changed, 30);     // three properties on each spot, each seen by the listeners

    // The summit thread goes through the nine codes still queued, finds them known and ends.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! source.getSummits().isFetching(); }));
    ASSERT_TRUE (testhelpers::runPostedWork());
    // Only one request was made, however many spots named the summit.
    EXPECT_EQ (server.getRequestCount (summitPath), 1);

    const auto spot = source.getSpots().getChild (0);
    EXPECT_EQ ((double) spot[SpotIds::latitude], 47.5);
    EXPECT_EQ ((double) spot[SpotIds::longitude], -121.25);
    EXPECT_EQ (spot[SpotIds::gridSquare].toString(), "CN97bm");

    // A later spot of the known summit has its position at once, with no new fetch.
    server.setAnswer (epochPath, "e2");
    server.setAnswer (listPath, spottest::listJson<SotaSpot> ({ { 200, "Q1ZZZ", spottest::minutesAgo (0), "7.074", "FT8", "Q1/AB-001" } }));
    ASSERT_TRUE (spottest::fetchNow (source));

    // Q1ZZZ's position is already set when the fetch returns, because the summit was cached when
    // its spot was parsed.
    const auto later = source.getLatestSpot ("Q1ZZZ");
    ASSERT_TRUE (later.isValid());
    EXPECT_TRUE (hasPosition (later));
    EXPECT_EQ (server.getRequestCount (summitPath), 1);
}

TEST (SotaSpots, AnUnreachableSummitLeavesSpotsWithoutPositionAndIsTriedAgain)
{
    LoopbackHttpServer server;
    server.setAnswer (epochPath, "e1");
    server.setAnswer (listPath, spottest::listJson<SotaSpot> ({ { 1, "Q1AAA", spottest::minutesAgo (1), "14.074", "FT8", "Q1/AB-001" } }));
    // A 500 with a body that is not JSON, so no summit record can be made from it.
    server.setAnswer (summitPath, "Internal error", 500);

    SotaSpots source (spottest::makeSettings(), server.getBaseUrl());

    ASSERT_TRUE (spottest::fetchNow (source));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return server.getRequestCount (summitPath) == 1; }));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! source.getSummits().isFetching(); }));
    ASSERT_TRUE (testhelpers::runPostedWork (2));   // the failed answer, then its announcement

    EXPECT_FALSE (hasPosition (source.getSpots().getChild (0)));
    EXPECT_FALSE (source.getSummits().lookup ("").isValid());   // filed under the empty code

    // The next list queues the summit again, and this time it arrives.
    server.setAnswer (summitPath, summitJson());
    server.setAnswer (epochPath, "e2");
    // The new marker brings the list again, its spot queues the code once more, and this time the
    // answer is good.
    ASSERT_TRUE (spottest::fetchNow (source));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return hasPosition (source.getSpots().getChild (0)); }));
    EXPECT_EQ (server.getRequestCount (summitPath), 2);
}

TEST (SotaSpots, ASpotWithoutASummitNeverGetsAPosition)
{
    // A failed summit answer that is a JSON object is filed under the empty code; it is no
    // summit, so a spot without a reference must not take its (void) position.
    LoopbackHttpServer server;
    server.setAnswer (epochPath, "e1");
    server.setAnswer (listPath, spottest::listJson<SotaSpot> ({
        { 1, "Q1AAA", spottest::minutesAgo (1), "14.074", "FT8", "Q1/AB-001" },
        { 2, "Q1BBB", spottest::minutesAgo (1), "14.074", "FT8", "" } }));
    // The error body is a JSON object, so recordFromJson makes a record from it, one with no
    // summitCode.
    server.setAnswer (summitPath, "{\"Message\":\"An error has occurred.\"}", 500);

    SotaSpots source (spottest::makeSettings(), server.getBaseUrl());

    ASSERT_TRUE (spottest::fetchNow (source));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return server.getRequestCount (summitPath) == 1; }));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! source.getSummits().isFetching(); }));
    ASSERT_TRUE (testhelpers::runPostedWork (2));   // the failed answer, then its announcement
    EXPECT_FALSE (hasPosition (source.getLatestSpot ("Q1BBB")));   // the announcement of the empty code

    server.setAnswer (epochPath, "e2");
    server.setAnswer (listPath, spottest::listJson<SotaSpot> ({
        { 3, "Q1CCC", spottest::minutesAgo (0), "14.074", "FT8", "" } }));
    ASSERT_TRUE (spottest::fetchNow (source));
    EXPECT_FALSE (hasPosition (source.getLatestSpot ("Q1CCC")));   // parsed while the empty code is cached
    // Q1AAA's real summit was never loaded, so it has no position either.
    EXPECT_FALSE (hasPosition (source.getLatestSpot ("Q1AAA")));
}

TEST (SotaSpots, DestroyedWhileTheServerNeverAnswers)
{
    SKARVEL_SKIP_UNDER_WINE (spottest::wineKeepsHangingRequests);

    // Leaves each of the three requests hanging in turn: marker, list and summit.
    for (const auto& hangingPath : { epochPath, listPath, summitPath })
    {
        LoopbackHttpServer server;
        server.setAnswer (epochPath, "e1");
        server.setAnswer (listPath, spottest::listJson<SotaSpot> ({ { 1, "Q1AAA", spottest::minutesAgo (1), "14.074", "FT8", "Q1/AB-001" } }));
        server.setAnswer (summitPath, summitJson());
        server.setHanging (hangingPath);

        auto source = std::make_unique<SotaSpots> (spottest::makeSettings(), server.getBaseUrl());
        source->refresh();
        // For the summit path, marker and list succeed first and the summit thread's request is
        // the one left open.
        ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return server.getHangingCount() == 1; }, 10000)) << hangingPath;

        const auto start = juce::Time::getMillisecondCounterHiRes();
        // Destruction must end whichever request is blocked, in under 5 seconds.
        source.reset();
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 5000.0) << hangingPath;

        testhelpers::runPostedWork();   // nothing posted reaches the destroyed source
    }
}

//==============================================================================
TEST (SotaSummits, RecordsFromAnswers)
{
    // An object becomes a SummitIds::summit tree holding its properties.
    const auto summit = SotaSummits::recordFromJson (summitJson());
    EXPECT_EQ (summit.getType(), SummitIds::summit);
    EXPECT_EQ (summit[SummitIds::summitCode].toString(), "Q1/AB-001");
    EXPECT_EQ ((double) summit[SummitIds::latitude], 47.5);
    EXPECT_EQ ((int) summit["altM"], 1234);
    EXPECT_FALSE (summit.hasProperty ("notes"));        // arrays are left out

    // An array becomes a SpotIds::spots tree with one child per object. The bare number 3 is
    // skipped and nested arrays are left out.
    const auto list = SotaSummits::recordFromJson ("[{\"summitCode\":\"Q1/AB-001\",\"x\":[1]},{\"summitCode\":\"Q1/AB-002\"},3]");
    EXPECT_EQ (list.getType(), SpotIds::spots);
    EXPECT_EQ (list.getNumChildren(), 2);
    EXPECT_FALSE (list.getChild (0).hasProperty ("x"));

    // Empty text, a body that is not JSON and a bare number each give an invalid tree.
    EXPECT_FALSE (SotaSummits::recordFromJson ("").isValid());
    EXPECT_FALSE (SotaSummits::recordFromJson ("Not found").isValid());
    EXPECT_FALSE (SotaSummits::recordFromJson ("42").isValid());
}

TEST (SotaSummits, OnlyPlainSummitReferencesGoIntoARequest)
{
    struct Case { const char* code; bool fetchable; };
    // The accepted codes are an association, one slash and a summit part of letters, digits and a
    // dash. Each rejected code carries a path step, a query or fragment mark, an extra or leading
    // or trailing slash, a space or a percent escape, any of which could change the URL requested.
    const Case cases[] = {
        { "W7W/KG-001", true }, { "EA8/TF-001", true }, { "3Y/BV-001", true }, { "HB/BE-151", true },
        { "", false }, { "../../spots/epoch", false }, { "W7W/KG-001?x=1", false }, { "W7W/KG-001#", false },
        { "/W7W/KG-001", false }, { "W7W//KG-001", false }, { "W7W/KG 001", false }, { "W7W/%2e%2e", false },
        { "W7W/KG-001/", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SotaSummits::isFetchableCode (c.code), c.fetchable) << c.code;

    LoopbackHttpServer server;
    SotaSummits summits (server.getBaseUrl());
    testhelpers::CapturingLogger log;

    // lookup returns an invalid tree while nothing is cached. An unfetchable code is refused
    // without a request and logged, while the empty code is refused without a line.
    EXPECT_FALSE (summits.lookup ("../../spots/epoch").isValid());
    EXPECT_FALSE (summits.lookup ("").isValid());
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! summits.isFetching(); }));

    // Not a single path was requested.
    EXPECT_TRUE (server.getRequestedPaths().isEmpty());
    EXPECT_EQ (log.getLines(), juce::StringArray ("SOTA summit reference not looked up: \"../../spots/epoch\""));
}

TEST (SotaSummits, CachedUnderTheAnswersCodeAndAnnouncedOnce)
{
    struct Announcements final : public juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override { codes.add (message); }
        juce::StringArray codes;
    };

    LoopbackHttpServer server;
    server.setAnswer ("/api/summits/Q1/AB-001", summitJson());
    // The request for AB-002 is answered with a record for AB-003.
    server.setAnswer ("/api/summits/Q1/AB-002", summitJson ("Q1/AB-003"));   // answers with another code

    SotaSummits summits (server.getBaseUrl());
    Announcements announcements;
    summits.addActionListener (&announcements);

    EXPECT_FALSE (summits.lookup ("Q1/AB-001").isValid());
    EXPECT_FALSE (summits.lookup ("Q1/AB-002").isValid());

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return announcements.codes.size() == 2; }));
    // Announcements name the code in the answer, so AB-003 is announced and AB-002 is not.
    EXPECT_EQ (announcements.codes, juce::StringArray ({ "Q1/AB-001", "Q1/AB-003" }));

    // The first lookups were invalid only because the fetches had just started, and the record is
    // now cached under AB-003.
    EXPECT_TRUE (summits.lookup ("Q1/AB-001").isValid());
    EXPECT_TRUE (summits.lookup ("Q1/AB-003").isValid());

    // The same record again is neither cached again nor announced again.
    summits.summitLoaded (SotaSummits::recordFromJson (summitJson()));
    ASSERT_TRUE (testhelpers::runPostedWork());   // an announcement would be a posted message
    EXPECT_EQ (announcements.codes.size(), 2);

    summits.removeActionListener (&announcements);
}

TEST (SotaSummits, APostedSummitNeverReachesADestroyedLookup)
{
    LoopbackHttpServer server;
    server.setAnswer (summitPath, summitJson());

    auto summits = std::make_unique<SotaSummits> (server.getBaseUrl());
    // Starts the summit thread for one code. The message loop is not run, so its result stays
    // posted.
    summits->lookup ("Q1/AB-001");

    // The summit thread fetches and posts without the message loop running.
    ASSERT_TRUE (testhelpers::waitUntil ([&] { return server.getRequestCount (summitPath) == 1; }));
    ASSERT_TRUE (testhelpers::waitUntil ([&] { return ! summits->isFetching(); }));
    // Destroyed while the summit's posted result is still in the queue.
    summits.reset();

    // Draining the queue afterwards must not deliver the summit to the freed object.
    EXPECT_TRUE (testhelpers::runPostedWork());
}
