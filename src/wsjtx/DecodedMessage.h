#pragma once

#include <juce_core/juce_core.h>

/** One decoded line from WSJT-X, timed and classified: who sends, to whom, CQ or sign-off, grid.
    Plain value made by parseDecode on the WSJT-X receive thread; copied freely between threads. */
struct DecodedMessage
{
    juce::int64 receivedTime = -1;      /**< when the Decode was parsed, ms since 1970-01-01 UTC */
    juce::int64 dialFrequency = -1;     /**< dial frequency in Hz the line was heard on; -1 when unknown */
    juce::int32 modeCode = 0;           /**< ModeCode of the decode's mode; 0 when not known */
    juce::int64 decodeTime = -1;        /**< start of the decoded transmission, ms since 1970-01-01 UTC */
    juce::int32 snr = -999;             /**< dB */
    double deltaTime = -999.0;          /**< seconds */
    juce::uint32 deltaFrequency = 0;    /**< audio offset in Hz */
    juce::String sender;                /**< callsign of the transmitting station */
    juce::String receiver;              /**< callsign the line is addressed to (directed lines only) */
    juce::String cqModifier;            /**< the word or number after CQ, DE or QRZ, e.g. "POTA" */
    juce::String grid;                  /**< four-character grid locator given in the line */
    juce::String text;                  /**< the decoded text, trimmed, without the AP marker */
    bool isCQ = false;
    bool isDX = false;                  /**< the CQ is a CQ DX */
    bool isSignoff = false;             /**< the line ends a contact (RRR, RR73, 73, "TNX 73 GL") */
    juce::uint8 apLevel = 0;            /**< WSJT-X's a-priori marker digit 1 to 7; 0 when none */
    juce::String instance;              /**< sender id of the program that decoded it, e.g. "WSJT-X - IC7300" */
};
