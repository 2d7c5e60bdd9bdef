/*
 * Feeds the SOTA and POTA sources answers shaped like the real services' and checks what lands in
 * each store and what the SpotTexts helpers make of it. loadAnswer reads a JSON file from the test
 * data folder and turns its time placeholders into times relative to now, so the age limit keeps
 * the spots. expectStore then compares the stored spots in order, field by field. Further tests
 * cover the query methods, the User-Agent sent with every request, the poll-period back-off after
 * refusals and failures, and broken UTF-8 in an answer.
 */
#include "spots/SpotTexts.h"
#include "spots/PotaSpots.h"
#include "spots/SotaSpots.h"
#include "spots/SpotTestSupport.h"
#include "support/LoopbackHttpServer.h"

// The spot sources fed with answers in the shapes the real services send (tests/data/spots):
// modes and callsigns in lower case, spots without a position or a frequency, frequencies as
// numbers and as texts, times with microseconds, the older SOTA format and a placeholder entry.

namespace
{
    // Paths on the test server for SOTA's change marker, SOTA's spot list and POTA's activator
    // list.
    const juce::String sotaEpochPath = "/api/spots/epoch";
    const juce::String sotaListPath  = "/api/spots/10/all/data";
    const juce::String potaListPath  = "/spot/activator";

    /** An answer file with its times made current: "${AGO:n}" becomes the UTC time n minutes ago
        as "YYYY-MM-DDTHH:MM:SS", "${AGO_US:n}" the same with microseconds and a "Z". */
    juce::String loadAnswer (const char* fileName)
    {
        // Reads the named file from the spots subfolder of the data folder. A missing file gives
        // an empty string.
        auto text = juce::File (SKARVEL_TEST_DATA_DIR).getChildFile ("spots").getChildFile (fileName)
                                                       .loadFileAsString();

        // Only placeholders from 0 to 60 minutes are replaced, and larger counts stay as literal
        // text. For example, at 12:10:00 UTC "${AGO:3}" becomes 12:07:00 in the date-time form,
        // and "${AGO_US:3}" gets ".123456Z" after it.
        for (int minutes = 0; minutes <= 60; ++minutes)
        {
            const auto time = spottest::utcText (spottest::minutesAgo (minutes));
            text = text.replace ("${AGO:" + juce::String (minutes) + "}", time)
                       .replace ("${AGO_US:" + juce::String (minutes) + "}", time + ".123456Z");
        }

        return text;
    }

    juce::ValueTree spotOf (const juce::ValueTree& store, const juce::String& activator)
    {
        // Returns the first child whose activator equals the text, or an invalid tree when none
        // does.
        return store.getChildWithProperty (SpotIds::activator, activator);
    }

    /** What one stored spot must hold. A frequency of 0 means the spot has none. */
    struct StoredSpot
    {
        const char* activator;
        const char* mode;
        // In Hz. A value of 0 makes expectStore demand that the frequency property is absent, not
        // that it holds zero.
        juce::int64 frequencyHz;
        const char* locationCode;
        // Requires latitude and longitude to be both present or both absent.
        bool hasPosition;
        bool isQRT;
        const char* summary;         ///< spotSummaryText
        const char* frequencyText;   ///< spotFrequencyText
    };

    // Checks the activators in store order first, so extra, missing or reordered spots fail before
    // any field is compared.
    void expectStore (const juce::ValueTree& store, const std::vector<StoredSpot>& expected)
    {
        juce::StringArray expectedActivators;

        for (const auto& e : expected)
            expectedActivators.add (e.activator);

        EXPECT_EQ (spottest::activatorsOf (store), expectedActivators);

        for (const auto& e : expected)
        {
            SCOPED_TRACE (e.activator);
            const auto spot = spotOf (store, e.activator);
            // An ASSERT returns from expectStore, so a missing spot ends the whole comparison
            // here.
            ASSERT_TRUE (spot.isValid());

            EXPECT_EQ (spot[SpotIds::mode].toString(), e.mode);
            EXPECT_EQ (spot.hasProperty (SpotIds::frequency), e.frequencyHz != 0);
            // spotFrequencyHz must give 0 when the property is absent, matching the 0 convention
            // of frequencyHz.
            EXPECT_EQ (spotFrequencyHz (spot), e.frequencyHz);
            EXPECT_EQ (spot[SpotIds::locationCode].toString(), e.locationCode);
            EXPECT_EQ (spot.hasProperty (SpotIds::latitude), e.hasPosition);
            EXPECT_EQ (spot.hasProperty (SpotIds::longitude), e.hasPosition);
            // A missing isQRT reads as void, which converts to false.
            EXPECT_EQ (static_cast<bool> (spot[SpotIds::isQRT]), e.isQRT);
            EXPECT_EQ (spotSummaryText (spot), e.summary);
            EXPECT_EQ (spotFrequencyText (spot), e.frequencyText);
        }
    }
}

