/*
 * Tests HunterLog, which parses ADIF into contacts with a call, time, band, mode group and SOTA or
 * POTA references. For a spot or query it answers a Need: workedToday, newReference, newBand,
 * newMode or none. Fixture files from the test data directory cover the shapes real loggers write.
 * Inline records pin the hunter rules at UTC day edges, band edges and two-park spots. Further
 * tests cover mode grouping, the reason and badge texts, replacing one source's entries by path,
 * random bytes, and scanAdifRecords stopping after the last complete record.
 */
#include "support/TestHelpers.h"

#include "logs/AdifDocument.h"
#include "logs/HunterLog.h"
#include "spots/SpotRecord.h"

namespace
{
    /** 2024-06-13 00:00:00 UTC. */
    constexpr juce::int64 june13 = 1718236800000;
    constexpr juce::int64 second = 1000;
    constexpr juce::int64 hour = 3600 * second;

    // Loads a named fixture from the adif folder as one string.
    juce::String fixture (const char* name)
    {
        return juce::File (SKARVEL_TEST_DATA_DIR).getChildFile ("adif").getChildFile (name).loadFileAsString();
    }

    // Builds a spot tree with the SpotIds properties needFor reads. With hz of 0 or less no
    // frequency property is set at all, which is how the "no frequency" case is made.
    juce::ValueTree makeSpot (int program, const juce::String& activator, const juce::String& reference,
                              juce::int64 hz, const juce::String& mode)
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::program, program, nullptr);
        spot.setProperty (SpotIds::activator, activator, nullptr);
        spot.setProperty (SpotIds::locationCode, reference, nullptr);

        if (hz > 0)
            spot.setProperty (SpotIds::frequency, hz, nullptr);

        spot.setProperty (SpotIds::mode, mode, nullptr);
        return spot;
    }

    // EXPECT_STREQ on these names prints the Need by name on a failure; "?" catches any other
    // value.
    const char* needName (Need need)
    {
        switch (need)
        {
            case Need::workedToday:  return "workedToday";
            case Need::newReference: return "newReference";
            case Need::newBand:      return "newBand";
            case Need::newMode:      return "newMode";
            case Need::none:         return "none";
            default:                 return "?";
        }
    }

    // Kept as int because Case stores the program as int, which also lets the last case pass 2, a
    // program of neither kind.
    constexpr int sota = SpotProgram::sota;
    constexpr int pota = SpotProgram::pota;
}

