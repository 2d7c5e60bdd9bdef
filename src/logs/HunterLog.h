#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <unordered_map>
#include <vector>

//==============================================================================
/** What a spot means to the hunter: worked already today (a contact now would be a duplicate), a
    reference never worked, one not yet worked on this band or in this mode group, or nothing new. */
enum class Need
{
    workedToday,
    newReference,
    newBand,
    newMode,
    none
};

/** True for newReference, newBand and newMode: the spots a hunter still needs. */
inline bool isNeeded (Need need) noexcept
{
    return need == Need::newReference || need == Need::newBand || need == Need::newMode;
}

/** The card badge of a need: "NEW", "NEW BAND", "NEW MODE"; empty for the others. */
juce::String needBadgeText (Need need);

/** The mode groups that hunters' rules count in. */
namespace ModeGroup
{
    constexpr int unknown = 0;
    constexpr int cw      = 1;
    constexpr int phone   = 2;
    constexpr int data    = 3;
}

/** The group of a mode name in any letter case: CW; PHONE for SSB, USB, LSB, FM, AM, DV and the other
    voice modes; DATA for every other mode (FT8, FT4 ... and "DATA on 14.1"); unknown for an empty name. */
int modeGroupOf (const juce::String& mode);

/** "CW", "PHONE", "DATA", or empty for unknown. */
juce::String modeGroupName (int group);

//==============================================================================
/** What the operator has worked, read from ADIF logs and from the contacts logged while the program
    runs, and what that makes of a spot (needFor).

    One per process, shared through juce::SharedResourcePointer. Contacts are kept per source (each log
    file, and the program's own contacts under the empty name), so that a file read again replaces what
    it gave before. Every member may be called from any thread: a lock of its own guards the contacts and
    is held only for look-ups and for merging a batch that was parsed without it.

    Rules (references compared in upper case without surrounding blanks; days are UTC days):
    - SOTA: a summit counts once per day, whoever activated it: worked today if any contact with it falls
      on the day of now.
    - POTA: a hunter may log an activator once per park, band and mode group per day: worked today if
      such a contact with the same base callsign falls on the day of now.
    - Otherwise the reference is new when never worked, new on the band when never worked on the spot's
      band, new in the mode when never worked in the spot's mode group; else nothing new. A spot without a
      band is never new on the band, one without a mode never new in the mode. A POTA spot naming several
      parks is needed when any of them is, worked today only when all of them are.
*/
class HunterLog final
{
public:
    HunterLog() = default;

    //==============================================================================
    /** What a need is decided from: the parts of a spot that count, as plain values any thread may hold. */
    struct Query
    {
        int program = 0;                /**< SpotProgram: 0 SOTA, 1 POTA */
        juce::String activator;
        juce::String reference;         /**< a summit, or for POTA a comma-separated list of parks */
        juce::int64 frequencyHz = 0;    /**< 0: no frequency */
        juce::String mode;

        /** The query of a SPOT record (read the tree on the thread that owns it). */
        static Query fromSpot (const juce::ValueTree& spot);
    };

    /** A need and what it was decided on, for saying why: the band and mode group that are new, or
        those of the contact that was made today. */
    struct Verdict
    {
        Need need = Need::none;
        int program = 0;
        juce::String band;              /**< "20m", or empty */
        juce::String modeGroup;         /**< "CW", "PHONE", "DATA", or empty */
    };

    /** One worked reference of a contact, as the log keeps it. */
    struct Entry
    {
        int program = 0;                /**< SpotProgram: 0 SOTA, 1 POTA */
        juce::String reference;         /**< in upper case */
        juce::String baseCall;          /**< the contacted station's base callsign in upper case */
        juce::int64 day = 0;            /**< UTC days since 1970-01-01 */
        int band = -1;                  /**< row of the band tables, -1 for none */
        int modeGroup = ModeGroup::unknown;
    };

    /** What parsing ADIF gives: how many contacts and malformed records, and the entries to add. */
    struct ParsedAdif
    {
        int contacts = 0;
        int malformed = 0;
        std::vector<Entry> entries;
    };