//==============================================================================
TEST (ServiceAnswers, SotaCurrentFormat)
{
    LoopbackHttpServer server;
    // A marker must be served before the list is asked for.
    server.setAnswer (sotaEpochPath, "e1");
    server.setAnswer (sotaListPath, loadAnswer ("sota-current.json"));

    SotaSpots source (spottest::makeSettings (30), server.getBaseUrl());
    ASSERT_TRUE (spottest::fetchNow (source));

    // The placeholder entry is no spot. No summit is known (the server has none), so no position.
    expectStore (source.getSpots(), {
        { "Q1AAA/P", "",              7032000,  "I/PM-272",  false, false, "40m",               "7.032 MHz (40m)" },
        { "HB9QQQ",  "FT8",           14074000, "HB/BE-001", false, false, "20m FT8",           "14.074 MHz (20m)" },
        { "Q2BBB",   "DATA on 7.115", 7115000,  "W7/WE-100", false, false, "40m DATA on 7.115", "7.115 MHz (40m)" },
        { "Q3CCC",   "",              0,        "G/LD-001",  false, false, "",                  "" },
        { "Q4DDD",   "",              14285000, "G/LD-002",  false, true,  "20m",               "14.285 MHz (20m)" },
        { "Q5EEE",   "FT4",           10140000, "G/LD-003",  false, false, "30m FT4",           "10.140 MHz (30m)" },
    });

    // Microsecond times with a "Z" read as the whole second.
    const auto q1 = spotOf (source.getSpots(), "Q1AAA/P");
    // The expected age is three minutes, with five seconds of slack.
    EXPECT_NEAR ((double) spotAge (q1, juce::Time::currentTimeMillis()), 3 * 60000.0, 5000.0);
    // Times are in milliseconds. A zero remainder modulo 1000 shows that the fraction of the
    // second was dropped rather than kept as 123 ms.
    EXPECT_EQ ((juce::int64) q1[SpotIds::time] % 1000, 0);
    EXPECT_EQ (spotExtraText (q1), "6 points");
    // Q3CCC has neither frequency nor mode but still gets an age text.
    EXPECT_EQ (spotAgeText (spotOf (source.getSpots(), "Q3CCC"), juce::Time::currentTimeMillis()), "6 min ago");
}

TEST (ServiceAnswers, SotaOlderFormat)
{
    LoopbackHttpServer server;
    server.setAnswer (sotaEpochPath, "e7");
    server.setAnswer (sotaListPath, loadAnswer ("sota-older.json"));

    SotaSpots source (spottest::makeSettings (30), server.getBaseUrl());
    ASSERT_TRUE (spottest::fetchNow (source));

    // The summit named within its association becomes the whole reference; no points, no " points".
    expectStore (source.getSpots(), {
        { "Q6FFF/P", "",    14062000, "I/PM-272", false, false, "20m",  "14.062 MHz (20m)" },
        { "Q7GGG",   "FT8", 0,        "I/PM-273", false, false, "FT8",  "" },
    });

    EXPECT_EQ (spotExtraText (spotOf (source.getSpots(), "Q6FFF/P")), "");
    // waitUntil does not run the message loop, so the summit request for the whole reference goes
    // out without it.
    EXPECT_TRUE (testhelpers::waitUntil ([&] { return server.getRequestCount ("/api/summits/I/PM-272") == 1; }));
}

