#pragma once

#include <juce_core/juce_core.h>

/** The great-circle path from one position to another, as distanceAndBearing gives it. Plain value,
    any thread. */
struct PathInfo
{
    juce::String compass;    /**< one of the 16 compass points, "N" to "NNW" */
    double bearing = 0.0;    /**< initial bearing in degrees, 0 <= bearing < 360, clockwise from north */
    double distance = 0.0;   /**< in kilometres or statute miles, as the caller asked */
};
