/*
 * Tests that the SOTA and POTA sources, and the shared field readers, turn single service spot
 * objects into spot records without fetching anything. Each test builds JSON either by hand
 * through parseJson or through the spottest::SotaSpot and PotaSpot builders. It hands the
 * resulting DynamicObject to a parser and checks the fields of the returned ValueTree.
 * Table-driven cases stream their input into each failure message so that a failing row can be
 * told apart from the others.
 */
#include "spots/PotaSpots.h"
#include "spots/SotaSpots.h"
#include "spots/SpotFields.h"
#include "spots/SpotTestSupport.h"
#include "support/LoopbackHttpServer.h"

// Parsing of single spot objects: no fetch runs here (the message loop is never driven while a
// source exists), and the sources point at a closed port on 127.0.0.1 all the same.

namespace
{
    // A closed port is looked up afresh on each call; the URL is only handed to source
    // constructors here.
    juce::String closedServiceUrl()
    {
        return "http://127.0.0.1:" + juce::String (LoopbackHttpServer::findClosedPort());
    }

    // juce::JSON::parse gives a void var when the text is not valid JSON, which is why callers
    // check getDynamicObject against nullptr before dereferencing it.
    juce::var parseJson (const juce::String& text)
    {
        return juce::JSON::parse (text);
    }

    constexpr juce::int64 june1st123456 = 1685622896000;   // 2023-06-01 12:34:56 UTC
}

//==============================================================================
TEST (SpotTimeStamps, SotaAndPotaTexts)
{
    // The table keeps one expected column for each source so that their results could differ per
    // row; in every row shown they agree.
    SotaSpots sota (spottest::makeSettings(), closedServiceUrl());
    PotaSpots pota (spottest::makeSettings(), closedServiceUrl());

    struct Case { const char* text; juce::int64 sotaMs; juce::int64 potaMs; };
    // The rows show that a trailing Z in either case, fractional seconds and surrounding spaces
    // are accepted, and that fractions are dropped (".789" still ends on the whole second). They
    // also show that months out of range roll into the neighbouring year and that times before
    // 1970 come out negative.
    const Case cases[] = {
        { "2023-06-01T12:34:56",        june1st123456, june1st123456 },
        { "2023-06-01T12:34:56Z",       june1st123456, june1st123456 },
        { "2023-06-01T12:34:56.789Z",   june1st123456, june1st123456 },
        { "  2023-06-01T12:34:56z ",    june1st123456, june1st123456 },
        { "1970-01-01T00:00:00",        0,             0 },
        { "2024-02-29T23:59:59",        1709251199000, 1709251199000 },   // leap day
        { "2023-13-01T00:00:00",        1704067200000, 1704067200000 },   // month 13 is January next year
        { "2023-00-01T00:00:00",        1669852800000, 1669852800000 },   // month 0 is December before
        { "1969-12-31T23:59:59",        -1000,         -1000 },
        { "2023-06-01",                 1685577600000, 1685577600000 },   // missing fields count as 0
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (sota.parseTimeStamp (c.text), c.sotaMs) << c.text;
        EXPECT_EQ (pota.parseTimeStamp (c.text), c.potaMs) << c.text;
    }

    // Nonsense never overflows: huge fields are clamped, garbage reads as 0.
    EXPECT_LT (sota.parseTimeStamp ("garbage"), 0);
    // EXPECT_NO_FATAL_FAILURE checks only that parsing returns without a fatal test failure; the
    // values produced from these runs of huge digits are not compared.
    EXPECT_NO_FATAL_FAILURE (sota.parseTimeStamp ("99999999999999999999999-99999999999999-999999999999T9999999999999"));
    EXPECT_NO_FATAL_FAILURE (pota.parseTimeStamp ("-99999999999999999999999--99999999999999"));
}

