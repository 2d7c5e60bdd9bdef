#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  The short texts that cards and the detail panel show for a SPOT record. Stateless; any thread
    (the spot itself belongs to the message thread: read it there or under the message-manager lock).
    Missing properties read as 0 or the empty text.
*/

/** The parts that are not empty (nor only blanks), joined by the separator: a text built from parts never shows a
    separator beside a missing part (joinNonEmpty ({ "20m", "" }, " ") is "20m"). */
juce::String joinNonEmpty (juce::StringArray parts, const juce::String& separator);

/** The band of the spot's frequency (wide table), or the frequency as "14.062 MHz" when it lies in
    no band; then a blank and the mode ("20m FT8"). Either part may be missing: an empty mode gives
    the band alone ("20m"), a spot without a frequency its mode alone, and with neither it is empty. */
juce::String spotSummaryText (const juce::ValueTree& spot);

/** spotSummaryText, then ", " and the spot's age as a duration phrase, then " ago" ("20m FT8, 5 min ago");
    the age alone when the summary is empty ("7 min ago"). */
juce::String spotAgeText (const juce::ValueTree& spot, juce::int64 nowMs);

/** The frequency in MHz with 3 decimals and " MHz", then " (" band ")" when it lies in a band;
    empty for a spot without a frequency. */
juce::String spotFrequencyText (const juce::ValueTree& spot);

/** The spot's "locationExtra", followed by " points" for a SOTA spot (a summit's points) that has them
    (" point" for a summit worth 1). */
juce::String spotExtraText (const juce::ValueTree& spot);
