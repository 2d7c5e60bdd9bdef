/*
 * Builds a SortFacts value from an activator record, its spot's need in the hunter's log and the
 * current time.
 */
#include "activators/SortFacts.h"

#include "radio/Bands.h"
#include "spots/SpotRecord.h"

SortFacts SortFacts::of (const ActivatorRecord& record, Need need, juce::int64 now)
{
    const auto hz = spotFrequencyHz (record.spot);

    SortFacts facts;
    facts.spotTime = record.getSpotTime();
    // A spot without a positive frequency gets an empty band rather than a band lookup.
    facts.spotBand = hz > 0 ? bandNameForFrequency (hz, false) : juce::String();
    facts.spotMode = record.getSpotMode();
    facts.program = static_cast<int> (record.spot[SpotIds::program]);
    facts.qrt = record.isQRT();
    facts.heard = record.heardRecently (now);
    facts.need = need;
    // worked is derived from need alone, so the two fields never disagree.
    facts.worked = need == Need::workedToday;
    return facts;
}
