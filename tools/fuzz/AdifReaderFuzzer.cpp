// libFuzzer target: every Logged ADIF text a network peer could send must be read without a fault, checked
// without a fault, and what the program writes back must read again as the same document. Run it with
//   scripts/fuzz 600 AdifReaderFuzzer

#include "logs/AdifDocument.h"
#include "wsjtx/WSJTXCodec.h"

#include <cstdint>
#include <cstdlib>

namespace
{
    /** The text as the codec hands it over: the bytes of one utf8 field of a datagram. */
    juce::String receivedText (const std::uint8_t* data, size_t size)
    {
        juce::MemoryOutputStream field;
        field.writeIntBigEndian ((int) size);
        field.write (data, size);

        juce::MemoryInputStream stream (field.getData(), field.getDataSize(), false);
        return wsjtx::readUtf8 (stream);
    }

    /** True when a value holds a section marker: written back, it would split its section. */
    bool holdsMarker (const juce::ValueTree& document)
    {
        for (const auto& section : document)
            for (int i = 0; i < section.getNumProperties(); ++i)
                if (const auto value = section[section.getPropertyName (i)].toString();
                    value.contains ("<EOH>") || value.contains ("<EOR>"))
                    return true;

        return false;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto text = receivedText (data, size);
    const auto document = readAdif (text);
    checkAdif (text);

    if (holdsMarker (document))
        return 0;

    const auto written = writeAdif (document, "\r\n");

    if (! readAdif (written).isEquivalentTo (document) || ! checkAdif (written).isEmpty())
        std::abort();

    return 0;
}
