/*
 * Turns a spot's frequency, mode, age and extra location text into the short strings the views
 * show. Frequencies are named by the wide band table, and when no band fits they are written in
 * MHz by one shared formatter. spotAgeText builds on spotSummaryText, so the summary and the age
 * line always agree.
 */
#include "radio/SpotTexts.h"

#include "radio/Bands.h"
#include "radio/TimeFunctions.h"
#include "spots/SpotRecord.h"

namespace
{

    /** The frequency in MHz with 3 decimals, computed in single precision as the cards always have. */
    juce::String megahertzText (juce::int64 hz)
    {
        // For example, 14062000 Hz gives "14.062 MHz".
        return juce::String (static_cast<float> (hz) / 1000000.0f, 3) + " MHz";
    }
}

//==============================================================================
juce::String spotSummaryText (const juce::ValueTree& spot)
{
    const auto hz = spotFrequencyHz (spot);

    // Zero or below counts as no frequency. The summary is then the mode alone, and an empty mode
    // gives an empty summary, which spotAgeText checks for.
    if (hz <= 0)
        return spot[SpotIds::mode].toString();

    auto band = bandNameForFrequency (hz, true);

    if (band.isEmpty())
        band = megahertzText (hz);

    return band + " " + spot[SpotIds::mode].toString();
}

juce::String spotAgeText (const juce::ValueTree& spot, juce::int64 nowMs)
{
    // spotAgeMinutes gives an int64, and clamping it before the cast keeps a far-off time from
    // wrapping round in int. A spot dated in the future gets a negative age, which durationPhrase
    // shows as negative minutes.
    const auto minutes = juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                                    spotAgeMinutes (spot, nowMs));

    const auto summary = spotSummaryText (spot);
    const auto age = durationPhrase (static_cast<int> (minutes)) + " ago";

    return summary.isEmpty() ? age : summary + ", " + age;
}

juce::String spotFrequencyText (const juce::ValueTree& spot)
{
    const auto hz = spotFrequencyHz (spot);

    if (hz <= 0)
        return {};

    const auto band = bandNameForFrequency (hz, true);

    return megahertzText (hz) + (band.isNotEmpty() ? " (" + band + ")" : juce::String());
}

juce::String spotExtraText (const juce::ValueTree& spot)
{
    // For a program other than SOTA, the extra text is returned unchanged.
    const auto extra = spot[SpotIds::locationExtra].toString();

    // Older SOTA answers carry no points: then there is nothing to show.
    return static_cast<int> (spot[SpotIds::program]) == SpotProgram::sota && extra.isNotEmpty() ? extra + " points" : extra;
}
