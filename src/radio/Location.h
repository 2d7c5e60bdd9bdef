#pragma once

#include "radio/PathInfo.h"

#include <utility>

/*  Positions on the globe: the centre of a Maidenhead square, and the distance and direction from the
    operator to an activator. Stateless; any thread.
*/

/** A position: latitude then longitude, in decimal degrees, north and east positive. */
using LatLon = std::pair<double, double>;

/** The centre of the 4-character Maidenhead square the grid starts with ("JN58" and "jn58td" both give
    48.5, 11.0). Blanks around the grid and case do not matter; sub-squares are ignored. A missing
    letter or an unreadable digit reads as 0; nothing else is checked, so a malformed grid may give a
    position off the globe. */
LatLon gridToLatLon (const juce::String& grid);

/** The great-circle distance (haversine, earth radius 6371 km or 3956 miles) and the initial bearing
    from one position to another; in kilometres when metric, else in statute miles. */
PathInfo distanceAndBearing (LatLon from, LatLon to, bool metric);

/** The nearest of the 16 compass points to a bearing in degrees: "N" from 348.75 up to 11.25, "NNE"
    from 11.25 and so on. Any bearing is accepted; it is taken modulo 360. */
juce::String compassPoint (double bearing);

/** "km" when metric, "mi." otherwise. */
juce::String distanceUnitLabel (bool metric);
