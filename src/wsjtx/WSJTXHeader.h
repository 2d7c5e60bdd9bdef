#pragma once

#include <juce_core/juce_core.h>

/** The common header that starts every WSJT-X datagram. Plain value, copied freely between threads. */
struct WSJTXHeader
{
    juce::uint32 magic = 0;   /**< always 0xADBCCBDA in a valid datagram */
    juce::uint32 schema = 0;  /**< the sender's protocol schema number; any value is accepted */
    juce::uint32 type = 0;    /**< the message type number (see WSJTXMessageType) */
    juce::String id;          /**< identity of the sending program, e.g. "WSJT-X" */
};
