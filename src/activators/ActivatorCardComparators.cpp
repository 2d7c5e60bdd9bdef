/*
 * Implements each card-order key as a three-way comparison on SortFacts and chains them in
 * ActivatorCardOrder. The optional needed-first key goes first, then the seven array keys in
 * order, and the first non-zero result decides. Two helpers carry the sign convention: trueFirst
 * puts the card for which a condition holds ahead, and smallerFirst puts the smaller value ahead.
 * Swapping a helper's arguments reverses its order.
 */
#include "activators/ActivatorCardComparators.h"

#include "radio/Bands.h"

namespace
{
    /** Cards for which the key holds go first. */
    int trueFirst (bool first, bool second)
    {
        // A first that holds and a second that does not gives 0 - 1 = -1, so first goes ahead;
        // equal flags give 0.
        return (int) second - (int) first;
    }

    int smallerFirst (juce::int64 first, juce::int64 second)
    {
        return first < second ? -1 : (second < first ? 1 : 0);
    }
}

//==============================================================================
int SpotTimeComparator::compareElements (const SortFacts& first, const SortFacts& second) const
{
    // The arguments are swapped so the larger, newer time sorts first.
    return smallerFirst (second.spotTime, first.spotTime);
}

// A dial frequency of 0 or less leaves the band empty, which compareElements treats as all cards
// equivalent.
CurrentBandComparator::CurrentBandComparator (juce::int64 dialFrequencyHz)
    : radioBand (dialFrequencyHz > 0 ? bandNameForFrequency (dialFrequencyHz, false) : juce::String())
{
}

int CurrentBandComparator::compareElements (const SortFacts& first, const SortFacts& second) const
{
    if (radioBand.isEmpty())
        return 0;

    return trueFirst (first.spotBand == radioBand, second.spotBand == radioBand);
}

CurrentModeComparator::CurrentModeComparator (const juce::String& mode)
    : radioMode (mode)
{
}

int CurrentModeComparator::compareElements (const SortFacts& first, const SortFacts& second) const
{
    if (radioMode.isEmpty())
        return 0;

    return trueFirst (first.spotMode.equalsIgnoreCase (radioMode),
                      second.spotMode.equalsIgnoreCase (radioMode));
}

int RecentlyHeardComparator::compareElements (const SortFacts& first, const SortFacts& second) const
{
    return trueFirst (first.heard, second.heard);
}

int AlreadyWorkedComparator::compareElements (const SortFacts& first, const SortFacts& second) const
{
    // Negating the flags puts cards not yet worked ahead of worked ones.
    return trueFirst (! first.worked, ! second.worked);
}

int QrtComparator::compareElements (const SortFacts& first, const SortFacts& second) const
{
    return trueFirst (! first.qrt, ! second.qrt);
}

int NeededFirstComparator::compareElements (const SortFacts& first, const SortFacts& second) const
{
    // An activator that went QRT cannot be worked, needed or not.
    const auto rank = [] (const SortFacts& facts)
    {
        // A needed card still on the air ranks by its Need enum value. Every other card shares
        // rank 100, so those cards tie among themselves on this key.
        return isNeeded (facts.need) && ! facts.qrt ? static_cast<int> (facts.need) : 100;
    };

    return smallerFirst (rank (first), rank (second));
}

int ProgramComparator::compareElements (const SortFacts& first, const SortFacts& second) const
{
    return smallerFirst (first.program, second.program);
}

//==============================================================================
ActivatorCardOrder::ActivatorCardOrder (const WSJTXStatus& radio, bool neededFirstToUse)
    : neededFirst (neededFirstToUse),
      mode (radio.mode),
      band ((juce::int64) radio.dialFrequency)
{
}

int ActivatorCardOrder::compareElements (const SortFacts& first, const SortFacts& second) const
{
    // When enabled, needed-first is checked before the array, so it outranks program and QRT.
    if (neededFirst)
        if (const auto result = needed.compareElements (first, second))
            return result;

    for (auto* key : keys)
        if (const auto result = key->compareElements (first, second))
            return result;

    return 0;
}
