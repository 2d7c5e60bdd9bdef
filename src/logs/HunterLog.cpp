/*
 * Turns ADIF records and live contacts into entries, one per worked summit or park, and keeps them
 * per source. It indexes them into per-reference facts (band and mode-group bit masks), numbered
 * base calls and day keys. assess reads only that index to decide a spot's need. Parsing runs
 * without the lock through parseAdif, and addEntries merges and indexes under it. Because the
 * index only accumulates, removeSource rebuilds it from the remaining sources.
 */
#include "logs/HunterLog.h"

#include "logs/AdifDocument.h"
#include "radio/Bands.h"
#include "spots/SpotRecord.h"
#include "radio/Callsigns.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace
{
    constexpr juce::int64 msPerDay = 86400000;

    /** The band row of a frequency in the wide table (as spots are placed), -1 for none. */
    int bandRowForFrequency (juce::int64 hz)
    {
        if (hz <= 0)
            return -1;

        const auto& table = bandTable (true);

        for (int i = 0; i < numBands; ++i)
            if (table[(size_t) i].contains (hz))
                return i;

        return -1;
    }

    /** The band row of an ADIF band name in any letter case ("20M"), -1 for none. */
    int bandRowForName (const juce::String& name)
    {
        if (name.isEmpty())
            return -1;

        const auto& table = bandTable (true);

        for (int i = 0; i < numBands; ++i)
            if (table[(size_t) i].name.equalsIgnoreCase (name))
                return i;

        return -1;
    }

    juce::String bandName (int row)
    {
        // Rows outside 0 to numBands - 1, such as the -1 of an unknown band, give the empty name,
        // which reasonText then leaves out.
        return juce::isPositiveAndBelow (row, numBands) ? bandTable (true)[(size_t) row].name : juce::String();
    }

    /** Days from 1970-01-01 to a civil date (proleptic Gregorian). */
    juce::int64 daysFromCivil (int year, int month, int day)
    {
        // Counts in years that start on 1 March, so the leap day is the last day of its year; era
        // is a 400-year block of 146097 days, and 719468 is the day count from 0000-03-01 to
        // 1970-01-01. For 1970-01-01 this gives year 1969, era 4, yearOfEra 369, dayOfYear 306 and
        // dayOfEra 135080, so 4 * 146097 + 135080 - 719468 = 0.
        year -= month <= 2 ? 1 : 0;
        const auto era = (year >= 0 ? year : year - 399) / 400;
        const auto yearOfEra = year - era * 400;
        const auto dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        const auto dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return (juce::int64) era * 146097 + dayOfEra - 719468;
    }

    /** The UTC day of an ADIF date "YYYYMMDD"; false when it is not one. */
    bool readAdifDate (const juce::String& text, juce::int64& day)
    {
        if (text.length() != 8 || ! text.containsOnly ("0123456789"))
            return false;

        const auto year = text.substring (0, 4).getIntValue();
        const auto month = text.substring (4, 6).getIntValue();
        const auto dayOfMonth = text.substring (6, 8).getIntValue();

        if (year < 1900 || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31)
            return false;

        day = daysFromCivil (year, month, dayOfMonth);
        return true;
    }

    /** Text in upper case without surrounding blanks; the text itself when it is so already. */
    juce::String upperTrimmed (const juce::String& text)
    {
        auto result = text.trim();

        for (auto p = result.getCharPointer(); ! p.isEmpty(); ++p)
            if (juce::CharacterFunctions::isLowerCase (*p))
                return result.toUpperCase();

        return result;
    }

    /** A reference as compared: upper case, without surrounding blanks. */
    juce::String normalisedReference (const juce::String& reference)
    {
        return upperTrimmed (reference);
    }

    /** The parks of a POTA reference list "US-1234@US-CA,US-5678": each without its location. */
    juce::StringArray parksOf (const juce::String& list)
    {
        juce::StringArray parks;

        // A single reference skips the tokenising. A list is split on commas, and each item is cut
        // at its '@', normalised and kept once, so "US-1234@US-CA, us-1234" gives only "US-1234".
        if (! list.containsAnyOf (",@"))
        {
            if (const auto park = normalisedReference (list); park.isNotEmpty())
                parks.add (park);

            return parks;
        }

        for (const auto& item : juce::StringArray::fromTokens (list, ",", ""))
        {
            const auto park = normalisedReference (item.upToFirstOccurrenceOf ("@", false, false));

            if (park.isNotEmpty())
                parks.addIfNotAlreadyThere (park);
        }

        return parks;
    }

    /** The entries of one contact: one per worked reference. */
    void addEntriesOfContact (std::vector<HunterLog::Entry>& entries, const juce::String& call, juce::int64 day,
                              int band, int modeGroup, const juce::String& summit, const juce::StringArray& parks)
    {
        // The call is reduced the same way assess reduces the spot's activator, so the numbers in
        // calls match between contacts and spots.
        const auto base = baseCallsign (upperTrimmed (call));

        // A contact carrying a summit and parks gives one SOTA entry and one POTA entry per park;
        // one with neither gives none.
        if (summit.isNotEmpty())
            entries.push_back ({ SpotProgram::sota, summit, base, day, band, modeGroup });

        for (const auto& park : parks)
            entries.push_back ({ SpotProgram::pota, park, base, day, band, modeGroup });
    }

    /** The fields of one ADIF record that count here. */
    struct RecordFields
    {
        juce::String call, date, band, freq, mode, submode, sotaRef, potaRef, sig, sigInfo;

        explicit RecordFields (const std::vector<AdifFieldView>& fields)
        {
            const std::pair<const char*, juce::String*> wanted[] = {
                { "call", &call }, { "qso_date", &date }, { "band", &band }, { "freq", &freq },
                { "mode", &mode }, { "submode", &submode }, { "sota_ref", &sotaRef }, { "pota_ref", &potaRef },
                { "sig", &sig }, { "sig_info", &sigInfo },
            };

            // Every field is tried against all ten names in any letter case, and a name written
            // twice in one record keeps its last value. The values are copied because the views
            // die with the callback.
            for (const auto& field : fields)
                for (const auto& [name, target] : wanted)
                    if (field.hasName (name))
                        *target = field.asciiValue();
        }
    };
}

