#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <vector>

/** When the radio's dial frequency changed over the last five minutes, so that a decoded line can be given the
    dial frequency in use while it was sent. Owned by the main component; written on the WSJT-X receive thread,
    read on any thread (it has a lock of its own).
*/
class DialFrequencyHistory final
{
public:
    struct Entry
    {
        juce::int64 time = 0;        /**< ms since 1970-01-01 UTC */
        juce::int64 frequency = 0;   /**< Hz */

        bool operator== (const Entry& other) const noexcept  { return time == other.time && frequency == other.frequency; }
    };

    /** How long changes are kept (the newest entry is always kept). */
    static constexpr juce::int64 maxAge = 300000;

    DialFrequencyHistory() = default;

    /** Notes the dial frequency at the given time (ms since the epoch); times must not go backwards. */
    void recordAt (juce::int64 time, juce::int64 frequency);

    /** The dial frequency in use for the longest part of [start, end] (ms since the epoch); 0 when nothing is known. */
    juce::int64 dominantFrequency (juce::int64 start, juce::int64 end) const;

    /** A copy of the entries, oldest first. */
    std::vector<Entry> getEntries() const;

private:
    mutable juce::CriticalSection lock;
    std::deque<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialFrequencyHistory)
};