TEST (SpotFields, WholeNumbersNeverOverflow)
{
    // Whole numbers are cut towards zero rather than rounded, from text as well as from doubles:
    // 14074.9 gives 14074, not 14075.
    EXPECT_EQ (SpotFields::readWholeNumber ("14074.5"), 14074);
    EXPECT_EQ (SpotFields::readWholeNumber (14074.9), 14074);
    EXPECT_EQ (SpotFields::readWholeNumber (juce::var()), 0);
    // Values beyond the 64-bit range (1.0e300 is far past about 9.22e18) and NaN give 0 instead of
    // an undefined conversion.
    EXPECT_EQ (SpotFields::readWholeNumber ("99999999999999999999999"), 0);
    EXPECT_EQ (SpotFields::readWholeNumber (1.0e300), 0);
    EXPECT_EQ (SpotFields::readWholeNumber (std::numeric_limits<double>::quiet_NaN()), 0);
    // 9300000000000000 times 1000 is 9.3e18, just above the int64 maximum of about 9.22e18, so the
    // product reports 0; a negative product that fits is returned as it is.
    EXPECT_EQ (SpotFields::multiplyOrZero (9300000000000000LL, 1000), 0);
    EXPECT_EQ (SpotFields::multiplyOrZero (-14074, 1000), -14074000);
}

//==============================================================================
TEST (SotaSpotParsing, FrequencyInSinglePrecision)
{
    // SOTA frequencies arrive in MHz, as text or as a number, and are converted to whole hertz.
    struct Case { juce::var mhz; juce::int64 hz; };
    // Near 432 MHz a float's steps are 2^-15 MHz, about 30.5 Hz apart, so 432.174 lands on the
    // nearest representable value and reads back 16 Hz high, while 14.062 and 7.032 come out
    // exact.
    const Case cases[] = {
        { "14.062",   14062000 },
        { "432.174",  432174016 },      // single precision keeps 24 bits
        { 7.032,      7032000 },
        { "",         0 },
        { "1e30",     0 },              // does not fit: no undefined conversion
    };

    for (const auto& c : cases)
        EXPECT_EQ (SotaSpots::frequencyHzFromMHz (c.mhz), c.hz) << c.mhz.toString();
}

TEST (SotaSpotParsing, ModeNormalisation)
{
    // Each row becomes a JSON object whose three fields are all strings; normaliseMode sees only
    // mode, comments and frequency.
    struct Case { const char* mode; const char* comments; const char* frequency; const char* expected; };
    // Only FT8, JS8 and SSTV pass through, upper-cased. DATA in any case is named from a mode
    // written in upper case in the comments, then from a known dial frequency. Failing both, it
    // becomes "DATA on" plus the frequency text, or bare "DATA" when the frequency is empty or
    // zero.
    const Case cases[] = {
        { "FT8",   "",                "14.074",   "FT8" },
        { "JS8",   "",                "14.078",   "JS8" },
        { "SSTV",  "",                "14.230",   "SSTV" },
        { "CW",    "FT8",             "14.062",   "" },           // other modes are stored empty
        { "SSB",   "",                "14.285",   "" },
        { "ft8",   "",                "14.074",   "FT8" },        // the service writes modes in any case
        { "cw",    "",                "7.032",    "" },
        { "Data",  "FT8",             "7.074",    "FT8" },
        { "data",  "",                "14.11",    "DATA on 14.11" },
        { "DATA",  "",                "",         "DATA" },       // no frequency: nothing to name it by
        { "DATA",  "",                "0",        "DATA" },
        { "DATA",  "FT8 on 40m",      "7.074",    "FT8" },
        { "DATA",  "FT4 and FT8",     "7.074",    "FT8" },        // FT8 is tried first
        { "DATA",  "RTTY",            "14.080",   "RTTY" },
        { "DATA",  "",                "14.0765",  "FT8" },        // named from a known dial frequency
        { "DATA",  "",                "7.0475",   "FT4" },
        { "DATA",  "ft8 lower case",  "14.11",    "DATA on 14.11" },
        { "DATA",  "",                "2400.1",   "DATA on 2400.1" },   // above 2.1 GHz: no overflow
    };

    // The JSON is built by concatenation, so the texts in the table must not contain quotes or
    // backslashes.
    for (const auto& c : cases)
    {
        auto json = parseJson (juce::String ("{\"mode\":\"") + c.mode + "\",\"comments\":\"" + c.comments
                                + "\",\"frequency\":\"" + c.frequency + "\"}");
        ASSERT_NE (json.getDynamicObject(), nullptr);
        EXPECT_EQ (SotaSpots::normaliseMode (*json.getDynamicObject()), juce::String (c.expected))
            << c.mode << " / " << c.comments << " / " << c.frequency;
    }
}

