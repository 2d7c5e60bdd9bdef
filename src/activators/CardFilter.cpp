/*
 * Checks in turn whether a record has a spot, then band, mode, program, QRT and age, rejecting at
 * the first failure.
 */
#include "activators/CardFilter.h"

#include "radio/Bands.h"
#include "spots/SpotRecord.h"

bool CardFilter::accepts (const ActivatorRecord& record, bool hideQRT, int maxAgeMinutes, juce::int64 now) const
{
    const auto& spot = record.spot;

    // Heard but never spotted: no card.
    if (! spot.isValid())
        return false;

    if (band.isNotEmpty())
    {
        const auto hz = spotFrequencyHz (spot);

        // A zero or missing frequency fails outright.
        if (hz <= 0 || bandNameForFrequency (hz, true) != band)
            return false;
    }

    if (mode.isNotEmpty() && ! record.getSpotMode().equalsIgnoreCase (mode))
        return false;

    if (! programs.isEmpty() && ! programs.contains (static_cast<int> (spot[SpotIds::program])))
        return false;

    if (hideQRT && record.isQRT())
        return false;

    // Inclusive: with maxAgeMinutes 30, 30 idle minutes pass and 31 fail.
    return record.minutesSinceActivity (now) <= maxAgeMinutes;
}