TEST (ServiceAnswers, SotaSummitWithoutPositionLeavesTheSpotWithoutOne)
{
    LoopbackHttpServer server;
    server.setAnswer (sotaEpochPath, "e1");
    server.setAnswer (sotaListPath, spottest::listJson<spottest::SotaSpot> ({ { 1, "Q1AAA/P" } }));
    // A summit record whose latitude is null and whose locator is empty, so no position can be
    // taken from it.
    server.setAnswer ("/api/summits/Q1/AB-001", R"({"summitCode":"Q1/AB-001","name":"Test Hill","latitude":null,"locator":""})");

    // Records each code that SotaSummits announces to its action listeners.
    struct Announcements final : public juce::ActionListener
    {
        void actionListenerCallback (const juce::String& code) override   { codes.add (code); }
        juce::StringArray codes;
    } announcements;

    SotaSpots source (spottest::makeSettings (30), server.getBaseUrl());
    // Registered before the fetch so the announcement of Q1/AB-001 cannot be missed.
    source.getSummits().addActionListener (&announcements);
    ASSERT_TRUE (spottest::fetchNow (source));
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return announcements.codes.contains ("Q1/AB-001"); }));
    // Posted work is drained after the announcement, so any update it triggers on the spots has
    // run before they are checked.
    ASSERT_TRUE (testhelpers::runPostedWork());
    source.getSummits().removeActionListener (&announcements);

    const auto spot = spotOf (source.getSpots(), "Q1AAA/P");
    EXPECT_FALSE (spot.hasProperty (SpotIds::latitude));
    EXPECT_FALSE (spot.hasProperty (SpotIds::longitude));
    EXPECT_FALSE (spot.hasProperty (SpotIds::gridSquare));
}

TEST (ServiceAnswers, PotaActivatorList)
{
    LoopbackHttpServer server;
    server.setAnswer (potaListPath, loadAnswer ("pota-activator.json"));

    PotaSpots source (spottest::makeSettings (30), server.getBaseUrl());
    ASSERT_TRUE (spottest::fetchNow (source));

    // "vb7f" and "VB7F" are one activator: the newer spot replaced the older. The spot with an
    // empty mode is dropped; spots without a frequency are kept without one.
    expectStore (source.getSpots(), {
        { "VB7F",  "FT8",  14249000, "CA-0001", true,  false, "20m FT8", "14.249 MHz (20m)" },
        { "Q8HHH", "FT4",  7074000,  "K-0001",  false, false, "40m FT4", "7.074 MHz (40m)" },
        { "Q0JJJ", "FT8",  0,        "K-0003",  true,  false, "FT8",     "" },
        { "Q1KKK", "DATA", 0,        "K-0004",  true,  true,  "DATA",    "" },
    });

    const auto vb7f = spotOf (source.getSpots(), "VB7F");
    // 30002 is the id kept after the two VB7F entries were merged into one spot.
    EXPECT_EQ ((juce::int64) vb7f[SpotIds::spotId], 30002);
    // The park name must come through with its non-ASCII UTF-8 characters intact.
    EXPECT_EQ (vb7f[SpotIds::locationName].toString(),
               juce::String (juce::CharPointer_UTF8 ("Parc de la Rivi\xc3\xa8re-des-Mille-\xc3\x8eles")));
    // comments and gridSquare are copied from the answer. Q8HHH, stored without a position, has no
    // grid square either.
    EXPECT_EQ (vb7f[SpotIds::comments].toString(), "tnx");
    EXPECT_EQ (vb7f[SpotIds::gridSquare].toString(), "FN35ep");
    EXPECT_FALSE (spotOf (source.getSpots(), "Q8HHH").hasProperty (SpotIds::gridSquare));
}