//==============================================================================
juce::String needBadgeText (Need need)
{
    switch (need)
    {
        case Need::newReference: return "NEW";
        case Need::newBand:      return "NEW BAND";
        case Need::newMode:      return "NEW MODE";
        case Need::workedToday:
        case Need::none:
        default:                 return {};
    }
}

int modeGroupOf (const juce::String& mode)
{
    const auto name = mode.trim();

    if (name.isEmpty())
        return ModeGroup::unknown;

    // Anything that is neither CW nor one of the voice names counts as data: "FT8" gives DATA and
    // "usb" gives PHONE.
    if (name.equalsIgnoreCase ("CW"))
        return ModeGroup::cw;

    for (auto* voice : { "SSB", "USB", "LSB", "FM", "AM", "DV", "PHONE", "DIGITALVOICE", "C4FM", "DSTAR",
                         "FREEDV", "M17", "DMR" })
        if (name.equalsIgnoreCase (voice))
            return ModeGroup::phone;

    return ModeGroup::data;
}

juce::String modeGroupName (int group)
{
    switch (group)
    {
        case ModeGroup::cw:    return "CW";
        case ModeGroup::phone: return "PHONE";
        case ModeGroup::data:  return "DATA";
        default:               return {};
    }
}

//==============================================================================
HunterLog::Query HunterLog::Query::fromSpot (const juce::ValueTree& spot)
{
    Query query;
    query.program = static_cast<int> (spot[SpotIds::program]);
    query.activator = spot[SpotIds::activator].toString();
    query.reference = spot[SpotIds::locationCode].toString();
    query.frequencyHz = spotFrequencyHz (spot);
    query.mode = spot[SpotIds::mode].toString();
    return query;
}

juce::int64 HunterLog::utcDay (juce::int64 ms) noexcept
{
    // Rounds toward minus infinity so a moment before 1970 falls on the day before. For example,
    // -1 ms gives -((1 + 86399999) / 86400000) = -1, while 86399999 ms gives day 0.
    return ms >= 0 ? ms / msPerDay : -((-ms + msPerDay - 1) / msPerDay);
}

//==============================================================================
size_t HunterLog::parseAdif (const char* data, size_t size, ParsedAdif& into)
{
    // Returns what scanAdifRecords read, so a caller going through a file in pieces continues from
    // there. The callback runs once per complete record and touches only into.
    return scanAdifRecords (data, size, [&into] (const std::vector<AdifFieldView>& fieldViews)
    {
        const RecordFields fields (fieldViews);
        juce::int64 day = 0;

        // A record without a call or a readable date adds to malformed, not to contacts, and gives
        // no entries.
        if (fields.call.isEmpty() || ! readAdifDate (fields.date, day))
        {
            ++into.malformed;
            return;
        }

        ++into.contacts;

        // The band field wins. Without a known one, the frequency in MHz is turned into Hz
        // ("14.074" becomes 14074000) and placed as spots are; with neither, the band stays -1.
        auto band = bandRowForName (fields.band);

        if (band < 0 && fields.freq.isNotEmpty())
            band = bandRowForFrequency ((juce::int64) std::llround (fields.freq.getDoubleValue() * 1.0e6));

        auto modeGroup = modeGroupOf (fields.mode);

        // modeGroupOf gives unknown only for an empty mode, so submode is read just then.
        if (modeGroup == ModeGroup::unknown)
            modeGroup = modeGroupOf (fields.submode);

        auto recordParks = parksOf (fields.potaRef);

        // Parks come from POTA_REF and, when SIG says POTA, from SIG_INFO too; mergeArray skips a
        // park both fields name, so that park gives one entry.
        if (fields.sig.trim().equalsIgnoreCase ("POTA"))
            recordParks.mergeArray (parksOf (fields.sigInfo));

        addEntriesOfContact (into.entries, fields.call, day, band, modeGroup,
                             normalisedReference (fields.sotaRef), recordParks);
    });
}

