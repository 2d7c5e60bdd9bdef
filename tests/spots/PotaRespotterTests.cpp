/*
 * These tests cover PotaRespotter against a LoopbackHttpServer. post() answers at once with a
 * refusal text when it will not send anything. Otherwise it returns an empty string, and an
 * Outcome (accepted, HTTP status and a text for the operator) arrives through the callback while
 * the message loop runs, along with one log line. The tests check the JSON body field by field,
 * how error answers become messages, the one-minute limit per activator and its "wait N s"
 * countdown, and a single post in flight that is cancelled when the respotter is destroyed. They
 * also cover building a request from a spot tree and formatting kHz text.
 */
#include "spots/PotaRespotter.h"
#include "support/CapturingLogger.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestHelpers.h"

// Re-spotting on POTA against a stand-in service on 127.0.0.1: what is posted, what the operator is
// told, and the rules that keep a spot from being posted.

namespace
{
    // Fixed base time for the rate-limit steps; only the offsets added to it matter.
    const juce::int64 now = juce::Time (2026, 11, 13, 8, 0, 0, 0, false).toMilliseconds();

    // A request that passes every check; each test copies it and changes one field.
    RespotRequest k1abc()
    {
        RespotRequest request;
        request.activator = "K1ABC";
        request.spotter = "Q9OP";
        request.reference = "US-1234";
        request.frequencyHz = 14'074'000;
        request.mode = "FT8";
        request.comments = "tnx -10";
        return request;
    }

    /** Posts and runs the message loop until the outcome arrives; the refusal text when nothing was posted. */
    struct Posting
    {
        juce::String refusal;
        std::optional<PotaRespotter::Outcome> outcome;
    };

    Posting postAndWait (PotaRespotter& respotter, const RespotRequest& request, juce::int64 at)
    {
        Posting result;
        // The callback writes into result by reference. The loop waits for it only when post
        // accepted the request, with a 10 s limit, so result is filled before it is returned.
        result.refusal = respotter.post (request, at, [&result] (const PotaRespotter::Outcome& o) { result.outcome = o; });

        if (result.refusal.isEmpty())
        {
            EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return result.outcome.has_value(); }, 10000));
        }

        return result;
    }
}

