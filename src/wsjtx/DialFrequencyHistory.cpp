/*
 * Keeps a time-ordered list of dial frequency changes under one lock. recordAt appends only when
 * the frequency differs from the newest entry, then trims entries older than maxAge while always
 * keeping at least one. Each entry's interval runs until the next entry's time, and the newest
 * runs on without end. dominantFrequency adds up, per frequency, how much of a window those
 * intervals cover and returns the largest.
 */
#include "wsjtx/DialFrequencyHistory.h"

#include <limits>

void DialFrequencyHistory::recordAt (juce::int64 now, juce::int64 frequency)
{
    const juce::ScopedLock sl (lock);

    if (entries.empty())
    {
        entries.push_back ({ now, frequency });
        return;
    }

    if (entries.back().frequency != frequency)
        entries.push_back ({ now, frequency });

    // e.g. with now 400000, entries before 100000 go, but the loop stops at one entry so the
    // newest always stays.
    while (entries.size() > 1 && entries.front().time < now - maxAge)
        entries.pop_front();
}

juce::int64 DialFrequencyHistory::dominantFrequency (juce::int64 start, juce::int64 end) const
{
    const juce::ScopedLock sl (lock);

    if (entries.empty())
        return 0;

    // With one entry, or an empty or reversed window, there is nothing to weigh, so the newest
    // frequency is returned.
    if (entries.size() == 1 || end <= start)
        return entries.back().frequency;

    // Time spent on each frequency within the window (a frequency may have been used more than once).
    struct Total { juce::int64 frequency; juce::int64 milliseconds; };
    std::vector<Total> totals;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto intervalStart = entries[i].time;
        // e.g. entries at 1000 (7074000) and 5000 (14074000) and window [0, 8000]: the first
        // covers 1000 to 5000, 4000 ms, and the second 5000 to 8000, 3000 ms, so 7074000 wins.
        const auto intervalEnd = i + 1 < entries.size() ? entries[i + 1].time : std::numeric_limits<juce::int64>::max();
        const auto from = juce::jmax (start, intervalStart);
        const auto to = juce::jmin (end, intervalEnd);

        if (to <= from)
            continue;

        const auto frequency = entries[i].frequency;
        auto existing = std::find_if (totals.begin(), totals.end(), [frequency] (const Total& t) { return t.frequency == frequency; });

        if (existing != totals.end())
            existing->milliseconds += to - from;
        else
            totals.push_back ({ frequency, to - from });
    }

    if (! totals.empty())
    {
        // On an exact tie the frequency used first within the window wins.
        auto best = totals.front();

        for (const auto& t : totals)
            if (t.milliseconds > best.milliseconds)
                best = t;

        return best.frequency;
    }

    // The window ends before the oldest entry.
    auto result = entries.back().frequency;

    // Takes the last entry not later than start, and keeps the newest entry's frequency when even
    // the oldest is later than start.
    for (const auto& e : entries)
    {
        if (e.time > start)
            break;

        result = e.frequency;
    }

    return result;
}

std::vector<DialFrequencyHistory::Entry> DialFrequencyHistory::getEntries() const
{
    const juce::ScopedLock sl (lock);
    // Copies under the lock, so callers can read the result without holding it.
    return { entries.begin(), entries.end() };
}
