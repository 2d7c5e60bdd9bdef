#pragma once

#include "logs/HunterLog.h"
#include "wsjtx/WSJTXDecode.h"

#include <juce_data_structures/juce_data_structures.h>

//==============================================================================
/** One station on the air: its latest spot and what the radio heard from it.
    A plain value kept by the ActivatorRoster; read it only while holding the roster's lock
    (or read a copy). The "now" parameters default to the current time.
*/
struct ActivatorRecord
{
    juce::String callsign;          /**< exactly as it came; compared case-sensitively */
    juce::ValueTree spot;           /**< the SPOT record handed in last (shared with the spot store); invalid when only heard */
    juce::String locationCode;      /**< a copy of the spot's "locationCode", kept by the roster, for threads that must not read the spot tree */
    HunterLog::Query needQuery;     /**< a copy of what the spot's need is decided from, kept by the roster likewise */
    juce::int64 lastHeard = 0;      /**< ms since 1970 UTC of the latest message sent by this station; 0 = never heard */
    WSJTXDecode lastCQ;             /**< copy of the last CQ decoded from this station; empty message until the first CQ */

    //==============================================================================
    /** The spot's "time" in ms since 1970 UTC, or -1 when there is no spot or no time. */
    juce::int64 getSpotTime() const;

    /** The spot's "frequency" in Hz, or -1 when there is no spot or no frequency. */
    juce::int64 getSpotFrequency() const;

    /** The spot's "mode"; empty when absent. */
    juce::String getSpotMode() const;

    /** The spot's "locationCode" (summit or park reference); empty when absent. */
    juce::String getLocationCode() const;

    /** The spot's "gridSquare"; empty when absent. */
    juce::String getGridSquare() const;

    /** The spot's "isQRT"; false when absent. */
    bool isQRT() const;

    /** True when the station was heard less than 30 minutes before now. */
    bool heardRecently (juce::int64 now) const;

    /** Whole minutes since the later of the last-heard time and the spot time. */
    juce::int64 minutesSinceActivity (juce::int64 now) const;

    /** How long after the last message a station still counts as heard recently. */
    static constexpr juce::int64 recentlyHeardMs = 30 * 60 * 1000;
};