int HunterLog::addAdif (const juce::String& text)
{
    ParsedAdif parsed;
    // Parsing runs without the lock over the text's null-terminated UTF-8 bytes. addEntries takes
    // the lock itself for the merge, into the source with the empty name.
    const auto utf8 = text.toRawUTF8();
    parseAdif (utf8, std::strlen (utf8), parsed);
    addEntries ({}, parsed.entries);

    const juce::ScopedLock sl (lock);
    malformed += parsed.malformed;
    return parsed.contacts;
}

void HunterLog::addContact (const juce::String& call, juce::int64 timeMs, juce::int64 frequencyHz,
                            const juce::String& mode, int program, const juce::String& reference)
{
    std::vector<Entry> entries;
    // The reference is read by program, as a summit for SOTA and a park list for POTA; any other
    // program gives no entries.
    const auto summit = program == SpotProgram::sota ? normalisedReference (reference) : juce::String();
    const auto contactParks = program == SpotProgram::pota ? parksOf (reference) : juce::StringArray();

    addEntriesOfContact (entries, call, utcDay (timeMs), bandRowForFrequency (frequencyHz), modeGroupOf (mode),
                         summit, contactParks);
    addEntries ({}, entries);
}

void HunterLog::addEntries (const juce::String& source, const std::vector<Entry>& entries)
{
    const juce::ScopedLock sl (lock);
    auto& kept = sources[source];
    kept.insert (kept.end(), entries.begin(), entries.end());

    for (const auto& entry : entries)
        index (entry);
}

void HunterLog::removeSource (const juce::String& source)
{
    const juce::ScopedLock sl (lock);

    // The index only ever gains bits and keys, so forgetting a source means rebuilding it; nothing
    // is rebuilt when the source was unknown.
    if (sources.erase (source) > 0)
        rebuildIndex();
}

void HunterLog::clear()
{
    const juce::ScopedLock sl (lock);
    sources.clear();
    summits.clear();
    parks.clear();
    calls.clear();
    days.clear();
    malformed = 0;
}

void HunterLog::index (const Entry& entry)
{
    auto& references = entry.program == SpotProgram::sota ? summits : parks;
    // A new reference is numbered by the count of summits and parks after its insertion, so ids
    // start at 1 and a summit never shares one with a park until rebuildIndex renumbers them all.
    // For example, a first summit gets 1 and a park after it gets 2.
    const auto [found, added] = references.try_emplace (entry.reference);
    auto& facts = found->second;

    if (added)
        facts.id = (int) (summits.size() + parks.size());

    if (entry.band >= 0)
        facts.bands |= 1u << entry.band;

    if (entry.modeGroup != ModeGroup::unknown)
        facts.modeGroups |= 1u << entry.modeGroup;

    // Keeps the contact's band and mode group for the reason text; a later contact under the same
    // key overwrites them.
    const DayFacts worked { entry.band, entry.modeGroup };

    if (entry.program == SpotProgram::sota)
    {
        // A SOTA key holds call -1 and -2 for band and mode, so any contact with the summit on
        // that day matches it.
        days[{ facts.id, -1, entry.day, -2, -2 }] = worked;
        return;
    }

    // Base calls are numbered from 0 in order of first appearance, because calls.size() is read
    // before the insertion.
    const auto call = calls.try_emplace (entry.baseCall, (int) calls.size()).first->second;
    // Each POTA contact writes two keys: a coarse one (park, call, day), looked up when a spot
    // lacks band or mode, and a fine one with band and mode group. -2 stands for any, apart from
    // the -1 of an unknown band. A fine key holding -1 or unknown is never looked up, because
    // assessReference builds one only for a known band and mode.
    days[{ facts.id, call, entry.day, -2, -2 }] = worked;
    days[{ facts.id, call, entry.day, entry.band, entry.modeGroup }] = worked;
}

void HunterLog::rebuildIndex()
{
    summits.clear();
    parks.clear();
    calls.clear();
    days.clear();

    for (const auto& [name, entries] : sources)
        for (const auto& entry : entries)
            index (entry);
}

