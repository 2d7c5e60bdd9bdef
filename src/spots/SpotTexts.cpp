/*
 * Builds the card texts for a spot. Every text with more than one part goes through joinNonEmpty,
 * so a missing band, mode or frequency drops out together with its separator.
 */
#include "spots/SpotTexts.h"

#include "radio/Bands.h"
#include "radio/TimeFunctions.h"
#include "spots/SpotRecord.h"

namespace
{

    /** The frequency in MHz with 3 decimals, computed in single precision as the cards always have. */
    juce::String megahertzText (juce::int64 hz)
    {
        // Single precision keeps about seven significant digits: 14 062 000 Hz shows as "14.062
        // MHz".
        return juce::String (static_cast<float> (hz) / 1000000.0f, 3) + " MHz";
    }
}

//==============================================================================
juce::String joinNonEmpty (juce::StringArray parts, const juce::String& separator)
{
    // The true argument also removes parts that are only blanks.
    parts.removeEmptyStrings (true);
    return parts.joinIntoString (separator);
}

juce::String spotSummaryText (const juce::ValueTree& spot)
{
    const auto hz = spotFrequencyHz (spot);
    juce::String band;

    if (hz > 0)
    {
        band = bandNameForFrequency (hz, true);

        if (band.isEmpty())
            band = megahertzText (hz);
    }

    return joinNonEmpty ({ band, spot[SpotIds::mode].toString().trim() }, " ");
}

juce::String spotAgeText (const juce::ValueTree& spot, juce::int64 nowMs)
{
    // The minute count is clamped to the int range before the cast, so an absurd age cannot wrap.
    const auto minutes = juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                                    spotAgeMinutes (spot, nowMs));

    return joinNonEmpty ({ spotSummaryText (spot), durationPhrase (static_cast<int> (minutes)) + " ago" }, ", ");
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
    const auto extra = spot[SpotIds::locationExtra].toString();

    // Older SOTA answers carry no points: then there is nothing to show.
    if (static_cast<int> (spot[SpotIds::program]) != SpotProgram::sota || extra.isEmpty())
        return extra;

    // Compared after trimming, so " 1" gives "point" and "10" gives "points".
    return extra + (extra.trim() == "1" ? " point" : " points");
}
