#include "radio/SpotTexts.h"

#include "radio/Bands.h"
#include "radio/TimeFunctions.h"
#include "spots/SpotRecord.h"

namespace
{
    juce::int64 spotFrequency (const juce::ValueTree& spot)
    {
        return static_cast<juce::int64> (spot[SpotIds::frequency]);
    }

    /** The frequency in MHz with 3 decimals, computed in single precision as the cards always have. */
    juce::String megahertzText (juce::int64 hz)
    {
        return juce::String (static_cast<float> (hz) / 1000000.0f, 3) + " MHz";
    }
}

//==============================================================================
juce::String spotSummaryText (const juce::ValueTree& spot)
{
    const auto hz = spotFrequency (spot);
    auto band = bandNameForFrequency (hz, true);

    if (band.isEmpty())
        band = megahertzText (hz);

    return band + " " + spot[SpotIds::mode].toString();
}

juce::String spotAgeText (const juce::ValueTree& spot, juce::int64 nowMs)
{
    const auto minutes = juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                                    spotAgeMinutes (spot, nowMs));

    return spotSummaryText (spot) + ", " + durationPhrase (static_cast<int> (minutes)) + " ago";
}

juce::String spotFrequencyText (const juce::ValueTree& spot)
{
    const auto hz = spotFrequency (spot);
    const auto band = bandNameForFrequency (hz, true);

    return megahertzText (hz) + (band.isNotEmpty() ? " (" + band + ")" : juce::String());
}

juce::String spotExtraText (const juce::ValueTree& spot)
{
    const auto extra = spot[SpotIds::locationExtra].toString();

    return static_cast<int> (spot[SpotIds::program]) == SpotProgram::sota ? extra + " points" : extra;
}
