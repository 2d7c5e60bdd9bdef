#include "radio/Location.h"

#include <cmath>

namespace
{
    constexpr double radiansPerDegree = 0.017453292519943295;
    constexpr double degreesPerRadian = 57.29577951308232;
    constexpr double earthRadiusKm = 6371.0;
    constexpr double earthRadiusMiles = 3956.0;

    constexpr const char* compassPoints[] = { "N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                              "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW" };

    /** The character at index, or 0 past the end of the text. */
    juce::juce_wchar charAt (const juce::String& s, int index)
    {
        return index < s.length() ? s[index] : 0;
    }

    /** A decimal digit's value; anything else reads as 0. */
    int digitAt (const juce::String& s, int index)
    {
        const auto c = charAt (s, index);
        return (c >= '0' && c <= '9') ? static_cast<int> (c - '0') : 0;
    }

    double square (double x) noexcept    { return x * x; }
}

//==============================================================================
LatLon gridToLatLon (const juce::String& grid)
{
    const auto s = grid.trim().toUpperCase().substring (0, 4);

    // Nothing is validated: a missing letter reads as the character 0 and lands far off the globe.
    const auto fieldLon = static_cast<int> (charAt (s, 0)) - 'A';
    const auto fieldLat = static_cast<int> (charAt (s, 1)) - 'A';

    const auto latitude  = fieldLat * 10 + digitAt (s, 3) - 90 + 0.5;
    const auto longitude = fieldLon * 20 + digitAt (s, 2) * 2 - 180 + 1;
    return { latitude, static_cast<double> (longitude) };
}

PathInfo distanceAndBearing (LatLon from, LatLon to, bool metric)
{
    const auto phi1 = from.first * radiansPerDegree;
    const auto phi2 = to.first * radiansPerDegree;
    const auto deltaPhi = phi2 - phi1;
    const auto deltaLambda = (to.second - from.second) * radiansPerDegree;

    // Rounding can push h a hair above 1 for nearly antipodal points; asin would then give NaN.
    const auto h = juce::jlimit (0.0, 1.0, square (std::sin (deltaPhi / 2.0))
                                             + std::cos (phi1) * std::cos (phi2) * square (std::sin (deltaLambda / 2.0)));
    const auto radius = metric ? earthRadiusKm : earthRadiusMiles;

    PathInfo path;
    path.distance = 2.0 * std::asin (std::sqrt (h)) * radius;
    path.bearing = std::fmod (std::atan2 (std::sin (deltaLambda) * std::cos (phi2),
                                          std::cos (phi1) * std::sin (phi2)
                                            - std::sin (phi1) * std::cos (phi2) * std::cos (deltaLambda))
                                * degreesPerRadian + 360.0,
                              360.0);
    path.compass = compassPoint (path.bearing);
    return path;
}

juce::String compassPoint (double bearing)
{
    // A bearing that is not a number (from a position that is not one) is shown as north rather than
    // converted to an index it has none of.
    if (! std::isfinite (bearing))
        return compassPoints[0];

    auto b = std::fmod (bearing, 360.0);

    if (b < 0.0)
        b += 360.0;

    const auto index = static_cast<int> ((b + 11.25) / 22.5) % 16;
    return compassPoints[index];
}

juce::String distanceUnitLabel (bool metric)
{
    return metric ? "km" : "mi.";
}
