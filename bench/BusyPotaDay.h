#pragma once

#include "wsjtx/WSJTXDecode.h"

/** What the benchmarks of the receive path hear on a busy POTA day: the spotted activators' callsigns
    and their CQs, one Decode at a time. */
namespace busyday
{
    /** The callsign of the i-th activator on the air. */
    inline juce::String callsignOf (int i)   { return "Q" + juce::String (i % 10) + "P" + juce::String (i); }

    /** A new FT8 Decode heard at the time of day of nowMs; its message is filled in per iteration. */
    inline WSJTXDecode cqDecode (juce::int64 nowMs)
    {
        WSJTXDecode decode;
        decode.isNew = true;
        decode.time = (juce::uint32) (nowMs % 86400000);
        decode.snr = -12;
        decode.deltaTime = 0.2;
        decode.deltaFrequency = 1234;
        decode.mode = "~";
        decode.header.id = "WSJT-X";
        return decode;
    }

    /** 64 CQs of spotted activators, to be used in turn. */
    inline juce::StringArray cqLines()
    {
        juce::StringArray lines;

        for (int i = 0; i < 64; ++i)
            lines.add ("CQ POTA " + callsignOf (i * 7) + " JN47");

        return lines;
    }
}
