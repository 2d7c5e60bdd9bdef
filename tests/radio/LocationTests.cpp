/*
 * Checks the location helpers: grid locators turned into the latitude and longitude of the
 * square's centre, and great-circle distance and initial bearing between two points in km or
 * miles. It also covers the 16-point compass name of a bearing and the unit labels.
 */
#include "radio/Location.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (Location, gridToLatLonGivesTheCentreOfTheSquare)
{
    struct GridCase { const char* grid; double lat; double lon; };

    // For JN58, J is letter 9, so longitude is 9×20 − 180 = 0, plus 5×2 = 10, plus 1 to the
    // centre: 11. N is letter 13, so latitude is 13×10 − 90 = 40, plus 8, plus 0.5: 48.5. Case and
    // surrounding blanks are ignored, and the subsquare letters do not move the result. For J
    // alone, the missing letter counts as code 0, 65 below A: −65×10 − 90 + 0.5 = −739.5.
    const GridCase cases[] =
    {
        { "JN58",      48.5,   11.0 },
        { "jn58td",    48.5,   11.0 },
        { "  JN58  ",  48.5,   11.0 },
        { "FN42",      42.5,  -71.0 },
        { "AA00",     -89.5, -179.0 },
        { "RR99",      89.5,  179.0 },
        { "JN5",       40.5,   11.0 },   // missing digit reads as 0
        { "JNx8",      48.5,    1.0 },   // unreadable digit reads as 0
        { "J",       -739.5,    1.0 },   // missing letter reads as the character 0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.grid);
        const auto [lat, lon] = gridToLatLon (c.grid);
        EXPECT_DOUBLE_EQ (lat, c.lat);
        EXPECT_DOUBLE_EQ (lon, c.lon);
    }
}

TEST (Location, distanceAndBearingFollowTheGreatCircle)
{
    struct PathCase { LatLon from; LatLon to; bool metric; double distance; double bearing; const char* compass; };

    // One degree of arc is the radius times π/180, with radius 6371 for kilometres and 3956 for
    // miles. Bearings run clockwise from north, and a zero-length path reads as bearing 0, N.
    const PathCase cases[] =
    {
        { { 0, 0 }, { 0, 1 },   true,  6371.0 * juce::MathConstants<double>::pi / 180.0, 90.0,  "E" },
        { { 0, 0 }, { 0, 1 },   false, 3956.0 * juce::MathConstants<double>::pi / 180.0, 90.0,  "E" },
        { { 0, 0 }, { 1, 0 },   true,  6371.0 * juce::MathConstants<double>::pi / 180.0, 0.0,   "N" },
        { { 1, 0 }, { 0, 0 },   true,  6371.0 * juce::MathConstants<double>::pi / 180.0, 180.0, "S" },
        { { 0, 1 }, { 0, 0 },   true,  6371.0 * juce::MathConstants<double>::pi / 180.0, 270.0, "W" },
        { { 0, 0 }, { 0, 180 }, true,  6371.0 * juce::MathConstants<double>::pi,         90.0,  "E" },
        { { 10, 20 }, { 10, 20 }, true, 0.0, 0.0, "N" },
    };

    for (const auto& c : cases)
    {
        const auto path = distanceAndBearing (c.from, c.to, c.metric);
        EXPECT_NEAR (path.distance, c.distance, 1e-9);
        EXPECT_NEAR (path.bearing, c.bearing, 1e-9);
        EXPECT_EQ (path.compass, c.compass);
    }

    // 6371 × π / 180 ≈ 111.19 km and 3956 × π / 180 ≈ 69.045 miles.
    EXPECT_NEAR (distanceAndBearing ({ 0, 0 }, { 0, 1 }, true).distance, 111.19, 0.005);
    EXPECT_NEAR (distanceAndBearing ({ 0, 0 }, { 0, 1 }, false).distance, 69.045, 0.001);
}

TEST (Location, distanceBetweenTwoGridCentres)
{
    // JN58 (48.5, 11.0) to FN42 (42.5, -71.0): checked against an independent haversine calculation.
    const auto path = distanceAndBearing (gridToLatLon ("JN58"), gridToLatLon ("FN42"), true);
    EXPECT_NEAR (path.distance, 6112.597, 0.001);
    EXPECT_NEAR (path.bearing, 296.925, 0.001);
    EXPECT_EQ (path.compass, "WNW");
}

TEST (Location, antipodalPointsGiveHalfTheCircumference)
{
    // At exactly opposite points, rounding could push an arc formula outside its domain; the
    // distance must still be a number, half the circumference: 6371 × π ≈ 20015 km.
    const auto path = distanceAndBearing ({ 45.0, 10.0 }, { -45.0, -170.0 }, true);
    EXPECT_FALSE (std::isnan (path.distance));
    EXPECT_NEAR (path.distance, 6371.0 * juce::MathConstants<double>::pi, 1e-6);
}

TEST (Location, compassPointBoundaries)
{
    struct CompassCase { double bearing; const char* point; };

    // Sixteen points of 22.5° each are centred on their bearings, so boundaries sit at 11.25° plus
    // multiples of 22.5°, and each boundary belongs to the next point. Bearings are brought into
    // 0–360 first: 450 reads as 90, E, and −90 as 270, W. NaN and infinity give N.
    const CompassCase cases[] =
    {
        { 0.0, "N" }, { 11.24, "N" }, { 11.25, "NNE" }, { 33.75, "NE" }, { 90.0, "E" },
        { 180.0, "S" }, { 270.0, "W" }, { 337.5, "NNW" }, { 348.74, "NNW" }, { 348.75, "N" },
        { 359.99, "N" }, { 360.0, "N" }, { 450.0, "E" }, { -10.0, "N" }, { -90.0, "W" },
        { std::nan (""), "N" }, { HUGE_VAL, "N" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bearing);
        EXPECT_EQ (compassPoint (c.bearing), c.point);
    }
}

TEST (Location, unitLabels)
{
    EXPECT_EQ (distanceUnitLabel (true), "km");
    EXPECT_EQ (distanceUnitLabel (false), "mi.");
}