TEST (ServiceAnswers, QueriesNeverTakeAMissingFrequencyForZero)
{
    LoopbackHttpServer server;
    server.setAnswer (sotaEpochPath, "e1");
    server.setAnswer (sotaListPath, loadAnswer ("sota-current.json"));
    server.setAnswer (potaListPath, loadAnswer ("pota-activator.json"));

    SotaSpots sota (spottest::makeSettings (30), server.getBaseUrl());
    // Both sources use the same server, each reading only its own paths.
    PotaSpots pota (spottest::makeSettings (30), server.getBaseUrl());
    ASSERT_TRUE (spottest::fetchNow (sota));
    ASSERT_TRUE (spottest::fetchNow (pota));

    struct OnCase { juce::int64 hz; const char* mode; juce::StringArray sota, pota; };
    // An hz of 0 matches any frequency and an empty mode matches any mode. Spots without a
    // frequency still never match (Q3CCC, Q0JJJ), and neither do QRT spots (Q4DDD, Q1KKK). The
    // "ft8" row shows that modes match regardless of case.
    const OnCase onCases[] = {
        // Any frequency still means "on some frequency": spots without one are on none.
        { 0,        "",    { "Q1AAA/P", "HB9QQQ", "Q2BBB", "Q5EEE" }, { "VB7F", "Q8HHH" } },
        { 14074000, "FT8", { "HB9QQQ" },                              {} },
        { 14074000, "ft8", { "HB9QQQ" },                              {} },
        { 0,        "FT8", { "HB9QQQ" },                              { "VB7F" } },
        { 7074000,  "FT4", {},                                        { "Q8HHH" } },
    };

    for (const auto& c : onCases)
    {
        SCOPED_TRACE (juce::String (c.hz) + " " + c.mode);
        // The result is compared as a whole array, so the store order of activators counts too.
        EXPECT_EQ (sota.getActivatorsOn (c.hz, c.mode), c.sota);
        EXPECT_EQ (pota.getActivatorsOn (c.hz, c.mode), c.pota);
    }

    // The activator was spotted all the same, whatever the case the service used.
    for (auto* call : { "Q1AAA/P", "HB9QQQ", "Q3CCC" })
        EXPECT_TRUE (sota.isSpotted (call)) << call;

    // Q0JJJ has no frequency yet still counts as spotted.
    for (auto* call : { "VB7F", "Q0JJJ", "Q8HHH" })
        EXPECT_TRUE (pota.isSpotted (call)) << call;

    EXPECT_FALSE (pota.isSpotted ("vb7f"));   // decoded callsigns are upper case; the store is too
    EXPECT_FALSE (pota.isSpotted ("Q1KKK"));  // QRT

    // With true, QRT spots are left out, so Q4DDD's 20m spot counts only in sotaBandsWithQRT.
    // Spots without a frequency have no band and add to no count. For example, SOTA 40m holds
    // Q1AAA/P at 7.032 and Q2BBB at 7.115.
    const std::map<juce::String, int> sotaBands { { "20m", 1 }, { "30m", 1 }, { "40m", 2 } };
    const std::map<juce::String, int> sotaBandsWithQRT { { "20m", 2 }, { "30m", 1 }, { "40m", 2 } };
    const std::map<juce::String, int> potaBands { { "20m", 1 }, { "40m", 1 } };
    EXPECT_EQ (sota.countSpotsByBand (true), sotaBands);
    EXPECT_EQ (sota.countSpotsByBand (false), sotaBandsWithQRT);
    EXPECT_EQ (pota.countSpotsByBand (false), potaBands);
}

//==============================================================================
TEST (PoliteClient, EveryRequestNamesSkarvel)
{
    LoopbackHttpServer server;
    server.setAnswer (sotaEpochPath, "e1");
    server.setAnswer (sotaListPath, spottest::listJson<spottest::SotaSpot> ({ { 1, "Q1AAA/P" } }));
    server.setAnswer (potaListPath, "[]");

    SotaSpots sota (spottest::makeSettings (30), server.getBaseUrl());
    PotaSpots pota (spottest::makeSettings (30), server.getBaseUrl());
    ASSERT_TRUE (spottest::fetchNow (sota));
    ASSERT_TRUE (spottest::fetchNow (pota));
    // The summit lookup for Q1/AB-001 runs on its own thread, so the test waits for that request
    // before reading the headers.
    ASSERT_TRUE (testhelpers::waitUntil ([&] { return server.getRequestCount ("/api/summits/Q1/AB-001") == 1; }));

    // The agent is the application name, a slash and SKARVEL_APPLICATION_VERSION.
    EXPECT_EQ (SpotterBase::userAgent(), juce::String ("Skarvel/") + SKARVEL_APPLICATION_VERSION);

    const auto agents = server.getHeaderValues ("User-Agent");
    EXPECT_EQ (agents.size(), 4);   // marker, SOTA list, summit, POTA list

    for (const auto& agent : agents)
        EXPECT_EQ (agent, SpotterBase::userAgent());
}