TEST (SotaSpotParsing, RecordFieldsAndQRT)
{
    SotaSpots sota (spottest::makeSettings(), closedServiceUrl());

    // QRT counts only as upper-case text, either as the type or within the comments; "qrt" in
    // either place leaves the spot active.
    struct Case { const char* type; const char* comments; bool isQRT; };
    const Case cases[] = {
        { "QRT",    "",              true },
        { "NORMAL", "going QRT now", true },
        { "NORMAL", "going qrt now", false },
        { "qrt",    "",              false },
        { "NORMAL", "",              false },
    };

    for (const auto& c : cases)
    {
        spottest::SotaSpot s;
        s.type = c.type;
        s.comments = c.comments;
        s.summitCode = {};   // no summit: nothing is looked up
        s.time = june1st123456;

        // parseSpot maps the builder's fields: activatorCallsign becomes the activator, callsign
        // the spotter, summitName the location name and points the extra text.
        const auto spot = sota.parseSpot (*s.toVar().getDynamicObject());
        EXPECT_EQ ((bool) spot[SpotIds::isQRT], c.isQRT) << c.type << " / " << c.comments;
    }

    spottest::SotaSpot s;
    // 8000000001 is beyond the 32-bit range, so the isInt64 check shows that the id is not
    // narrowed on the way in.
    s.id = 8000000001;
    s.time = june1st123456;
    s.summitCode = {};
    const auto spot = sota.parseSpot (*s.toVar().getDynamicObject());

    EXPECT_EQ (spot.getType(), SpotIds::spot);
    EXPECT_TRUE (spot[SpotIds::spotId].isInt64());
    EXPECT_EQ ((juce::int64) spot[SpotIds::spotId], 8000000001);
    EXPECT_EQ ((int) spot[SpotIds::program], 0);
    EXPECT_EQ ((juce::int64) spot[SpotIds::time], june1st123456);
    EXPECT_EQ (spot[SpotIds::activator].toString(), "Q1AAA/P");
    EXPECT_EQ (spot[SpotIds::spotter].toString(), "Q9ZZZ");
    EXPECT_EQ ((juce::int64) spot[SpotIds::frequency], 14074000);
    EXPECT_EQ (spot[SpotIds::locationName].toString(), "Test Hill");
    EXPECT_EQ (spot[SpotIds::locationExtra].toString(), "4");      // points as text
    // With an empty summitCode nothing is looked up, so the spot carries no position or grid at
    // all rather than zero values.
    EXPECT_FALSE (spot.hasProperty (SpotIds::latitude));
    EXPECT_FALSE (spot.hasProperty (SpotIds::longitude));
    EXPECT_FALSE (spot.hasProperty (SpotIds::gridSquare));
}

