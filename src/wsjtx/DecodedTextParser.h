#pragma once

#include "radio/Callsigns.h"
#include "wsjtx/DecodedMessage.h"
#include "wsjtx/WSJTXDecode.h"

/*  Reading WSJT-X's decoded lines: who is transmitting, to whom, CQ or not, sign-off or not, which grid.

    The text is classified with a fixed set of regular expressions that are compiled once per process,
    on first use, and only read afterwards, so every function here may be called from any thread. The
    WSJT-X receive thread parses every Decode; call prepareDecodedTextParser() once at start-up so that
    no datagram pays for compiling the patterns.
*/

/** The Decode as a DecodedMessage received at nowMs (ms since 1970-01-01 UTC): started at the Decode's
    time of day on the UTC day of nowMs, mode mapped from WSJT-X's mode character, text classified by
    parseText. */
DecodedMessage parseDecode (const WSJTXDecode& decode, juce::int64 nowMs);

/** The ModeCode of WSJT-X's one-character mode field: "~" FT8, "+" FT4, "`" FST4, "$" JT4, "@" JT9,
    "#" JT65, ":" Q65, "&" MSK; anything else (including "FT8") gives 0. */
int modeCodeFromDecodeMode (const juce::String& mode);

/** Classifies a decoded text into the record's text, apLevel, sender, receiver, cqModifier, grid, isCQ,
    isDX and isSignoff. The text is trimmed and loses a trailing AP marker (" a1" to " a7", with a "?"
    before it); lines that match no known form keep those fields as they were. */
void parseText (DecodedMessage& message, const juce::String& text);

/** Compiles the text patterns now, by parsing one built-in line, so that the first Decode is not slowed
    down by it. Cheap after the first call. */
void prepareDecodedTextParser();

/** The line the detail panel lists for a message: "12:34:45   -7   456  CQ Q1AAA FN42" (UTC time of
    the decode, snr in 3 characters, audio offset in at least 4, then the text); withInstance adds the
    program that decoded it in brackets ("  (JTDX)") when it is known. */
juce::String formatHistoryLine (const DecodedMessage& message, bool withInstance = false);
