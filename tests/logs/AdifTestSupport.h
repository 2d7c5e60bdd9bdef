#pragma once

#include "logs/AdifDocument.h"
#include "wsjtx/DatagramBuilder.h"
#include "wsjtx/WSJTXCodec.h"

#include <gtest/gtest.h>

/** Helpers for the ADIF tests: a document as one line of text, and the Logged ADIF text WSJT-X 2.6.1 sent. */
namespace adiftest
{
    /** "Header[adif_ver=3.1.0] Record[call=Q1AAA|mode=FT8]": every child with its properties in order. */
    inline juce::String describe (const juce::ValueTree& document)
    {
        juce::StringArray sections;

        for (const auto& section : document)
        {
            juce::StringArray fields;

            for (int i = 0; i < section.getNumProperties(); ++i)
            {
                const auto name = section.getPropertyName (i);
                fields.add (name.toString() + "=" + section[name].toString());
            }

            sections.add (section.getType().toString() + "[" + fields.joinIntoString ("|") + "]");
        }

        return sections.joinIntoString (" ");
    }

    /** The ADIF text of the captured Logged ADIF datagram, decoded by the program's own codec. */
    inline juce::String capturedLoggedAdif()
    {
        const auto datagram = DatagramBuilder::fromHex (juce::File (SKARVEL_FIXTURES_DIR).getChildFile ("wsjtx-2.6.1")
                                                            .getChildFile ("12_LoggedADIF.hex").loadFileAsString());
        const auto message = wsjtx::decodeDatagram (datagram.getData(), datagram.getSize());

        if (! message.has_value() || ! std::holds_alternative<WSJTXLoggedADIF> (*message))
        {
            ADD_FAILURE() << "the capture does not decode as a Logged ADIF";
            return {};
        }

        return std::get<WSJTXLoggedADIF> (*message).adifText;
    }
}
