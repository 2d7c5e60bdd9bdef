#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The program's one source of "now", in ms since 1970-01-01 UTC. The application builds the real one
    once and hands it to everything that asks the time, so that a test can move the whole program to
    another moment; it is read on the message thread and the WSJT-X receive thread alike. */
using Clock = std::function<juce::int64()>;

/** The system's clock, as the application uses it. */
inline Clock systemClock()
{
    return [] { return juce::Time::currentTimeMillis(); };
}
