#include "radio/TimeFunctions.h"

#include <ctime>

namespace
{
    constexpr juce::int64 msPerDay = 86400000;

    std::tm utcBrokenDown (std::time_t t)
    {
        std::tm result {};

       #if JUCE_WINDOWS
        if (gmtime_s (&result, &t) != 0)
            result = {};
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

juce::int64 timeOfDayToEpoch (juce::int64 msOfDay, juce::int64 nowMs)
{
    return (nowMs / msPerDay) * msPerDay + msOfDay;
}

juce::int64 timeOfDayToEpoch (juce::int64 msOfDay)
{
    return timeOfDayToEpoch (msOfDay, juce::Time::currentTimeMillis());
}