//==============================================================================
TEST (PotaRespotter, postsTheSpotAsJsonWithOurUserAgentAndSaysItWasSpotted)
{
    LoopbackHttpServer service;
    service.setAnswer ("/spot", "[{\"spotId\":1,\"activator\":\"K1ABC\"}]");
    PotaRespotter respotter (service.getBaseUrl());
    testhelpers::CapturingLogger log;

    const auto posting = postAndWait (respotter, k1abc(), now);
    ASSERT_EQ (posting.refusal, "");
    ASSERT_TRUE (posting.outcome.has_value());
    EXPECT_TRUE (posting.outcome->accepted);
    EXPECT_EQ (posting.outcome->status, 200);
    // The operator text gives the frequency in kHz, 14,074,000 Hz → 14074, without the mode. The
    // log line adds the mode and the verdict.
    EXPECT_EQ (posting.outcome->text, "Spotted K1ABC at US-1234 on 14074");
    EXPECT_EQ (log.getLines(), juce::StringArray ("POTA re-spot of K1ABC at US-1234 on 14074 FT8: accepted"));

    const auto requests = service.getRequests();
    ASSERT_EQ (requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ (request.method, "POST");
    EXPECT_EQ (request.path, "/spot");
    EXPECT_EQ (request.header ("User-Agent"), SpotterBase::userAgent());
    EXPECT_EQ (request.header ("Content-Type"), "application/json");
    // An empty value means the client sent no Expect header, so the body goes out without waiting
    // for a 100-continue reply.
    EXPECT_EQ (request.header ("Expect"), "");

    // Every field as the service names it, the frequency in kHz as text, nothing else.
    const auto body = juce::JSON::parse (request.body);
    auto* object = body.getDynamicObject();
    ASSERT_NE (object, nullptr) << request.body;

    const std::pair<const char*, const char*> expected[] = {
        { "activator", "K1ABC" }, { "spotter", "Q9OP" }, { "frequency", "14074" }, { "reference", "US-1234" },
        { "mode", "FT8" }, { "source", "Skarvel" }, { "comments", "tnx -10" },
    };

    // Comparing the count catches any extra field that the loop below would never look at.
    ASSERT_EQ (object->getProperties().size(), (int) std::size (expected)) << request.body;

    for (const auto& [name, value] : expected)
    {
        SCOPED_TRACE (name);
        // Every value, including the frequency, must be a JSON string rather than a number.
        EXPECT_TRUE (object->getProperty (name).isString());
        EXPECT_EQ (object->getProperty (name).toString(), value);
    }
}

TEST (PotaRespotter, textWithQuotesAndOtherScriptsStaysInsideItsField)
{
    LoopbackHttpServer service;
    service.setAnswer ("/spot", "[]");
    PotaRespotter respotter (service.getBaseUrl());

    auto request = k1abc();
    // Quotes, a backslash, braces, a fake spotter field and non-ASCII UTF-8 text must all survive
    // JSON escaping as one string value.
    request.comments = juce::String::fromUTF8 ("tnx \"59\", \\ } {\"spotter\":\"X\"} \xc3\x85land \xe2\x82\xac");
    ASSERT_EQ (postAndWait (respotter, request, now).refusal, "");

    const auto requests = service.getRequests();
    ASSERT_EQ (requests.size(), 1u);
    const auto body = juce::JSON::parse (requests[0].body);
    EXPECT_EQ (body["comments"].toString(), request.comments);
    // The real spotter is unchanged, so the fake field in the comment was not read as a separate
    // key.
    EXPECT_EQ (body["spotter"].toString(), "Q9OP");
}

TEST (PotaRespotter, aRefusalShowsTheServicesOwnMessage)
{
    struct Case
    {
        const char* what;
        int status;
        juce::String body;
        juce::String shown;
        juce::String logged;
    };

    // A JSON "message" or "error" field is used first, then the first line of plain text. An HTML
    // page or an empty body falls back to "HTTP <status>" for the operator and leaves the log line
    // ending after the status.
    const Case cases[] = {
        { "a JSON message",     400, "{\"message\":\"Spotter callsign not valid\"}",
          "POTA refused the spot: Spotter callsign not valid", "refused (HTTP 400) Spotter callsign not valid" },
        { "a JSON error",       403, "{\"error\":\"Too many spots\"}",
          "POTA refused the spot: Too many spots",             "refused (HTTP 403) Too many spots" },
        { "plain text",         400, "Invalid reference\nsee the docs",
          "POTA refused the spot: Invalid reference",          "refused (HTTP 400) Invalid reference" },
        { "an HTML error page", 502, "<html><body>Bad gateway</body></html>",
          "POTA refused the spot: HTTP 502",                   "refused (HTTP 502) " },
        { "an empty answer",    500, "",
          "POTA refused the spot: HTTP 500",                   "refused (HTTP 500) " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LoopbackHttpServer service;
        service.setAnswer ("/spot", c.body, c.status);
        PotaRespotter respotter (service.getBaseUrl());
        testhelpers::CapturingLogger log;

        const auto posting = postAndWait (respotter, k1abc(), now);
        ASSERT_TRUE (posting.outcome.has_value());
        EXPECT_FALSE (posting.outcome->accepted);
        EXPECT_EQ (posting.outcome->status, c.status);
        EXPECT_EQ (posting.outcome->text, c.shown);
        EXPECT_EQ (log.getLines(), juce::StringArray ("POTA re-spot of K1ABC at US-1234 on 14074 FT8: " + c.logged));
    }

    // No service at all.
    PotaRespotter respotter ("http://127.0.0.1:" + juce::String (LoopbackHttpServer::findClosedPort()));
    const auto posting = postAndWait (respotter, k1abc(), now);
    ASSERT_TRUE (posting.outcome.has_value());
    EXPECT_FALSE (posting.outcome->accepted);
    EXPECT_EQ (posting.outcome->text, "No answer from the POTA service: the spot of K1ABC may not have been posted");
}

TEST (PotaRespotter, oneActivatorIsPostedAtMostOnceAMinuteAndNeverWithoutTheOperatorsCallsign)
{
    LoopbackHttpServer service;
    service.setAnswer ("/spot", "[]");
    PotaRespotter respotter (service.getBaseUrl());

    auto noCallsign = k1abc();
    noCallsign.spotter = "";
    // Refusals are returned by post itself; the check below confirms that no request reached the
    // service.
    EXPECT_EQ (postAndWait (respotter, noCallsign, now).refusal, "Set your callsign in the settings to spot");

    auto noFrequency = k1abc();
    noFrequency.frequencyHz = 0;
    EXPECT_EQ (postAndWait (respotter, noFrequency, now).refusal, "No frequency to spot K1ABC on");
    EXPECT_TRUE (service.getRequests().empty());

    auto other = k1abc();
    other.activator = "Q2BBB";

    struct Step { const char* what; RespotRequest request; juce::int64 at; juce::String refusal; size_t requests; };
    // The minute is counted per activator from its last accepted post, and refused posts do not
    // move it. At 30 s the wait is 60 − 30 = 30 s, and at 59.5 s the remaining 0.5 s rounds up to
    // 1 s. At exactly 60 s the post goes out, and 1 ms later 59.999 s rounds up to 60 s.
    const Step steps[] = {
        { "the first",                   k1abc(), now,           "",                                                               1 },
        { "the same activator at 30 s",  k1abc(), now + 30'000,  "K1ABC was spotted from here less than a minute ago: wait 30 s", 1 },
        { "another activator meanwhile", other,   now + 31'000,  "",                                                               2 },
        { "the same at 59.5 s",          k1abc(), now + 59'500,  "K1ABC was spotted from here less than a minute ago: wait 1 s",  2 },
        { "the same after a minute",     k1abc(), now + 60'000,  "",                                                               3 },
        { "and again at once",           k1abc(), now + 60'001,  "K1ABC was spotted from here less than a minute ago: wait 60 s", 3 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        EXPECT_EQ (postAndWait (respotter, step.request, step.at).refusal, step.refusal);
        EXPECT_EQ (service.getRequests().size(), step.requests);
    }
}

TEST (PotaRespotter, aSecondPostWhileOneIsOnItsWayIsRefusedAndTheWorkerStopsWithItsOwner)
{
    LoopbackHttpServer service;
    // The service holds the request open, so the first post is still in flight when the second one
    // is tried.
    service.setHanging ("/spot");
    auto called = false;

    {
        PotaRespotter respotter (service.getBaseUrl());
        ASSERT_EQ (respotter.post (k1abc(), now, [&called] (const PotaRespotter::Outcome&) { called = true; }), "");
        ASSERT_TRUE (testhelpers::waitUntil ([&] { return service.getHangingCount() == 1; }));

        auto other = k1abc();
        other.activator = "Q2BBB";
        EXPECT_TRUE (respotter.isPosting());
        // A different activator, 90 s later, is refused only because a post is already in flight.
        EXPECT_EQ (respotter.post (other, now + 90'000, {}), "A spot is being posted");
    }

    // Destroyed while waiting: the request was cancelled and nobody is told anything afterwards.
    ASSERT_TRUE (testhelpers::runPostedWork());
    EXPECT_FALSE (called);
    EXPECT_EQ (service.getRequests().size(), 1u);
}

TEST (PotaRespotter, theRequestComesFromThePotaSpotAndTheFrequencyIsInKilohertz)
{
    juce::ValueTree spot (SpotIds::spot);
    spot.setProperty (SpotIds::program, SpotProgram::pota, nullptr);
    spot.setProperty (SpotIds::activator, "K1ABC", nullptr);
    spot.setProperty (SpotIds::locationCode, "US-1234", nullptr);
    spot.setProperty (SpotIds::frequency, (juce::int64) 7'074'500, nullptr);
    spot.setProperty (SpotIds::mode, "FT8", nullptr);

    // The spotter is trimmed and made upper case, and the report is appended after "tnx ". With an
    // empty report the comment is just "tnx".
    const auto request = RespotRequest::fromSpot (spot, " q9op ", "-07");
    EXPECT_EQ (request.activator, "K1ABC");
    EXPECT_EQ (request.spotter, "Q9OP");
    EXPECT_EQ (request.reference, "US-1234");
    EXPECT_EQ (request.frequencyHz, 7'074'500);
    EXPECT_EQ (request.mode, "FT8");
    EXPECT_EQ (request.comments, "tnx -07");
    EXPECT_EQ (RespotRequest::fromSpot (spot, "Q9OP", "").comments, "tnx");

    // Hz divided by 1000, with trailing zeros and any bare decimal point dropped: 3,573,050 →
    // "3573.05", 14,074,000 → "14074", 0 → "0".
    const std::pair<juce::int64, const char*> frequencies[] = {
        { 14'074'000, "14074" }, { 7'074'500, "7074.5" }, { 14'062'123, "14062.123" }, { 3'573'050, "3573.05" },
        { 50'313'000, "50313" }, { 0, "0" },
    };

    for (const auto& [hz, khz] : frequencies)
        EXPECT_EQ (frequencyKhzText (hz), khz) << hz;
}
