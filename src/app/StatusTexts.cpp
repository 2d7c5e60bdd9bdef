/*
 * Formatting functions for the status strip's texts: the UTC clock, the dial frequency and mode,
 * the period countdown, the band summary, the system report for the clipboard and the listen
 * problem.
 */
#include "app/StatusTexts.h"

#include "radio/TimeFunctions.h"

#include <algorithm>
#include <vector>

juce::String clockText (juce::int64 nowMs)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

    const auto month = formatUtc (nowMs, "%m").getIntValue();
    // The month name comes from this table, and a month outside 1 to 12 leaves it out.
    const auto monthName = (month >= 1 && month <= 12) ? months[month - 1] : "";

    return formatUtc (nowMs, "%Y ") + monthName + formatUtc (nowMs, " %d  %H:%M:%S") + " UTC";
}

juce::String radioFieldText (juce::int64 dialFrequencyHz, const juce::String& mode)
{
    const auto f = dialFrequencyHz;

    // Hz are grouped in thousands: 14074000 and "FT8" give "14.074.000 FT8".
    return juce::String (f / 1000000) + "."
         + juce::String ((f % 1000000) / 1000).paddedLeft ('0', 3) + "."
         + juce::String (f % 1000).paddedLeft ('0', 3)
         + " " + mode;
}

juce::String countdownText (juce::int64 nowMs, juce::int64 periodMs)
{
    if (periodMs <= 0)
        return {};

    // The double remainder keeps a negative time within 0 to the period.
    const auto intoPeriod = ((nowMs % periodMs) + periodMs) % periodMs;
    // Seconds left are truncated: 4300 ms into a 15000 ms period gives 10.7, shown as "10". At the
    // period's start the full "15" shows.
    const auto secondsLeft = static_cast<juce::int64> (static_cast<double> (periodMs) / 1000.0
                                                        - static_cast<double> (intoPeriod) / 1000.0);
    return juce::String (secondsLeft);
}

juce::String bandSummaryText (const std::map<juce::String, int>& countsByBand, const juce::StringArray& programNames)
{
    std::vector<std::pair<juce::String, int>> bands;

    // Spots outside every band are counted under an empty name: they have no band to show.
    for (const auto& [band, count] : countsByBand)
        if (count > 0 && band.isNotEmpty())
            bands.emplace_back (band, count);

    if (bands.empty())
        return "No spots found for " + programNames.joinIntoString (", ");

    // The map is in name order already: a stable sort by count keeps it among equal counts.
    std::stable_sort (bands.begin(), bands.end(), [] (const auto& a, const auto& b) { return a.second > b.second; });

    juce::StringArray parts;

    for (const auto& [band, count] : bands)
        parts.add (band + ": " + juce::String (count));

    return parts.joinIntoString (", ");
}

juce::String systemReportClipboardText (const juce::String& systemReport)
{
    const juce::String title = juce::String ("Skarvel v") + SKARVEL_APPLICATION_VERSION;
    // The dashes under the title match its length.
    return "\r\n" + title + "\r\n" + juce::String::repeatedString ("-", title.length()) + "\r\n" + systemReport;
}

juce::String listenProblemText (const juce::String& address, int port)
{
    // Without an address the text reads "NO UDP PORT 2237".
    return "NO UDP " + (address.isNotEmpty() ? address + ":" : juce::String ("PORT ")) + juce::String (port);
}
