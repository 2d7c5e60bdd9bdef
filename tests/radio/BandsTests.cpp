/*
 * Checks the two band tables and the lookups built on them; bandTable's flag picks the narrow or
 * the wide table. Lookups return a band's name, its whole row with MHz edges and colour, or a
 * background and text colour pair. Frequencies are given in hertz as juce::int64.
 */
#include "radio/Bands.h"

#include <gtest/gtest.h>

namespace
{
    // One frequency in hertz with the band name expected from each table; an empty name means no
    // band.
    struct BandCase
    {
        juce::int64 hz;
        const char* narrow;
        const char* wide;
    };

    // Edges are inclusive below and exclusive above, so 14350000 falls outside 20m. Frequencies
    // such as 3200000 land only in the wide table, whose lower edges reach further down. Zero,
    // negative and too-high frequencies give no band in either table.
    const BandCase bandCases[] =
    {
        { 14074000,   "20m",  "20m" },
        { 14000000,   "20m",  "20m" },   // lower edge inclusive
        { 14350000,   "",     "" },      // upper edge exclusive
        { 14349999,   "20m",  "20m" },
        { 1800000,    "160m", "160m" },
        { 1799999,    "",     "" },
        { 3550000,    "80m",  "80m" },
        { 3200000,    "",     "80m" },
        { 3000000,    "",     "80m" },
        { 5100000,    "",     "60m" },
        { 5357000,    "60m",  "60m" },
        { 5410000,    "",     "" },
        { 10120000,   "30m",  "30m" },
        { 10050000,   "",     "30m" },
        { 10150000,   "",     "" },
        { 18030000,   "",     "17m" },
        { 18100000,   "17m",  "17m" },
        { 24500000,   "",     "12m" },
        { 24915000,   "12m",  "12m" },
        { 28074000,   "10m",  "10m" },
        { 29700000,   "",     "" },
        { 50313000,   "6m",   "6m" },
        { 70154000,   "4m",   "4m" },
        { 144174000,  "2m",   "2m" },
        { 148000000,  "",     "" },
        { 432300000,  "70cm", "70cm" },
        { 1296500000, "23cm", "23cm" },
        { 2400000000, "13cm", "13cm" },
        { 2450000000, "13cm", "13cm" },  // in single precision this is 2449.9998 MHz
        { 2450001000, "",     "" },
        { 0,          "",     "" },
        { -14074000,  "",     "" },
        { 3000000000, "",     "" },
    };
}

TEST (Bands, frequencyFallsInTheExpectedBandOfEachTable)
{
    for (const auto& c : bandCases)
    {
        SCOPED_TRACE (juce::String (c.hz).toStdString());
        EXPECT_EQ (bandNameForFrequency (c.hz, false), juce::String (c.narrow));
        EXPECT_EQ (bandNameForFrequency (c.hz, true), juce::String (c.wide));
        // The row lookup must agree with the name lookup for every case.
        EXPECT_EQ (bandForFrequency (c.hz, false).name, juce::String (c.narrow));
        EXPECT_EQ (bandForFrequency (c.hz, true).name, juce::String (c.wide));
    }
}

TEST (Bands, rowsCarryTheirEdgesAndColour)
{
    const auto band = bandForFrequency (7074000, true);
    EXPECT_EQ (band.name, "40m");
    // Exact float equality holds because the row's edges and these literals are the same float
    // values.
    EXPECT_EQ (band.lowerMHz, 7.0f);
    EXPECT_EQ (band.upperMHz, 7.3f);
    EXPECT_EQ (band.colour.getARGB(), 0xff5959ffu);

    // The same band starts at 3.0 MHz in the wide table and at 3.5 MHz in the narrow one.
    EXPECT_EQ (bandForFrequency (3200000, true).lowerMHz, 3.0f);
    EXPECT_EQ (bandForFrequency (3600000, false).lowerMHz, 3.5f);
}

TEST (Bands, noBandIsAnEmptyRow)
{
    // A frequency outside every band returns a row whose name, edges and colour are all empty or
    // zero.
    const auto none = bandForFrequency (14350000, false);
    EXPECT_TRUE (none.isEmpty());
    EXPECT_EQ (none.lowerMHz, 0.0f);
    EXPECT_EQ (none.upperMHz, 0.0f);
    EXPECT_EQ (none.colour.getARGB(), 0u);
}

TEST (Bands, tablesDifferOnlyInFiveLowerEdges)
{
    const auto& narrow = bandTable (false);
    const auto& wide = bandTable (true);
    int differentLowerEdges = 0;

    // Rows are compared index by index, so both tables must list the same bands in the same order.
    for (size_t i = 0; i < narrow.size(); ++i)
    {
        EXPECT_EQ (narrow[i].name, wide[i].name);
        EXPECT_EQ (narrow[i].upperMHz, wide[i].upperMHz);
        EXPECT_EQ (narrow[i].colour, wide[i].colour);
        EXPECT_LE (wide[i].lowerMHz, narrow[i].lowerMHz);
        EXPECT_LT (narrow[i].lowerMHz, narrow[i].upperMHz);

        if (i > 0)
        {
            // No lower edge, even a wide one, may go below the previous row's upper edge, so no
            // frequency can fall in two rows of either table.
            EXPECT_LE (narrow[i - 1].upperMHz, wide[i].lowerMHz) << "rows overlap at " << i;
        }

        if (narrow[i].lowerMHz != wide[i].lowerMHz)
            ++differentLowerEdges;
    }

    // 80m, 60m, 30m, 17m and 12m, as the cases above show, are the five rows whose lower edges
    // differ.
    EXPECT_EQ (differentLowerEdges, 5);
}

TEST (Bands, coloursAreTheNarrowBandsWithContrastingText)
{
    struct ColourCase { juce::int64 hz; juce::uint32 background; juce::uint32 text; };

    // Any frequency outside the narrow table, including one only the wide table covers, gets the
    // same fallback pair, so colours come from the narrow table alone.
    const ColourCase cases[] =
    {
        { 14074000,  0xfff2c40c, 0xff000000 },
        { 7074000,   0xff5959ff, 0xffffffff },
        { 5357000,   0xff00008b, 0xffffffff },
        { 50313000,  0xffff0000, 0xffffffff },   // colours given in mixed case
        { 1840000,   0xff7cfc00, 0xff000000 },
        { 3200000,   0xff808080, 0xff000000 },   // only in the wide table: no colour
        { 0,         0xff808080, 0xff000000 },
        { -1,        0xff808080, 0xff000000 },
        { 3000000000, 0xff808080, 0xff000000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hz).toStdString());
        // The lookup returns a background and text colour pair, unpacked here.
        const auto [background, text] = bandColoursForFrequency (c.hz);
        EXPECT_EQ (background.getARGB(), c.background);
        EXPECT_EQ (text.getARGB(), c.text);
    }
}
