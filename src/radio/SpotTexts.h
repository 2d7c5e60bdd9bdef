#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  The short texts that cards and the detail panel show for a SPOT record. Stateless; any thread
    (the spot itself belongs to the message thread: read it there or under the message-manager lock).
    Missing properties read as 0 or the empty text.
*/

/** The band of the spot's frequency (wide table), or the frequency as "14.062 MHz" when it lies in
    no band; then a blank and the mode ("20m FT8"; an empty mode leaves the trailing blank).
    A spot without a frequency shows its mode alone. */
juce::String spotSummaryText (const juce::ValueTree& spot);

/** spotSummaryText, then ", " and the spot's age as a duration phrase, then " ago" ("20m FT8, 5 min ago");
    the age alone when the summary is empty. */
juce::String spotAgeText (const juce::ValueTree& spot, juce::int64 nowMs = juce::Time::currentTimeMillis());

/** The frequency in MHz with 3 decimals and " MHz", then " (" band ")" when it lies in a band;
    empty for a spot without a frequency. */
juce::String spotFrequencyText (const juce::ValueTree& spot);

/** The spot's "locationExtra", followed by " points" for a SOTA spot (a summit's points) that has them. */
juce::String spotExtraText (const juce::ValueTree& spot);