int HunterLog::getNumMalformed() const
{
    const juce::ScopedLock sl (lock);
    return malformed;
}

int HunterLog::getNumReferences() const
{
    const juce::ScopedLock sl (lock);
    return (int) (summits.size() + parks.size());
}

//==============================================================================
Need HunterLog::needFor (const juce::ValueTree& spot, juce::int64 nowMs) const
{
    return needFor (Query::fromSpot (spot), nowMs);
}

Need HunterLog::needFor (const Query& query, juce::int64 nowMs) const
{
    return assess (query, nowMs).need;
}

HunterLog::Verdict HunterLog::assess (const Query& query, juce::int64 nowMs) const
{
    const auto band = bandRowForFrequency (query.frequencyHz);
    const auto modeGroup = modeGroupOf (query.mode);
    const auto day = utcDay (nowMs);

    const juce::ScopedLock sl (lock);

    if (query.program == SpotProgram::sota)
        return assessReference (SpotProgram::sota, normalisedReference (query.reference), {}, band, modeGroup, day);

    if (query.program != SpotProgram::pota)
        return { Need::none, query.program, {}, {} };

    // Several parks: the most needed one speaks; worked today only when every park was.
    std::optional<Verdict> best;
    auto allWorkedToday = true;

    const auto baseCall = baseCallsign (upperTrimmed (query.activator));

    // Among needed verdicts the lower Need wins, so newReference beats newBand and newBand beats
    // newMode; a worked-today verdict is kept only until a needed one arrives. Park A worked today
    // with park B new on the band gives B's newBand. A worked today with B nothing new gives none.
    // An empty list gives none.
    for (const auto& park : parksOf (query.reference))
    {
        const auto verdict = assessReference (SpotProgram::pota, park, baseCall, band, modeGroup, day);
        allWorkedToday = allWorkedToday && verdict.need == Need::workedToday;

        if (isNeeded (verdict.need) && (! best || ! isNeeded (best->need) || verdict.need < best->need))
            best = verdict;
        else if (! best && verdict.need == Need::workedToday)
            best = verdict;
    }

    if (best && (isNeeded (best->need) || allWorkedToday))
        return *best;

    return { Need::none, query.program, {}, {} };
}

HunterLog::Verdict HunterLog::assessReference (int program, const juce::String& reference, const juce::String& baseCall,
                                               int band, int modeGroup, juce::int64 day) const
{
    if (reference.isEmpty())
        return { Need::none, program, {}, {} };

    const auto& references = program == SpotProgram::sota ? summits : parks;
    const auto facts = references.find (reference);

    if (facts == references.end())
        return { Need::newReference, program, {}, {} };

    // Worked today: SOTA by summit alone; POTA by activator, park, band and mode group (by activator and
    // park alone when the spot lacks a band or a mode).
    std::optional<DayKey> todayKey;

    if (program == SpotProgram::sota)
    {
        todayKey = DayKey { facts->second.id, -1, day, -2, -2 };
    }
    else if (const auto call = calls.find (baseCall); call != calls.end())
    {
        todayKey = DayKey { facts->second.id, call->second, day, -2, -2 };

        if (band >= 0 && modeGroup != ModeGroup::unknown)
            todayKey = DayKey { facts->second.id, call->second, day, band, modeGroup };
    }

    // The verdict names the band and mode group of the contact made today, not those of the spot.
    if (todayKey)
        if (const auto today = days.find (*todayKey); today != days.end())
            return { Need::workedToday, program, bandName (today->second.band), modeGroupName (today->second.modeGroup) };

    // The tests run in order, so a reference new on both the band and the mode group reports only
    // the new band.
    if (band >= 0 && (facts->second.bands & (1u << band)) == 0)
        return { Need::newBand, program, bandName (band), {} };

    if (modeGroup != ModeGroup::unknown && (facts->second.modeGroups & (1u << modeGroup)) == 0)
        return { Need::newMode, program, {}, modeGroupName (modeGroup) };

    return { Need::none, program, {}, {} };
}

juce::String HunterLog::reasonText (const Verdict& verdict)
{
    switch (verdict.need)
    {
        case Need::newReference:
            return verdict.program == SpotProgram::pota ? "New park for you" : "New summit for you";

        case Need::newBand:
            return "New for you on " + verdict.band;

        case Need::newMode:
            return "New for you in " + verdict.modeGroup;

        case Need::workedToday:
        {
            // Empty parts are dropped, so a contact with an unknown band and mode reads just
            // "Worked today".
            juce::StringArray parts { "Worked today" };

            if (verdict.band.isNotEmpty())
                parts.add ("on " + verdict.band);

            parts.add (verdict.modeGroup);
            parts.removeEmptyStrings();
            return parts.joinIntoString (" ");
        }

        case Need::none:
        default:
            return {};
    }
}
