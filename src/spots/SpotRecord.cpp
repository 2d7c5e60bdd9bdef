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
