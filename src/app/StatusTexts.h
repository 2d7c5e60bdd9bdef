#pragma once

#include <juce_core/juce_core.h>

#include <map>

/*  The texts of the main window's status fields, band summary and system-report copy, built from
    plain values so that they can be checked without a window. Stateless; any thread.
*/

/** The clock: the UTC date and time as "2024 Mar 31  02:30:15 UTC" (English month names whatever
    the locale, two blanks between the day and the hour). */
juce::String clockText (juce::int64 nowMs);

/** The radio field: the dial frequency as MHz "." kHz "." Hz with three digits each after the first
    group, a blank and the mode ("14.074.000 FT8", "7.074.500 FT4"). */
juce::String radioFieldText (juce::int64 dialFrequencyHz, const juce::String& mode);

/** The whole seconds left in the current transmit/receive period (period in ms; "11" for FT8 at
    3.4 s into a period); empty when the mode has no period (periodMs 0 or below). */
juce::String countdownText (juce::int64 nowMs, juce::int64 periodMs);

/** The band summary: bands by count, largest first (equal counts in name order), as
    "20m: 5, 40m: 3"; spots outside every band (counted under the empty name) are left out.
    "No spots found for " + the program names joined with ", " when no band remains. */
juce::String bandSummaryText (const std::map<juce::String, int>& countsByBand, const juce::StringArray& programNames);

/** What the "I" key copies: CR LF, "Skarvel v" + version, CR LF, a line of "-" as long as that
    title, CR LF, then the system report. */
juce::String systemReportClipboardText (const juce::String& systemReport);

/** The radio field while the WSJT-X link cannot listen: "NO UDP " + address ":" port
    ("NO UDP 224.0.0.1:2237"); just the port when no address is set. */
juce::String listenProblemText (const juce::String& address, int port);
