/*
 * Reads a station's fields from its shared spot tree, falling back to a fixed value when the spot
 * or the property is missing. It also works out, from the last-heard and spot times, whether the
 * station is recent and how long it has been idle.
 */
#include "activators/ActivatorRecord.h"

#include "spots/SpotRecord.h"

namespace
{
    juce::int64 spotNumber (const juce::ValueTree& spot, const juce::Identifier& property, juce::int64 absent)
    {
        if (! spot.isValid() || ! spot.hasProperty (property))
            return absent;

        // A property that is present is converted from the var as stored; the fallback applies
        // only when the tree or the property itself is absent.
        return static_cast<juce::int64> (spot[property]);
    }
}

//==============================================================================
juce::int64 ActivatorRecord::getSpotTime() const       { return spotNumber (spot, SpotIds::time, -1); }
juce::int64 ActivatorRecord::getSpotFrequency() const  { return spotNumber (spot, SpotIds::frequency, -1); }

juce::String ActivatorRecord::getSpotMode() const      { return spot[SpotIds::mode].toString(); }
juce::String ActivatorRecord::getLocationCode() const  { return spot[SpotIds::locationCode].toString(); }
juce::String ActivatorRecord::getGridSquare() const    { return spot[SpotIds::gridSquare].toString(); }
bool ActivatorRecord::isQRT() const                    { return static_cast<bool> (spot[SpotIds::isQRT]); }

bool ActivatorRecord::heardRecently (juce::int64 now) const
{
    return lastHeard != 0 && now - lastHeard < recentlyHeardMs;
}

juce::int64 ActivatorRecord::minutesSinceActivity (juce::int64 now) const
{
    auto latest = lastHeard;

    if (spot.isValid())
        latest = juce::jmax (latest, spotNumber (spot, SpotIds::time, 0));

    return (now - latest) / 60000;
}