    //==============================================================================
    /** Takes every contact of an ADIF text into the program's own contacts; returns how many it took.
        Malformed records (no call or no valid date) are skipped and counted in getNumMalformed(). */
    int addAdif (const juce::String& text);

    /** A contact logged while the program runs, with the reference of the spot it was logged against
        (program 0 SOTA, 1 POTA; a POTA reference may be a list). */
    void addContact (const juce::String& call, juce::int64 timeMs, juce::int64 frequencyHz,
                     const juce::String& mode, int program, const juce::String& reference);

    /** Parses the ADIF records in data (as scanAdifRecords reads them) without touching any log: for
        a reader that merges the result with addEntries. Adds to into; returns the bytes read. */
    static size_t parseAdif (const char* data, size_t size, ParsedAdif& into);

    /** Adds entries to those of a source (a file's full path). */
    void addEntries (const juce::String& source, const std::vector<Entry>& entries);

    /** Forgets everything a source gave. */
    void removeSource (const juce::String& source);

    /** Forgets every contact of every source. */
    void clear();

    //==============================================================================
    /** The need of a SPOT record at nowMs (ms since 1970 UTC). */
    Need needFor (const juce::ValueTree& spot, juce::int64 nowMs) const;

    /** The need of a spot's query at nowMs. */
    Need needFor (const Query& query, juce::int64 nowMs) const;

    /** The need with the band and mode group it was decided on. */
    Verdict assess (const Query& query, juce::int64 nowMs) const;

    /** One line saying why: "New park for you", "New summit for you", "New for you on 20m",
        "New for you in CW", "Worked today on 20m DATA"; empty for none. */
    static juce::String reasonText (const Verdict& verdict);

    /** How many malformed records addAdif has skipped so far. */
    int getNumMalformed() const;

    /** The number of references worked, over all sources (for diagnostics). */
    int getNumReferences() const;

    /** The UTC day of a time in ms since 1970 (days before 1970 are negative). */
    static juce::int64 utcDay (juce::int64 ms) noexcept;

private:
    //==============================================================================
    struct StringHash
    {
        size_t operator() (const juce::String& s) const noexcept   { return (size_t) s.hashCode64(); }
    };

    struct ReferenceFacts
    {
        int id = 0;                     /**< numbers the reference for the day keys */
        juce::uint32 bands = 0;         /**< one bit per band row */
        juce::uint32 modeGroups = 0;    /**< one bit per mode group */
    };

    /** A reference on a day: for SOTA alone; for POTA with the activator, and with band and mode group. */
    struct DayKey
    {
        int reference = 0, call = -1;
        juce::int64 day = 0;
        int band = -2, modeGroup = -2;

        bool operator== (const DayKey& other) const noexcept
        {
            return reference == other.reference && call == other.call && day == other.day
                && band == other.band && modeGroup == other.modeGroup;
        }
    };

    struct DayKeyHash
    {
        size_t operator() (const DayKey& k) const noexcept
        {
            auto h = (juce::uint64) k.reference * 0x9e3779b97f4a7c15ull;
            h = (h ^ (juce::uint64) k.call) * 0x9e3779b97f4a7c15ull;
            h = (h ^ (juce::uint64) k.day) * 0x9e3779b97f4a7c15ull;
            h = (h ^ (juce::uint64) (k.band + 2) ^ ((juce::uint64) (k.modeGroup + 2) << 8)) * 0x9e3779b97f4a7c15ull;
            return (size_t) (h ^ (h >> 29));
        }
    };

    struct DayFacts
    {
        int band = -1;
        int modeGroup = ModeGroup::unknown;
    };

    using References = std::unordered_map<juce::String, ReferenceFacts, StringHash>;

    void index (const Entry& entry);
    void rebuildIndex();
    Verdict assessReference (int program, const juce::String& reference, const juce::String& baseCall,
                             int band, int modeGroup, juce::int64 day) const;

    mutable juce::CriticalSection lock;
    std::map<juce::String, std::vector<Entry>> sources;
    References summits, parks;
    std::unordered_map<juce::String, int, StringHash> calls;
    std::unordered_map<DayKey, DayFacts, DayKeyHash> days;
    int malformed = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HunterLog)
};
