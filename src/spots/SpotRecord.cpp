/*
 * Reads a spot tree's program, age and frequency; a missing time counts as 0, and anything other
 * than a number counts as no frequency.
 */
#include "spots/SpotRecord.h"

juce::String programName (int programCode)
{
    switch (programCode)
    {
        case SpotProgram::sota: return "SOTA";
        case SpotProgram::pota: return "POTA";
        default:                return {};
    }
}

juce::int64 spotAge (const juce::ValueTree& spot, juce::int64 nowMs)
{
    const auto time = static_cast<juce::int64> (spot.getProperty (SpotIds::time, 0));
    return nowMs - time;
}

juce::int64 spotAgeMinutes (const juce::ValueTree& spot, juce::int64 nowMs)
{
    return spotAge (spot, nowMs) / 60000;
}

juce::int64 spotFrequencyHz (const juce::ValueTree& spot)
{
    const auto* value = spot.getPropertyPointer (SpotIds::frequency);

    // A frequency stored as text, even "14074000", reads as 0.
    if (value == nullptr || ! (value->isInt() || value->isInt64() || value->isDouble()))
        return 0;

    // Negative numbers read as 0.
    return juce::jmax<juce::int64> (0, static_cast<juce::int64> (*value));
}
