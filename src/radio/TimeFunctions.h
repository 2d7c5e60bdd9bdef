#pragma once

#include <juce_core/juce_core.h>

/*  Times as the views show them: how long ago something happened, UTC wall-clock time, and a time of
    day placed on the current UTC day. Times are ms since 1970-01-01 00:00 UTC. Stateless; any thread.
*/

/** A short phrase for a number of minutes: "5 min" up to 59 (also for 0 and below), "1 hour" up to 119,
    "3 hours" up to 1439, "1 day" up to 2879, then "2 days" and so on (whole hours and days, rounded down). */
juce::String durationPhrase (int minutes);

/** Shifts an instant by the local offset of that moment (daylight saving included), so that
    juce::Time (utcWallClock (ms)).formatted (format) shows the UTC wall-clock time of ms.
    An instant whose UTC fields fall into the local spring-forward hour has no such local time and
    reads one hour late: show times with formatUtc instead. */
juce::int64 utcWallClock (juce::int64 ms);

/** The UTC wall-clock time of ms as text in a strftime format ("%H:%M:%S", "%Y%m%d-%H%M%S", ...),
    computed in UTC directly, so that no local time-zone rule can shift it. Every UTC time shown to the
    operator or written to a file goes through here. */
juce::String formatUtc (juce::int64 ms, const char* format);

/** The given time of day (ms since midnight UTC) on the UTC day of nowMs. */
juce::int64 timeOfDayToEpoch (juce::int64 msOfDay, juce::int64 nowMs);
