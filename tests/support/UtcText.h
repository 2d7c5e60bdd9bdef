#pragma once

#include <juce_core/juce_core.h>

#include <ctime>

namespace testhelpers
{
    /** "YYYY-MM-DDTHH:MM:SS" in UTC, without a zone, as the SOTA and POTA services write their times. */
    inline juce::String utcText (juce::int64 msSinceEpoch)
    {
        const auto seconds = (std::time_t) (msSinceEpoch / 1000);
        std::tm parts {};
       #if JUCE_WINDOWS
        gmtime_s (&parts, &seconds);
       #else
        gmtime_r (&seconds, &parts);
       #endif
        char text[32] = {};
        std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%S", &parts);
        return text;
    }
}
