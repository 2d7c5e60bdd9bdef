#pragma once

#include <juce_core/juce_core.h>

/** Free functions that read the fields of the spot services' JSON answers: their date-time texts
    and their numbers. Pure; any thread. Hostile or absurd values give 0 or a clamped value, never
    undefined behaviour. */
namespace SpotFields
{
    /** The decimal integer at the start of a token: leading white space, an optional sign, then
        digits; 0 when there are none. The value is clamped to +/- 10 000 000, which leaves every
        real date or time field as it is. */
    juce::int64 readLeadingInteger (const juce::String& token);

    /** Milliseconds since 1970-01-01 00:00 UTC of a Gregorian date and time. A month outside 1 to
        12 carries into the year (month 0 is December of the year before); day, hour, minute and
        second are used as they are, whatever their range. */
    juce::int64 utcMillis (juce::int64 year, juce::int64 month, juce::int64 day,
                           juce::int64 hour, juce::int64 minute, juce::int64 second);

    /** Splits the text at each of the separator characters and reads year, month, day, hour,
        minute and second from the first six tokens (a missing token counts as 0). */
    juce::int64 dateTimeFromTokens (const juce::String& text, const juce::String& separators);

    /** A number (or numeric text) truncated towards zero to a 64-bit integer; 0 for values that
        are not finite or do not fit. */
    juce::int64 truncateToInt64 (double value);

    /** A JSON value as a whole number: a number truncated towards zero, a text read by its leading
        integer part ("14074.5" gives 14074); 0 for anything else or anything that does not fit. */
    juce::int64 readWholeNumber (const juce::var& value);

    /** A JSON value as a finite number: a number, or a text that is one number and nothing else
        (" 47.5 " reads, "47.5N", "" and null do not). False when there is none. */
    bool readNumber (const juce::var& value, double& result);

    /** The shortest decimal text that reads back as exactly the same double (7.115 gives
        "7.115", 14 gives "14"). */
    juce::String shortestText (double value);

    /** A callsign as the services send it, in upper case without surrounding white space. */
    juce::String readCallsign (const juce::var& value);

    /** value * factor, or 0 when the product does not fit in 64 bits. */
    juce::int64 multiplyOrZero (juce::int64 value, juce::int64 factor);
}
