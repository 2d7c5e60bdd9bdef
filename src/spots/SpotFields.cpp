/*
 * Reads the spot services' JSON fields without overflow. Date-time texts are split into six
 * integer fields, each clamped by readLeadingInteger, then turned into UTC milliseconds through a
 * day count from 1970. Numbers are truncated only when they fit in 64 bits, numeric texts count
 * only when they are a single number, and products are checked before they are formed.
 */
#include "spots/SpotFields.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace SpotFields
{
    namespace
    {
        // With every field at most 10 000 000 in size, utcMillis stays far below 2^63: a year of
        // 10 000 000 gives about 3.2e17 ms, and a day of 10 000 000 adds 8.64e17.
        constexpr juce::int64 fieldLimit = 10000000;

        juce::int64 floorDiv (juce::int64 a, juce::int64 b)
        {
            const auto q = a / b;
            // Rounds towards negative infinity: floorDiv (-1, 12) is -1, where -1 / 12 is 0.
            return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
        }

        /** Days from 1970-01-01 to the given Gregorian date (month 1 to 12). */
        juce::int64 daysFromCivil (juce::int64 y, juce::int64 m, juce::int64 d)
        {
            // Years start in March, so January and February belong to the year before and a leap
            // day falls at the end of its year; 146097 is the number of days in 400 Gregorian
            // years.
            y -= m <= 2 ? 1 : 0;
            const auto era = floorDiv (y, 400);
            const auto yoe = y - era * 400;
            // Day within the March-based year: 1 March gives 0, and 1 January (m 1, taken as month
            // 10) gives 306.
            const auto doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
            const auto doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
            // Traced for 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 × 146097 +
            // 135080 is 719468, so the result is 0.
            return era * 146097 + doe - 719468;
        }
    }

    juce::int64 readLeadingInteger (const juce::String& token)
    {
        auto p = token.getCharPointer().findEndOfWhitespace();
        bool negative = false;

        if (*p == '-' || *p == '+')
        {
            negative = (*p == '-');
            ++p;
        }

        juce::int64 value = 0;

        for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
            value = juce::jmin (fieldLimit, value * 10 + (juce::int64) (c - '0'));

        return negative ? -value : value;
    }

    juce::int64 utcMillis (juce::int64 year, juce::int64 month, juce::int64 day,
                           juce::int64 hour, juce::int64 minute, juce::int64 second)
    {
        const auto monthsFromJanuary = month - 1;
        const auto y = year + floorDiv (monthsFromJanuary, 12);
        // Month 0 gives monthsFromJanuary -1, so year - 1 and month 12; month 14 gives year + 1
        // and month 2.
        const auto m = monthsFromJanuary - floorDiv (monthsFromJanuary, 12) * 12 + 1;
        // The day is added to the first of the month, so day 0 is the last day of the month before
        // and day 32 runs into the next month.
        const auto days = daysFromCivil (y, m, 1) + day - 1;

        return 1000 * (days * 86400 + hour * 3600 + minute * 60 + second);
    }

    juce::int64 dateTimeFromTokens (const juce::String& text, const juce::String& separators)
    {
        const auto tokens = juce::StringArray::fromTokens (text, separators, "");
        juce::int64 fields[6] = {};

        for (int i = 0; i < 6 && i < tokens.size(); ++i)
            fields[i] = readLeadingInteger (tokens[i]);

        return utcMillis (fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    }

    juce::int64 truncateToInt64 (double value)
    {
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        constexpr double limit = 9223372036854775808.0;

        // -2^63 itself fits and is let through; NaN and the infinities give 0.
        if (! std::isfinite (value) || value >= limit || value < -limit)
            return 0;

        return static_cast<juce::int64> (value);
    }

    juce::int64 readWholeNumber (const juce::var& value)
    {
        // A bool reads as 0 or 1.
        if (value.isInt() || value.isInt64() || value.isBool())
            return static_cast<juce::int64> (value);

        if (value.isDouble())
            return truncateToInt64 (static_cast<double> (value));

        if (value.isString())
        {
            const auto text = value.toString().trimStart();
            // Digits are counted after leading blanks and signs, so "-123" counts 3. Any 18-digit
            // value stays below 10^18, which always fits; a 19-digit text is refused even when it
            // would fit.
            const auto digits = text.trimCharactersAtStart ("+-")
                                    .initialSectionContainingOnly ("0123456789");

            // More than 18 digits may not fit: treat such a text as unreadable.
            if (digits.length() > 18)
                return 0;

            // getLargeIntValue stops at the first non-digit, which gives "14074.5" its 14074.
            return text.getLargeIntValue();
        }

        return 0;
    }

    bool readNumber (const juce::var& value, double& result)
    {
        if (value.isInt() || value.isInt64() || value.isDouble())
        {
            result = static_cast<double> (value);
            return std::isfinite (result);
        }

        if (! value.isString())
            return false;

        const auto text = value.toString().trim();
        auto p = text.getCharPointer();
        const auto start = p;
        const auto parsed = juce::CharacterFunctions::readDoubleValue (p);

        // The pointer must have moved and must have reached the end of the trimmed text: "47.5N"
        // stops at "N" and is refused.
        if (p == start || ! p.isEmpty() || ! std::isfinite (parsed))
            return false;

        result = parsed;
        return true;
    }

    juce::String shortestText (double value)
    {
        char text[64] {};
        // to_chars without a format writes the shortest text that reads back exactly; the last
        // byte is kept free and the buffer starts zeroed.
        const auto end = std::to_chars (text, text + sizeof (text) - 1, value).ptr;
        return juce::String (text, static_cast<size_t> (end - text));
    }

    juce::String readCallsign (const juce::var& value)
    {
        return value.toString().trim().toUpperCase();
    }

    juce::int64 multiplyOrZero (juce::int64 value, juce::int64 factor)
    {
        // Compares against max / |factor| before multiplying: multiplyOrZero (10^17, 1000) is 0,
        // since 10^17 exceeds about 9.2e15.
        if (factor != 0 && (value > std::numeric_limits<juce::int64>::max() / std::abs (factor)
                             || value < -(std::numeric_limits<juce::int64>::max() / std::abs (factor))))
            return 0;

        return value * factor;
    }
}
