#pragma once

#include "activators/SortFacts.h"
#include "wsjtx/WSJTXStatus.h"

#include <array>

/*  The order of the cards in the stack, one comparator per key. Each compares what two cards read from
    their records (SortFacts), so an order is computed without any component. compareElements returns a
    negative number when the first card goes before the second, 0 when they are equivalent for this
    key, and a positive number when it goes after. Plain values; any thread.
*/

//==============================================================================
/** One key of the card order: the interface that the seven comparators share. */
struct ActivatorCardComparatorBase
{
    virtual ~ActivatorCardComparatorBase() = default;

    virtual int compareElements (const SortFacts& first, const SortFacts& second) const = 0;
};

/** Newer spot first (a spot without a time counts as -1, the oldest). */
struct SpotTimeComparator final : public ActivatorCardComparatorBase
{
    int compareElements (const SortFacts& first, const SortFacts& second) const override;
};

/** Spots on the radio's band first (both bands from the narrow table); all equivalent when the radio's
    dial frequency lies in no band. A spot without a frequency is in no band. */
struct CurrentBandComparator final : public ActivatorCardComparatorBase
{
    explicit CurrentBandComparator (juce::int64 dialFrequencyHz);
    int compareElements (const SortFacts& first, const SortFacts& second) const override;

    const juce::String radioBand;
};

/** Spots in the radio's mode first, ignoring case; all equivalent when the radio's mode is empty. */
struct CurrentModeComparator final : public ActivatorCardComparatorBase
{
    explicit CurrentModeComparator (const juce::String& radioMode);
    int compareElements (const SortFacts& first, const SortFacts& second) const override;

    const juce::String radioMode;
};

/** Activators heard in the last 30 minutes first. */
struct RecentlyHeardComparator final : public ActivatorCardComparatorBase
{
    int compareElements (const SortFacts& first, const SortFacts& second) const override;
};

/** Activators not yet worked today at the spot's reference first (the hunter's log's answer of the card). */
struct AlreadyWorkedComparator final : public ActivatorCardComparatorBase
{
    int compareElements (const SortFacts& first, const SortFacts& second) const override;
};

/** Activators on the air before QRT ones. */
struct QrtComparator final : public ActivatorCardComparatorBase
{
    int compareElements (const SortFacts& first, const SortFacts& second) const override;
};

/** Needed spots first: a new reference, then a new band, then a new mode, then all others alike (QRT
    ones among the others). */
struct NeededFirstComparator final : public ActivatorCardComparatorBase
{
    int compareElements (const SortFacts& first, const SortFacts& second) const override;
};

/** Smaller program code first: SOTA before POTA. */
struct ProgramComparator final : public ActivatorCardComparatorBase
{
    int compareElements (const SortFacts& first, const SortFacts& second) const override;
};

//==============================================================================
/** The keys as one lexicographic order: needed spots first (when asked for), then program, QRT, worked,
    heard, radio's mode, radio's band, spot time. Made by the card stack for each rebuild from the radio's
    latest status and the "Needed spots first" setting; used with a stable sort, so cards equal in every
    key keep their roster order. A plain value without a GUI: any thread may sort with its own copy.
*/
class ActivatorCardOrder final
{
public:
    ActivatorCardOrder (const WSJTXStatus& radio, bool neededFirst);

    /** The first key that tells the cards apart decides; 0 when none does. */
    int compareElements (const SortFacts& first, const SortFacts& second) const;

    /** True when first goes before second (for std::stable_sort). */
    bool operator() (const SortFacts& first, const SortFacts& second) const
    {
        return compareElements (first, second) < 0;
    }

private:
    const bool neededFirst;
    NeededFirstComparator needed;
    ProgramComparator program;
    QrtComparator qrt;
    AlreadyWorkedComparator worked;
    RecentlyHeardComparator heard;
    CurrentModeComparator mode;
    CurrentBandComparator band;
    SpotTimeComparator time;

    const std::array<const ActivatorCardComparatorBase*, 7> keys { &program, &qrt, &worked, &heard, &mode, &band, &time };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivatorCardOrder)
};
