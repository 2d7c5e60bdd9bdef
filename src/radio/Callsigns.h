#pragma once

#include <juce_core/juce_core.h>

/*  Callsign helpers used across the program. Stateless; any thread. */

/** The longest of the parts of a callsign split at every "/": "Q3/Q1AAA/P" gives "Q1AAA". Among parts of
    equal length the first wins ("Q2BB/Q4CC" gives "Q2BB"); an empty callsign gives an empty string. */
juce::String baseCallsign (const juce::String& callsign);

/** True when the base callsign has the usual shape: one to three letters or digits, a digit, then one to
    three letters or digits (upper case). */
bool isValidCallsign (const juce::String& callsign);

/** A callsign as the program keeps and compares the operator's own: trimmed of white space and in upper
    case, as WSJT-X sends every callsign ("  k9spk/p " gives "K9SPK/P"). */
juce::String normalisedCallsign (const juce::String& callsign);