TEST (PoliteClient, RefusalsAndFailuresBackOffUntilTheNextGoodAnswer)
{
    LoopbackHttpServer server;
    testhelpers::CapturingLogger log;
    // One source serves all steps, so the poll period carries over from each step into the next.
    PotaSpots source (spottest::makeSettings (30), server.getBaseUrl());

    LoopbackHttpServer::Answer dropped;
    dropped.drop = true;

    // periodMinutes is the poll period after the step, and logLine is the one back-off line
    // expected, or nullptr for none.
    struct Step { const char* what; LoopbackHttpServer::Answer answer; int periodMinutes; const char* logLine; };
    // Starting from 2 minutes, each refusal or failure doubles the period to 4, 8 and 16, then 30
    // instead of 32. 403 and 429 count like server errors, while a 404 counts as an answer and
    // resets the period to 2.
    const Step steps[] = {
        { "429", { "{\"error\":\"slow down\"}", {}, 429 },   4,  "POTA API answered HTTP 429 - next poll in 4 minutes" },
        { "503", { "<html>busy</html>", {}, 503 },           8,  "POTA API answered HTTP 503 - next poll in 8 minutes" },
        { "403", { "", {}, 403 },                            16, "POTA API answered HTTP 403 - next poll in 16 minutes" },
        { "drop", dropped,                                   30, "POTA API unreachable - next poll in 30 minutes" },
        { "drop again", dropped,                             30, nullptr },   // at the longest period: no change, no line
        { "404", { "Not here", {}, 404 },                    2,  "POTA API answering again - polling every 2 minutes" },
        { "200", { "[]", {}, 200 },                          2,  nullptr },
        { "500", { "oops", {}, 500 },                        4,  "POTA API answered HTTP 500 - next poll in 4 minutes" },
        { "200 after one failure", { "[]", {}, 200 },        2,  "POTA API answering again - polling every 2 minutes" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        server.setAnswer (potaListPath, step.answer);
        // Cleared at each step so that only this fetch's lines are compared.
        log.clear();

        ASSERT_TRUE (spottest::fetchNow (source));
        EXPECT_EQ (source.getPollPeriodMs(), step.periodMinutes * 60000);

        // Keeps only the back-off lines and ignores the failure lines logged alongside them.
        const auto backOffLines = [&]
        {
            juce::StringArray lines;

            for (const auto& line : log.getLines())
                if (line.contains ("next poll") || line.contains ("answering again"))
                    lines.add (line);

            return lines;
        }();

        EXPECT_EQ (backOffLines, step.logLine != nullptr ? juce::StringArray (step.logLine) : juce::StringArray());
    }
}

TEST (PoliteClient, SotaAsksForNoListWhileItsMarkerIsRefused)
{
    LoopbackHttpServer server;
    // The marker request itself is refused with 429.
    server.setAnswer (sotaEpochPath, "Too many requests", 429);
    server.setAnswer (sotaListPath, "[]");

    testhelpers::CapturingLogger log;
    SotaSpots source (spottest::makeSettings (30), server.getBaseUrl());

    ASSERT_TRUE (spottest::fetchNow (source));
    // A refused marker stops the fetch before the list and still doubles the period to 4 minutes.
    EXPECT_EQ (server.getRequestCount (sotaListPath), 0);
    EXPECT_EQ (source.getPollPeriodMs(), 4 * 60000);

    server.setAnswer (sotaEpochPath, "e2");
    ASSERT_TRUE (spottest::fetchNow (source));
    EXPECT_EQ (server.getRequestCount (sotaListPath), 1);
    // The new marker restores the base period and brings the list.
    EXPECT_EQ (source.getPollPeriodMs(), SpotterBase::pollPeriodMs);
    EXPECT_TRUE (log.getLines().contains ("SOTA API answering again - polling every 2 minutes"));
}

//==============================================================================
TEST (ServiceAnswers, MalformedUtf8InAnAnswerBecomesReplacementCharacters)
{
    // A park name whose bytes were cut mid-character by a broken proxy, and a stray byte.
    const char raw[] = "[{\"spotId\":1,\"activator\":\"Q1AAA\",\"frequency\":\"14074\",\"mode\":\"FT8\","
                       "\"reference\":\"K-0001\",\"spotTime\":\"${T}\",\"name\":\"Parc \xc3\",\"locationDesc\":\"A\xff" "B\"}]";

    auto text = std::string (raw);
    const auto time = spottest::utcText (spottest::minutesAgo (1)).toStdString();
    // The placeholder is replaced inside the std::string, so the broken bytes stay exactly as
    // written; 4 is the length of "${T}".
    text.replace (text.find ("${T}"), 4, time);

    LoopbackHttpServer server;
    LoopbackHttpServer::Answer answer;
    // rawBody carries the bytes as they are.
    answer.rawBody.append (text.data(), text.size());
    server.setAnswer (potaListPath, answer);

    PotaSpots source (spottest::makeSettings (30), server.getBaseUrl());
    ASSERT_TRUE (spottest::fetchNow (source));

    const auto spot = spotOf (source.getSpots(), "Q1AAA");
    ASSERT_TRUE (spot.isValid());
    // Each broken sequence becomes one U+FFFD. The name and locationDesc fields land in
    // locationName and locationExtra.
    EXPECT_EQ (spot[SpotIds::locationName].toString(), juce::String ("Parc ") + juce::String::charToString (0xfffd));
    EXPECT_EQ (spot[SpotIds::locationExtra].toString(), "A" + juce::String::charToString (0xfffd) + "B");
}
