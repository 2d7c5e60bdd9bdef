#include "radio/TimeFunctions.h"

#include <ctime>

namespace
{
    constexpr juce::int64 msPerDay = 86400000;

    std::tm utcBrokenDown (std::time_t t)
    {
        std::tm result {};

       #if JUCE_WINDOWS
        // Windows refuses times before 1970: take the same moment 400 years on (the Gregorian
        // calendar, weekdays included, repeats every 400 years) and count the years back.
        constexpr std::time_t fourHundredYears = 146097LL * 86400;
        const auto shift = t < 0 ? fourHundredYears : 0;
        const std::time_t shifted = t + shift;

        if (gmtime_s (&result, &shifted) != 0)
            result = {};
        else if (shift != 0)
            result.tm_year -= 400;
       #else
        if (gmtime_r (&t, &result) == nullptr)
            result = {};
       #endif

        return result;
    }
}

//==============================================================================
juce::String durationPhrase (int minutes)
{
    if (minutes <= 59)
        return juce::String (minutes) + " min";

    if (minutes < 120)
        return "1 hour";

    if (minutes < 1440)
        return juce::String (minutes / 60) + " hours";

    if (minutes < 2880)
        return "1 day";

    return juce::String (minutes / 1440) + " days";
}

juce::int64 utcWallClock (juce::int64 ms)
{
    const auto t = static_cast<std::time_t> (ms / 1000);

    // The UTC fields of t read back as local time: the difference is the local offset at that moment.
    auto fields = utcBrokenDown (t);
    fields.tm_isdst = -1;
    const auto t2 = std::mktime (&fields);

    return ms - (static_cast<juce::int64> (t) - static_cast<juce::int64> (t2)) * 1000;
}

juce::String formatUtc (juce::int64 ms, const char* format)
{
    // Whole seconds, rounded down, so that 1 ms before a second reads as the second before it.
    const auto seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const auto fields = utcBrokenDown (static_cast<std::time_t> (seconds));

    char text[256] {};
    const auto length = std::strftime (text, sizeof (text), format, &fields);
    return juce::String::fromUTF8 (text, static_cast<int> (length));
}

juce::int64 timeOfDayToEpoch (juce::int64 msOfDay, juce::int64 nowMs)
{
    return (nowMs / msPerDay) * msPerDay + msOfDay;
}
