#pragma once

#include "activators/ActivatorRecord.h"

//==============================================================================
/** Which spotted activators get a card: built by the main component from the radio's band and mode
    (while spot filtering is on) and the running spot sources, and handed to the card stack by value.
    A plain value; the stack uses it on the message thread.
*/
struct CardFilter
{
    juce::String band;          /**< a band name of the band tables; empty means any band */
    juce::String mode;          /**< a mode name, compared ignoring case; empty means any mode */
    juce::Array<int> programs;  /**< program codes (SpotProgram); empty means any program */
    bool onlyNeeded = false;    /**< only spots the hunter needs (a new reference, band or mode) */

    /** True when the record gets a card: it has a spot, the spot passes band, mode and program, it is
        not hidden as QRT, and the station was active (spotted or heard) within maxAgeMinutes.
        A spot without a frequency lies in no band and so never passes a band filter. */
    bool accepts (const ActivatorRecord& record, bool hideQRT, int maxAgeMinutes,
                  juce::int64 now) const;

    /** True when a spot of this need gets a card: any need, or only the needed ones with onlyNeeded. */
    bool acceptsNeed (Need need) const noexcept   { return ! onlyNeeded || isNeeded (need); }
};
