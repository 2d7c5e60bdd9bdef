#pragma once

#include "wsjtx/WSJTXHeader.h"

/** A Decode (type 2) as received from WSJT-X: one decoded line. Plain value, any thread; a Reply echoes it. */
struct WSJTXDecode
{
    WSJTXHeader header;
    bool isNew = false;
    juce::uint32 time = 0;            /**< start of the transmission, ms since midnight UTC, kept raw */
    juce::int32 snr = 0;              /**< dB */
    double deltaTime = 0.0;           /**< seconds; kept bit-exact so that a Reply echoes the same 8 bytes */
    juce::uint32 deltaFrequency = 0;  /**< audio offset in Hz */
    juce::String mode;                /**< one-character mode code as sent ("~", "+", "#" ...) */
    juce::String message;             /**< the decoded text */
    bool lowConfidence = false;
    bool offAir = false;
};
