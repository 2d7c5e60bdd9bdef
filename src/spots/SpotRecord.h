#pragma once

#include <juce_data_structures/juce_data_structures.h>

//==============================================================================
/** The names of the SPOT record: the tree types of a spot store and of one spot, and the
    property identifiers of a spot. Shared by every part of the program; created once.

    A SPOT tree holds:
      spotId (int64), program (int: 0 SOTA, 1 POTA), time (int64 ms since 1970 UTC),
      activator, spotter (text), frequency (int64 Hz), mode, comments, locationCode,
      locationName, locationExtra (text), latitude, longitude (double, absent until known),
      gridSquare (text, absent until known), isQRT (bool).
*/
namespace SpotIds
{
    inline const juce::Identifier spots         { "SPOTS" };
    inline const juce::Identifier spot          { "SPOT" };

    inline const juce::Identifier spotId        { "spotId" };
    inline const juce::Identifier program       { "program" };
    inline const juce::Identifier time          { "time" };
    inline const juce::Identifier activator     { "activator" };
    inline const juce::Identifier spotter       { "spotter" };
    inline const juce::Identifier frequency     { "frequency" };
    inline const juce::Identifier mode          { "mode" };
    inline const juce::Identifier comments      { "comments" };
    inline const juce::Identifier locationCode  { "locationCode" };
    inline const juce::Identifier locationName  { "locationName" };
    inline const juce::Identifier locationExtra { "locationExtra" };
    inline const juce::Identifier latitude      { "latitude" };
    inline const juce::Identifier longitude     { "longitude" };
    inline const juce::Identifier gridSquare    { "gridSquare" };
    inline const juce::Identifier isQRT         { "isQRT" };
}

//==============================================================================
/** Program codes carried in a spot's "program" property. */
namespace SpotProgram
{
    constexpr int sota = 0;
    constexpr int pota = 1;
}

/** "SOTA" for 0, "POTA" for 1, the empty text for any other code. */
juce::String programName (int programCode);

//==============================================================================
/** The age of a spot in milliseconds: now minus its "time" (a missing "time" counts as 0, so
    such a spot is very old). Negative for a spot from the future. Computed in 64 bits. */
juce::int64 spotAge (const juce::ValueTree& spot,
                     juce::int64 nowMs);

/** The spot's frequency in Hz, or 0 when it has none: the services send spots with a null, empty
    or unreadable frequency, which are stored without the property and are never taken as 0 Hz. */
juce::int64 spotFrequencyHz (const juce::ValueTree& spot);

/** The age of a spot in whole minutes, rounded towards zero. */
juce::int64 spotAgeMinutes (const juce::ValueTree& spot,
                            juce::int64 nowMs);
