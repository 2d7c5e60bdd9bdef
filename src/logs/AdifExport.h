#pragma once

#include "logs/LogSaveLocation.h"
#include "spots/SpotterBase.h"

#include <functional>

/*  The export of a contact WSJT-X has logged: its Logged ADIF text, completed with the activator's summit or
    park reference from the latest spot of the contacted callsign, written to a file of its own after the
    operator confirmed where. Message thread (the save dialog is modal).
*/

/** What exportLoggedAdif returns when no spot names the contacted callsign. */
inline constexpr const char* noSpotForCallsignText = "No spot found for callsign, cannot add SOTA reference";

/** The file name offered for a contact logged at nowMs with an activator at reference:
    "2024-05-01-1432--QQ-ZZ-123.adi", the UTC time, "--", the reference and ".adi", every "/" made "-". */
juce::String makeAdifFileName (juce::int64 nowMs, const juce::String& reference);

/** Exports one Logged ADIF message.

    Logs each consistency problem of the text (one line each). Looks up the latest spot of the record's
    "call", first in sotaSpots, then in potaSpots; without one returns noSpotForCallsignText and does nothing
    else. A SOTA spot adds "sota_ref" (the summit) and, as "comment", the spot's mode; a POTA spot adds "SIG"
    ("POTA"), "SIG_INFO" and "POTA_REF" (the park), the contacted station's fields, so that no logbook takes
    the park for the operator's own. The export only adds: a field the operator logged with a value (its
    name in any case) keeps it, so the operator's comment stays as WSJT-X sent it, and an empty value is
    never written. The reference is appended to exportedReferences. The operator then
    picks the file through saveLocation; on confirmation the whole document is written there with CR LF
    line ends (8-bit, no byte-order mark), replacing any content.

    The completed document goes to onExported (when given) before the dialog opens, so that what else
    takes the contact (the running logbook, the operator's logger) has it whatever the operator answers.

    Returns the empty text when the file was written or the dialog cancelled; otherwise what went wrong,
    which a failed write also logs. onWritten, when given, is called with the text of a file once it
    is written. */
juce::String exportLoggedAdif (const juce::String& adifText,
                               const SpotterBase& sotaSpots,
                               const SpotterBase& potaSpots,
                               LogSaveLocation& saveLocation,
                               juce::StringArray& exportedReferences,
                               juce::int64 nowMs,
                               const std::function<void (const juce::String&)>& onWritten = {},
                               const std::function<void (const juce::ValueTree& document)>& onExported = {});
