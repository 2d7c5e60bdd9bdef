#pragma once

#include "wsjtx/WSJTXHeader.h"

/** A Heartbeat (type 0) as received from WSJT-X. Plain value, copied freely between threads. */
struct WSJTXHeartbeat
{
    WSJTXHeader header;
    juce::uint32 maxSchema = 0;
    juce::String version;
    juce::String revision;
};