//==============================================================================
TEST (HunterLog, readsTheShapesRealLoggersWrite)
{
    // Per fixture, the contacts addAdif returns, the records it skipped as malformed, and the
    // references it kept.
    struct Case { const char* file; int contacts; int malformed; int references; };

    const Case cases[] = {
        // WSJT-X's own log: header "ADIF Export<eoh>", lower-case <eor>, no references in it.
        { "wsjtx-2.6.1-log.adi", 4, 0, 0 },
        // Upper-case fields, a header of free text, APP_ fields, CR LF, a UTF-8 name.
        { "logbook-export.adi",  5, 0, 5 },
        // Two-park lists with locations, SIG/SIG_INFO "pota" in any case; WWFF's SIG_INFO is no park.
        { "pota-hunter.adi",     4, 0, 5 },
        // The operator's own summit and park in MY_* fields count for nothing; a summit-to-summit does.
        { "activator-log.adi",   3, 0, 1 },
        // No call, no date, a date that is none (twice), an empty call; a cut-off last record is no record.
        { "broken.adi",          3, 5, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        HunterLog log;
        EXPECT_EQ (log.addAdif (fixture (c.file)), c.contacts);
        EXPECT_EQ (log.getNumMalformed(), c.malformed);
        EXPECT_EQ (log.getNumReferences(), c.references);
    }
}

TEST (HunterLog, theReferencesOfEachShapeCountAsLoggersMeanThem)
{
    HunterLog log;
    for (auto* file : { "logbook-export.adi", "pota-hunter.adi", "activator-log.adi", "broken.adi" })
        log.addAdif (fixture (file));

    // Noon on 2024-06-13 UTC, the "today" of every case below.
    const auto now = june13 + 12 * hour;

    struct Case { const char* description; int program; const char* activator; const char* reference; juce::int64 hz; const char* mode; Need expected; };

    // none means the reference was worked before on that band and in that mode group, but not
    // today. newReference means it was never worked. Each answer therefore rests on what the
    // fixtures hold for that reference.
    const Case cases[] = {
        { "a summit of the export, lower case and blanks in the log",   sota, "Q9XXX", "OE/TI-200",  7'165'000, "SSB", Need::none },
        { "MFSK with SUBMODE FT4 is DATA",                             sota, "Q9XXX", "G/LD-001",  10'140'000, "FT4", Need::none },
        { "a band read from FREQ when BAND is missing",                 pota, "Q9XXX", "US-4321",  14'285'000, "FT8", Need::newMode },
        { "both parks of a two-park list",                              pota, "Q9XXX", "US-5678",  14'074'000, "FT8", Need::none },
        { "a park of SIG_INFO with SIG \"pota\"",                       pota, "Q9XXX", "CA-0002",   7'030'000, "CW",  Need::none },
        { "SIG_INFO of another SIG is no park",                         pota, "Q9XXX", "KFF-0001", 18'100'000, "FT8", Need::newReference },
        { "MY_SOTA_REF is the operator's own summit",                   sota, "Q9XXX", "HB/BE-101", 14'062'000, "CW", Need::newReference },
        { "MY_POTA_REF and MY_SIG_INFO are the operator's own park",    pota, "Q9XXX", "HB-0100",  14'062'000, "CW",  Need::newReference },
        { "a summit-to-summit contact counts",                          sota, "Q9XXX", "HB/VS-001", 14'062'000, "CW", Need::workedToday },
        { "a record without a call gives nothing",                      sota, "Q9XXX", "QQ/ZZ-002", 14'062'000, "CW", Need::newReference },
        { "a value declared too long ends with its record",             sota, "Q9XXX", "QQ/ZZ-006", 14'062'000, "CW", Need::workedToday },
        { "junk before a record's fields",                              sota, "Q9XXX", "QQ/ZZ-008", 14'062'000, "CW", Need::workedToday },
        { "a cut-off record gives nothing",                             sota, "Q9XXX", "QQ/ZZ-009", 14'062'000, "CW", Need::newReference },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        // The spot's activator Q9XXX matters only for POTA, and it appears in none of the
        // fixtures, so POTA parks are never workedToday here.
        EXPECT_STREQ (needName (log.needFor (makeSpot (c.program, c.activator, c.reference, c.hz, c.mode), now)),
                      needName (c.expected));
    }
}

TEST (HunterLog, needsFollowTheHuntersRules)
{
    HunterLog log;

    // SOTA: I/PM-272 on 20 m CW last month; HB/BE-101 on 2024-06-12 at 23:59:59 on 40 m FT8 and today at
    // 00:00:00 on 20 m CW by another activator. POTA: K1ABC at US-1234 and US-5678 today on 20 m FT8; US-5678
    // on 40 m SSB last year.
    log.addAdif ("<call:7>Q1AAA/P <qso_date:8>20240501 <time_on:6>120000 <band:3>20m <mode:2>CW <sota_ref:8>I/PM-272 <eor>"
                 "<call:5>Q2BBB <qso_date:8>20240612 <time_on:6>235959 <band:3>40m <mode:3>FT8 <sota_ref:9>HB/BE-101 <eor>"
                 "<call:5>Q2CCC <qso_date:8>20240613 <time_on:6>000000 <band:3>20m <mode:2>CW <sota_ref:9>HB/BE-102 <eor>"
                 "<call:5>K1ABC <qso_date:8>20240613 <time_on:6>140000 <band:3>20m <mode:3>FT8 <pota_ref:7>US-1234 <eor>"
                 "<call:5>K1ABC <qso_date:8>20240613 <time_on:6>140100 <band:3>20m <mode:3>FT8 <pota_ref:7>US-5678 <eor>"
                 "<call:5>K5XYZ <qso_date:8>20230613 <time_on:6>140000 <band:3>40m <mode:3>SSB <pota_ref:7>US-5678 <eor>");

    // One second before June 13 is still June 12, the day HB/BE-101 was worked at 23:59:59.
    const auto lastSecondOfJune12 = june13 - second;
    const auto midday = june13 + 12 * hour;
    const auto lastSecondOfJune13 = june13 + 24 * hour - second;

    struct Case { const char* description; int program; const char* activator; const char* reference; juce::int64 hz; const char* mode; juce::int64 now; Need expected; };

    // The order of checks is: worked today; otherwise never worked gives newReference; otherwise a
    // band not worked gives newBand, ahead of a mode group not worked, which gives newMode;
    // otherwise none. SOTA's "today" needs only the summit, while POTA's needs the same activator,
    // park, band and mode group.
    const Case cases[] = {
        // SOTA: a summit counts once per UTC day, whoever activates it.
        { "summit worked this UTC day (23:59:59)",      sota, "Q2ZZZ",   "HB/BE-101", 7'074'000,  "FT8", lastSecondOfJune12, Need::workedToday },
        { "the same contact seen from 00:00:00 next day", sota, "Q2ZZZ", "HB/BE-101", 7'074'000,  "FT8", june13,             Need::none },
        { "worked at 00:00:00, seen at 23:59:59",       sota, "Q9OTHER", "HB/BE-102", 14'062'000, "CW",  lastSecondOfJune13, Need::workedToday },
        { "worked today on another band and mode",      sota, "Q2CCC",   "HB/BE-102", 7'074'000,  "FT8", midday,             Need::workedToday },
        { "never worked",                               sota, "Q1AAA/P", "I/PM-999",  14'062'000, "CW",  midday,             Need::newReference },
        { "reference in other letter case and blanks",  sota, "Q1AAA/P", " i/pm-272 ", 14'062'000, "CW", midday,             Need::none },
        { "new band comes before new mode",             sota, "Q1AAA/P", "I/PM-272",  7'074'000,  "FT8", midday,             Need::newBand },
        { "new mode group on a worked band",            sota, "Q1AAA/P", "I/PM-272",  14'074'000, "FT8", midday,             Need::newMode },
        { "USB is PHONE, new",                          sota, "Q1AAA/P", "I/PM-272",  14'285'000, "USB", midday,             Need::newMode },
        { "no frequency: never new on the band",        sota, "Q1AAA/P", "I/PM-272",  0,          "CW",  midday,             Need::none },
        { "no mode: never new in the mode",             sota, "Q1AAA/P", "I/PM-272",  14'062'000, "",    midday,             Need::none },
        { "band edge: 14.350 MHz lies in no band",      sota, "Q1AAA/P", "I/PM-272",  14'350'000, "CW",  midday,             Need::none },
        { "band edge: 14.000 MHz is 20 m",              sota, "Q1AAA/P", "I/PM-272",  14'000'000, "CW",  midday,             Need::none },
        { "band edge: 13.999 MHz lies in no band",      sota, "Q1AAA/P", "I/PM-272",  13'999'000, "FT8", midday,             Need::newMode },
        { "empty reference: nothing to need",           sota, "Q1AAA/P", "",          14'062'000, "CW",  midday,             Need::none },
        // POTA: one contact per activator, park, band and mode group per UTC day.
        { "same activator, park, band and mode today",  pota, "K1ABC",   "US-1234",   14'074'000, "FT8", midday,             Need::workedToday },
        { "a portable call is the same activator",      pota, "K1ABC/P", "US-1234",   14'074'000, "FT4", midday,             Need::workedToday },
        { "another activator at the park",              pota, "K2DEF",   "US-1234",   14'074'000, "FT8", midday,             Need::none },
        { "the same activator on another band",         pota, "K1ABC",   "US-1234",   7'074'000,  "FT8", midday,             Need::newBand },
        { "the same activator in CW",                   pota, "K1ABC",   "US-1234",   14'062'000, "CW",  midday,             Need::newMode },
        { "the same activator tomorrow",                pota, "K1ABC",   "US-1234",   14'074'000, "FT8", june13 + 24 * hour, Need::none },
        { "the same activator at another park, another band", pota, "K1ABC", "US-5678", 21'074'000, "FT8", midday,       Need::newBand },
        { "a two-park spot with one new park",          pota, "K1ABC",   "US-1234,US-0001", 14'074'000, "FT8", midday,      Need::newReference },
        { "a two-park spot worked today at both parks",  pota, "K1ABC",  "US-1234@US-CA, US-5678", 14'074'000, "FT8", midday, Need::workedToday },
        { "a two-park spot new on the band at one park", pota, "K1ABC",  "US-1234,US-5678", 7'180'000, "SSB", midday,      Need::newBand },
        { "a two-park spot, nothing new at either park", pota, "K2DEF",  "US-1234,US-5678", 14'074'000, "FT8", midday,     Need::none },
        { "a program of neither kind",                  2,    "K1ABC",   "US-1234",   14'074'000, "FT8", midday,             Need::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        EXPECT_STREQ (needName (log.needFor (makeSpot (c.program, c.activator, c.reference, c.hz, c.mode), c.now)),
                      needName (c.expected));
    }
}

// Mode names are matched in any letter case. Voice modes group as phone and digital ones as data,
// while an empty or blank mode is unknown.
TEST (HunterLog, modeGroups)
{
    struct Case { const char* mode; int group; };

    const Case cases[] = {
        { "CW", ModeGroup::cw }, { "cw", ModeGroup::cw },
        { "SSB", ModeGroup::phone }, { "USB", ModeGroup::phone }, { "LSB", ModeGroup::phone }, { "FM", ModeGroup::phone },
        { "AM", ModeGroup::phone }, { "DV", ModeGroup::phone }, { "DIGITALVOICE", ModeGroup::phone },
        { "FT8", ModeGroup::data }, { "FT4", ModeGroup::data }, { "JS8", ModeGroup::data }, { "PSK31", ModeGroup::data },
        { "RTTY", ModeGroup::data }, { "MFSK", ModeGroup::data }, { "DATA on 14.1", ModeGroup::data },
        { "", ModeGroup::unknown }, { "  ", ModeGroup::unknown },
    };

    for (const auto& c : cases)
        EXPECT_EQ (modeGroupOf (c.mode), c.group) << c.mode;
}

TEST (HunterLog, contactsLoggedWhileRunningAndWhySaid)
{
    HunterLog log;
    const auto now = june13 + 12 * hour;

    const auto verdict = [&] (int program, const char* activator, const char* reference, juce::int64 hz, const char* mode)
    {
        HunterLog::Query query;
        query.program = program;
        query.activator = activator;
        query.reference = reference;
        query.frequencyHz = hz;
        query.mode = mode;
        // assess gives the verdict for the query, and reasonText turns it into the sentence shown
        // to the operator; a plain none gives "".
        return HunterLog::reasonText (log.assess (query, now));
    };

    // With an empty log every reference is new, named park or summit by program.
    EXPECT_EQ (verdict (pota, "K1ABC", "US-1234", 14'074'000, "FT8"), "New park for you");
    EXPECT_EQ (verdict (sota, "Q1AAA", "I/PM-272", 14'074'000, "FT8"), "New summit for you");

    // The arguments are call, time in ms, frequency in Hz, mode, program and reference. 14.0745
    // MHz FT8 is 20 m DATA, one hour before now.
    log.addContact ("K1ABC", now - hour, 14'074'500, "FT8", pota, "US-1234");
    log.addContact ("Q1AAA/P", now - 30 * 24 * hour, 7'032'000, "CW", sota, "I/PM-272");

    EXPECT_EQ (verdict (pota, "K1ABC", "US-1234", 14'074'000, "FT8"), "Worked today on 20m DATA");
    // Q1AAA/P was logged 30 days ago on 40 m CW, so the spot's 20 m is new for Q1AAA. Checked
    // before mode, 20 m is named even though CW was worked.
    EXPECT_EQ (verdict (sota, "Q1AAA", "I/PM-272", 14'074'000, "CW"), "New for you on 20m");
    EXPECT_EQ (verdict (sota, "Q1AAA", "I/PM-272", 7'074'000, "FT8"), "New for you in DATA");
    // 40 m CW matches the old contact exactly and it was not today, so the reason is empty.
    EXPECT_EQ (verdict (sota, "Q1AAA", "I/PM-272", 7'032'000, "CW"), "");

    // The same contact again (the QSO Logged message and the ADIF file written for it) changes nothing.
    log.addAdif ("<call:5>K1ABC <qso_date:8>20240613 <time_on:4>1100 <freq:6>14.074 <mode:3>FT8 <pota_ref:7>US-1234 <eor>");
    EXPECT_EQ (verdict (pota, "K1ABC", "US-1234", 14'074'000, "FT8"), "Worked today on 20m DATA");

    // Only the three "new" needs carry a badge; workedToday and none show nothing.
    EXPECT_EQ (needBadgeText (Need::newReference), "NEW");
    EXPECT_EQ (needBadgeText (Need::newBand), "NEW BAND");
    EXPECT_EQ (needBadgeText (Need::newMode), "NEW MODE");
    EXPECT_EQ (needBadgeText (Need::workedToday), "");
    EXPECT_EQ (needBadgeText (Need::none), "");
}

TEST (HunterLog, aSourceReadAgainReplacesWhatItGave)
{
    HunterLog log;
    const auto now = june13 + 12 * hour;
    const auto spot = makeSpot (sota, "Q1AAA", "I/PM-272", 14'062'000, "CW");

    HunterLog::ParsedAdif parsed;
    const std::string text = "<call:5>Q1AAA <qso_date:8>20240501 <band:3>20m <mode:2>CW <sota_ref:8>I/PM-272 <eor>";
    // parseAdif fills the entries without touching any log; addEntries files them under the source
    // path given.
    HunterLog::parseAdif (text.data(), text.size(), parsed);
    log.addEntries ("/logs/a.adi", parsed.entries);
    // A contact added directly belongs to no source path.
    log.addContact ("Q2BBB", now, 7'032'000, "CW", sota, "HB/BE-101");
    EXPECT_EQ (log.needFor (spot, now), Need::none);

    // Removing the path drops exactly what that source gave, so I/PM-272 is new again.
    log.removeSource ("/logs/a.adi");
    EXPECT_EQ (log.needFor (spot, now), Need::newReference);
    EXPECT_EQ (log.needFor (makeSpot (sota, "Q2BBB", "HB/BE-101", 7'032'000, "CW"), now), Need::workedToday)
        << "the program's own contacts stay";
}

TEST (HunterLog, binaryGarbageGivesNoContactsAndNoCrash)
{
    juce::Random random (21);
    // One MiB of random bytes from a fixed seed.
    std::string bytes (1 << 20, '\0');

    for (auto& b : bytes)
        b = (char) random.nextInt (256);

    HunterLog::ParsedAdif parsed;
    const auto read = HunterLog::parseAdif (bytes.data(), bytes.size(), parsed);
    EXPECT_EQ (parsed.contacts, 0);
    // parseAdif returns how many bytes it consumed, which can never pass the input size.
    EXPECT_LE (read, bytes.size());
}

TEST (AdifDocument, scanningKeepsWhatFollowsTheLastCompleteRecord)
{
    // What a reader of a growing file depends on: the bytes read end with the last complete record.
    const std::string text = "WSJT-X ADIF Export<eoh>\n<call:5>Q1AAA <eor>\n<call:5>Q1BBB <E";
    int records = 0;
    // The callback runs once per complete record with views of its fields; the returned count ends
    // right after the last "<eor>".
    const auto read = scanAdifRecords (text.data(), text.size(), [&records] (const std::vector<AdifFieldView>& fields)
    {
        ++records;
        ASSERT_EQ (fields.size(), 1u);
        EXPECT_TRUE (fields[0].hasName ("call"));
        EXPECT_EQ (fields[0].asciiValue(), "Q1AAA");
    });

    EXPECT_EQ (records, 1);
    // The header and the Q1AAA record are consumed. The newline and the unfinished Q1BBB remain,
    // for a later read to take up once the record is complete.
    EXPECT_EQ (text.substr (read), "\n<call:5>Q1BBB <E");
}
