/*
 * update() builds a new map of activator to newest time on the message thread without holding the
 * lock, then swaps it in under the lock. isSpotted() reads under the same lock, so it always sees
 * one whole map, old or new.
 */
#include "spots/SpottedActivators.h"

#include "radio/Callsigns.h"

void SpottedActivators::update (const juce::Array<SpotterBase*>& sources, int maxSpotAgeMinutes)
{
    std::unordered_map<juce::String, juce::int64> times;

    for (auto* source : sources)
    {
        for (const auto& spot : source->getSpots())
        {
            if (static_cast<bool> (spot[SpotIds::isQRT]))
                continue;

            // A missing time counts as 0, as it does for the stores' own age test.
            const auto time = static_cast<juce::int64> (spot.getProperty (SpotIds::time, 0));
            const auto [entry, inserted] = times.emplace (spot[SpotIds::activator].toString(), time);

            // Keeps the largest time per activator, whatever the order of the stores.
            if (! inserted && time > entry->second)
                entry->second = time;
        }
    }

    const juce::ScopedLock sl (lock);
    // The swap holds the lock only briefly; the old map is destroyed with the local after the lock
    // is released.
    newestTimes.swap (times);
    maxAgeMinutes = maxSpotAgeMinutes;
}

bool SpottedActivators::isSpotted (const juce::String& callsign, juce::int64 nowMs) const
{
    const juce::ScopedLock sl (lock);

    if (isFresh (callsign, nowMs))
        return true;

    const auto base = baseCallsign (callsign);
    return base != callsign && isFresh (base, nowMs);
}

bool SpottedActivators::isFresh (const juce::String& callsign, juce::int64 nowMs) const
{
    const auto found = newestTimes.find (callsign);
    // Whole minutes, truncated: an age of 30 min 59 s counts as 30 and is fresh with a maximum of
    // 30.
    return found != newestTimes.end() && (nowMs - found->second) / 60000 <= maxAgeMinutes;
}
