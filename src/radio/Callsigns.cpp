/*
 * Splits a callsign at its slashes to find its longest part, checks that part's shape with a
 * regular expression, and normalises white space and case. isValidCallsign checks only the base
 * that baseCallsign finds, so a prefix or suffix around it never affects the result.
 */
#include "radio/Callsigns.h"

#include <regex>

juce::String baseCallsign (const juce::String& callsign)
{
    if (callsign.isEmpty())
        return {};

    // Walk the parts between the slashes, keeping empty ones, and remember the first longest part.
    auto longestStart = callsign.getCharPointer();
    auto longestEnd = longestStart;
    // Starting at -1 lets even an empty first part (a callsign starting with "/") become the
    // longest so far, so longestStart and longestEnd always mark a real part.
    int longestLength = -1;

    for (auto start = callsign.getCharPointer();;)
    {
        auto end = start;
        int length = 0;

        while (! end.isEmpty() && *end != '/')
        {
            ++end;
            ++length;
        }

        // Strictly greater: a later part of the same length never replaces an earlier one, which
        // is why "Q2BB/Q4CC" keeps "Q2BB".
        if (length > longestLength)
        {
            longestStart = start;
            longestEnd = end;
            longestLength = length;
        }

        if (end.isEmpty())
            break;

        start = end + 1;
    }

    // The first part runs to the end of the text, so there was no slash and the callsign is
    // returned unchanged.
    if (longestStart == callsign.getCharPointer() && longestEnd.isEmpty())
        return callsign;

    return juce::String (longestStart, longestEnd);
}

bool isValidCallsign (const juce::String& callsign)
{
    // The regex is compiled once. It is matched against the base's UTF-8 bytes, so any lower-case
    // or non-ASCII character fails the match; "K9SPK" passes as "K", "9", "SPK".
    static const std::regex callsignShape ("^[A-Z0-9]{1,3}[0-9][A-Z0-9]{1,3}(?:/[A-Z0-9]+)?$",
                                           std::regex::ECMAScript | std::regex::nosubs);

    const auto base = baseCallsign (callsign);
    const auto* text = base.toRawUTF8();
    return std::regex_match (text, text + base.getNumBytesAsUTF8(), callsignShape);
}

juce::String normalisedCallsign (const juce::String& callsign)
{
    return callsign.trim().toUpperCase();
}