//==============================================================================
TEST (PotaSpotParsing, KeptModesFrequencyPositionAndQRT)
{
    PotaSpots pota (spottest::makeSettings(), closedServiceUrl());

    struct ModeCase { const char* mode; bool kept; };
    // A mode is kept only if it matches FT8, FT4, PSK31 or DATA, ignoring case. The text is not
    // trimmed, so "FT8 " is dropped like CW, SSB and an empty mode; dropped spots come back as an
    // invalid ValueTree.
    const ModeCase modes[] = {
        { "FT8", true }, { "FT4", true }, { "PSK31", true }, { "DATA", true },
        { "CW", false }, { "SSB", false }, { "FT8 ", false }, { "", false },
        { "ft8", true }, { "Psk31", true }, { "data", true },   // any case, stored in upper case
    };

    for (const auto& c : modes)
    {
        spottest::PotaSpot s;
        s.mode = c.mode;
        const auto spot = pota.parseSpot (*s.toVar().getDynamicObject());
        EXPECT_EQ (spot.isValid(), c.kept) << "'" << c.mode << "'";

        if (c.kept)
        {
            EXPECT_EQ (spot[SpotIds::mode].toString(), juce::String (c.mode).toUpperCase());
        }
    }

    struct FrequencyCase { const char* kHz; juce::int64 hz; };
    // POTA frequencies are in kHz: "14074" times 1000 gives 14074000 Hz. The fraction of "14074.5"
    // is cut before multiplying, and a value beyond the 64-bit range gives 0 rather than
    // overflowing.
    const FrequencyCase frequencies[] = {
        { "14074", 14074000 }, { "14074.5", 14074000 }, { "", 0 }, { "99999999999999999999", 0 },
    };

    for (const auto& c : frequencies)
    {
        spottest::PotaSpot s;
        s.frequency = c.kHz;
        EXPECT_EQ ((juce::int64) pota.parseSpot (*s.toVar().getDynamicObject())[SpotIds::frequency], c.hz) << c.kHz;
    }

    spottest::PotaSpot s;
    s.time = june1st123456;
    s.comments = "QRT thanks all";
    auto spot = pota.parseSpot (*s.toVar().getDynamicObject());
    EXPECT_EQ ((int) spot[SpotIds::program], 1);
    EXPECT_EQ ((juce::int64) spot[SpotIds::time], june1st123456);
    // The builder's latitude 47.1234567 comes back as 47.12345504760742, the nearest
    // single-precision value, so positions pass through a float; -122.5 is exact in a float and
    // unchanged.
    EXPECT_EQ ((double) spot[SpotIds::latitude], 47.12345504760742);
    EXPECT_EQ ((double) spot[SpotIds::longitude], -122.5);
    // The grid square comes from the six-character grid6 field, not grid4; reference, name and
    // locationDesc fill the location code, the name and the extra text.
    EXPECT_EQ (spot[SpotIds::gridSquare].toString(), "CN87ta");
    EXPECT_EQ (spot[SpotIds::locationCode].toString(), "Q-0001");
    EXPECT_EQ (spot[SpotIds::locationName].toString(), "Test Park");
    EXPECT_EQ (spot[SpotIds::locationExtra].toString(), "Q-TS");
    EXPECT_TRUE ((bool) spot[SpotIds::isQRT]);

    // As for SOTA, only upper-case QRT in the comments ends the activation.
    s.comments = "qrt soon";
    EXPECT_FALSE ((bool) pota.parseSpot (*s.toVar().getDynamicObject())[SpotIds::isQRT]);

    // Missing position fields give no position (never latitude 0, longitude 0), and a spot
    // without an activator is none.
    auto bare = parseJson ("{\"mode\":\"FT8\",\"spotId\":5,\"activator\":\"q1aaa\",\"latitude\":null}");
    // The activator "q1aaa" comes back upper-cased; a null latitude and an absent longitude both
    // count as missing.
    spot = pota.parseSpot (*bare.getDynamicObject());
    ASSERT_TRUE (spot.isValid());
    EXPECT_EQ (spot[SpotIds::activator].toString(), "Q1AAA");
    EXPECT_FALSE (spot.hasProperty (SpotIds::latitude));
    EXPECT_FALSE (spot.hasProperty (SpotIds::longitude));
    EXPECT_FALSE (spot.hasProperty (SpotIds::gridSquare));
    // Without an activator field the parser returns an invalid tree, even though the mode and id
    // are fine.
    EXPECT_FALSE (pota.parseSpot (*parseJson ("{\"mode\":\"FT8\",\"spotId\":6}").getDynamicObject()).isValid());
}
