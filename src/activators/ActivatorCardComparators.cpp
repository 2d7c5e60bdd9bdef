#include "activators/ActivatorCardComparators.h"

#include "radio/Bands.h"

namespace
{
    /** Cards for which the key holds go first. */
    int trueFirst (bool first, bool second)
    {
        return (int) second - (int) first;
    }

    int smallerFirst (juce::int64 first, juce::int64 second)
    {
        return first < second ? -1 : (second < first ? 1 : 0);
    }
}

//==============================================================================
int SpotTimeComparator::compareElements (const ActivatorCard* first, const ActivatorCard* second) const
{
    return smallerFirst (second->getSortFacts().spotTime, first->getSortFacts().spotTime);
}

CurrentBandComparator::CurrentBandComparator (juce::int64 dialFrequencyHz)
    : radioBand (dialFrequencyHz > 0 ? bandNameForFrequency (dialFrequencyHz, false) : juce::String())
{
}

int CurrentBandComparator::compareElements (const ActivatorCard* first, const ActivatorCard* second) const
{
    if (radioBand.isEmpty())
        return 0;

    return trueFirst (first->getSortFacts().spotBand == radioBand, second->getSortFacts().spotBand == radioBand);
}

CurrentModeComparator::CurrentModeComparator (const juce::String& mode)
    : radioMode (mode)
{
}

int CurrentModeComparator::compareElements (const ActivatorCard* first, const ActivatorCard* second) const
{
    if (radioMode.isEmpty())
        return 0;

    return trueFirst (first->getSortFacts().spotMode.equalsIgnoreCase (radioMode),
                      second->getSortFacts().spotMode.equalsIgnoreCase (radioMode));
}

int RecentlyHeardComparator::compareElements (const ActivatorCard* first, const ActivatorCard* second) const
{
    return trueFirst (first->getSortFacts().heard, second->getSortFacts().heard);
}

int AlreadyWorkedComparator::compareElements (const ActivatorCard* first, const ActivatorCard* second) const
{
    return trueFirst (! first->getSortFacts().worked, ! second->getSortFacts().worked);
}

int QrtComparator::compareElements (const ActivatorCard* first, const ActivatorCard* second) const
{
    return trueFirst (! first->getSortFacts().qrt, ! second->getSortFacts().qrt);
}

int NeededFirstComparator::compareElements (const ActivatorCard* first, const ActivatorCard* second) const
{
    // An activator that went QRT cannot be worked, needed or not.
    const auto rank = [] (const ActivatorCard::SortFacts& facts)
    {
        return isNeeded (facts.need) && ! facts.qrt ? static_cast<int> (facts.need) : 100;
    };

    return smallerFirst (rank (first->getSortFacts()), rank (second->getSortFacts()));
}

int ProgramComparator::compareElements (const ActivatorCard* first, const ActivatorCard* second) const
{
    return smallerFirst (first->getSortFacts().program, second->getSortFacts().program);
}

//==============================================================================
ActivatorCardOrder::ActivatorCardOrder (const WSJTXStatus& radio, bool neededFirstToUse)
    : neededFirst (neededFirstToUse),
      mode (radio.mode),
      band ((juce::int64) radio.dialFrequency)
{
}

int ActivatorCardOrder::compareElements (const ActivatorCard* first, const ActivatorCard* second) const
{
    if (neededFirst)
        if (const auto result = needed.compareElements (first, second))
            return result;

    for (auto* key : keys)
        if (const auto result = key->compareElements (first, second))
            return result;

    return 0;
}
