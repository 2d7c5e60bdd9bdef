/*
 * Builds the two band tables from one constant list of rows and answers every frequency lookup by
 * scanning the chosen table in order. Each row holds both lower edges, and buildTable picks one of
 * them per table, so the two tables share names, upper edges and colours and differ only where the
 * wide edge sits lower. bandTable builds both tables on its first call through function-local
 * statics, which C++ initialises thread-safely. findBand returns a pointer into those tables, and
 * the public lookups copy out what they need.
 */
#include "radio/Bands.h"

namespace
{
    struct BandRow
    {
        const char* name;
        float narrowLowerMHz;
        float wideLowerMHz;
        float upperMHz;
        const char* colour;
    };

    // Exactly numBands rows, in frequency order; the colours are ARGB hex strings read by
    // juce::Colour::fromString. No two rows overlap in either table, so the first row findBand
    // finds is the only one that matches.
    constexpr BandRow bandRows[numBands] =
    {
        { "160m",  1.8f,    1.8f,    2.0f,    "ff7cfc00" },
        { "80m",   3.5f,    3.0f,    4.0f,    "ffe550e5" },
        { "60m",   5.25f,   5.0f,    5.41f,   "ff00008b" },
        { "40m",   7.0f,    7.0f,    7.3f,    "ff5959ff" },
        { "30m",   10.1f,   10.0f,   10.15f,  "ff62d962" },
        { "20m",   14.0f,   14.0f,   14.35f,  "fff2c40c" },
        { "17m",   18.068f, 18.0f,   18.168f, "fff2f261" },
        { "15m",   21.0f,   21.0f,   21.45f,  "ffcca166" },
        { "12m",   24.89f,  24.0f,   24.99f,  "ffb22222" },
        { "10m",   28.0f,   28.0f,   29.7f,   "ffff69b4" },
        { "6m",    50.0f,   50.0f,   54.0f,   "ffFF0000" },
        { "4m",    70.0f,   70.0f,   70.5f,   "ffcc0044" },
        { "2m",    144.0f,  144.0f,  148.0f,  "ffFF1493" },
        { "70cm",  420.0f,  420.0f,  450.0f,  "ff999900" },
        { "23cm",  1240.0f, 1240.0f, 1325.0f, "ff5AB8C7" },
        { "13cm",  2300.0f, 2300.0f, 2450.0f, "ffFF7F50" },
    };

    std::array<BandInfo, numBands> buildTable (bool wide)
    {
        std::array<BandInfo, numBands> table;

        for (size_t i = 0; i < table.size(); ++i)
        {
            const auto& row = bandRows[i];
            table[i] = { row.name,
                         wide ? row.wideLowerMHz : row.narrowLowerMHz,
                         row.upperMHz,
                         juce::Colour::fromString (row.colour) };
        }

        return table;
    }

    // A linear scan in table order: 7074000 Hz reads as 7.074 MHz and stops at the "40m" row.
    // Nothing matches below 1.8 MHz, in the gaps between bands, or at or above 2450 MHz. The
    // pointer aims into a static table, so it stays valid until the program ends.
    const BandInfo* findBand (juce::int64 hz, bool wide) noexcept
    {
        for (const auto& band : bandTable (wide))
            if (band.contains (hz))
                return &band;

        return nullptr;
    }
}

//==============================================================================
const std::array<BandInfo, numBands>& bandTable (bool wide)
{
    // Both statics are built on the first call, whichever table it asks for, and never change
    // afterwards.
    static const auto narrowTable = buildTable (false);
    static const auto wideTable = buildTable (true);
    return wide ? wideTable : narrowTable;
}

BandInfo bandForFrequency (juce::int64 hz, bool wide)
{
    if (const auto* band = findBand (hz, wide))
        return *band;

    return {};
}

juce::String bandNameForFrequency (juce::int64 hz, bool wide)
{
    if (const auto* band = findBand (hz, wide))
        return band->name;

    return {};
}

// Only the narrow table is used. contrasting (1.0f) gives black or white, whichever stands out
// more against the band colour. Outside every band the result is opaque grey with black text.
std::pair<juce::Colour, juce::Colour> bandColoursForFrequency (juce::int64 hz)
{
    if (const auto* band = findBand (hz, false))
        return { band->colour, band->colour.contrasting (1.0f) };

    return { juce::Colour (0xff808080), juce::Colour (0xff000000) };
}
