#pragma once

#include "spots/SpotterBase.h"

#include <unordered_map>

//==============================================================================
/** Who the active spot stores say is spotted, copied for the WSJT-X receive thread, which must
    decide about every decode without waiting for the message thread that owns the stores.

    Owned by SpotSources. update() runs on the message thread whenever a store or the
    settings it depends on change; isSpotted() may be called on any thread and answers as
    SpotterBase::isSpotted does for the stores of the last update.
*/
class SpottedActivators final
{
public:
    SpottedActivators() = default;

    /** Copies, per activator, the newest time of a spot not marked QRT from these stores, and the
        maximum spot age in minutes. Message thread. */
    void update (const juce::Array<SpotterBase*>& sources, int maxSpotAgeMinutes);

    /** True when one of the stores held a spot not marked QRT, fresh at nowMs, of the callsign or
        of its base callsign. Any thread. */
    bool isSpotted (const juce::String& callsign, juce::int64 nowMs) const;

private:
    bool isFresh (const juce::String& callsign, juce::int64 nowMs) const;

    mutable juce::CriticalSection lock;
    std::unordered_map<juce::String, juce::int64> newestTimes;
    int maxAgeMinutes = 30;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpottedActivators)
};
