#pragma once

#include "activators/ActivatorRecord.h"
#include "logs/HunterLog.h"

//==============================================================================
/** What an activator's place among the cards depends on, read from its record (a copy taken from the
    roster) at one moment. A plain value: the card order is computed from these alone, without any
    component. Any thread.
*/
struct SortFacts
{
    juce::int64 spotTime = -1;  /**< ms since 1970 UTC; -1 without a time */
    juce::String spotBand;      /**< band of the spot frequency in the narrow table; empty when none */
    juce::String spotMode;
    int program = 0;
    bool qrt = false;
    bool worked = false;        /**< the hunter's log says: worked today */
    bool heard = false;         /**< heard in the last 30 minutes */
    Need need = Need::none;     /**< what the hunter's log makes of the spot */

    /** The facts of the record at now; need: the hunter's log's answer for its spot. */
    static SortFacts of (const ActivatorRecord& record, Need need, juce::int64 now);

    bool operator== (const SortFacts& other) const noexcept
    {
        return spotTime == other.spotTime && spotBand == other.spotBand && spotMode == other.spotMode
                 && program == other.program && qrt == other.qrt && worked == other.worked && heard == other.heard
                 && need == other.need;
    }

    bool operator!= (const SortFacts& other) const noexcept   { return ! operator== (other); }
};
