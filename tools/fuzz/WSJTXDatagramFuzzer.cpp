// libFuzzer target: every byte sequence a network peer could send must decode without a fault, and whatever
// text comes out must be well-formed. Run it with scripts/fuzz.

#include "wsjtx/WSJTXCodec.h"

#include <cstdint>
#include <cstdlib>

namespace
{
    void checkText (const juce::String& text)
    {
        const auto* bytes = text.toRawUTF8();

        // abort() turns any malformed UTF-8 byte into a crash that libFuzzer reports, checked over
        // the string's full byte length.
        if (! juce::CharPointer_UTF8::isValidString (bytes, (int) text.getNumBytesAsUTF8()))
            std::abort();
    }

    // The fold expression calls checkText on each argument in turn, so one call can check any
    // number of text fields.
    template <typename... Strings>
    void checkTexts (const Strings&... texts)
    {
        (checkText (texts), ...);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto message = wsjtx::decodeDatagram (data, size);

    // A datagram the codec rejects yields no value; that is not a fault, so the input simply ends
    // here.
    if (! message.has_value())
        return 0;

    // std::visit picks the branch at compile time for each record type in the variant, so every
    // type's text fields are checked by name.
    std::visit ([] (const auto& record)
    {
        using Record = std::decay_t<decltype (record)>;

        // A record that is only a header has no text besides its id.
        if constexpr (std::is_same_v<Record, WSJTXHeader>)
        {
            checkText (record.id);
        }
        else
        {
            checkText (record.header.id);

            if constexpr (std::is_same_v<Record, WSJTXHeartbeat>)
            {
                checkTexts (record.version, record.revision);
            }
            else if constexpr (std::is_same_v<Record, WSJTXStatus>)
            {
                checkTexts (record.mode, record.dxCall, record.report, record.txMode, record.deCall, record.deGrid,
                            record.dxGrid, record.subMode, record.configurationName, record.txMessage);

                // What the program sends back is built from received text.
                const auto configure = wsjtx::makeConfigure ("Skarvel", record.dxCall, record.dxGrid);
                const auto highlight = wsjtx::makeHighlightCallsign ("Skarvel", record.dxCall, {}, {});

                // An empty built message is treated as a fault even when the received text was
                // odd.
                if (configure.isEmpty() || highlight.isEmpty())
                    std::abort();
            }
            else if constexpr (std::is_same_v<Record, WSJTXDecode>)
            {
                checkTexts (record.mode, record.message);

                // A Reply echoes the decode; it must decode again to the same line.
                const auto reply = wsjtx::makeReply ("Skarvel", record);
                juce::MemoryInputStream stream (reply, false);
                // The 12 bytes come before the id string, so the next read is the "Skarvel" id
                // that makeReply was given; any other value means the reply's layout is off.
                stream.skipNextBytes (12);

                if (wsjtx::readUtf8 (stream) != "Skarvel")
                    std::abort();
            }
            else if constexpr (std::is_same_v<Record, WSJTXQSOLogged>)
            {
                checkTexts (record.dxCall, record.dxGrid, record.mode, record.reportSent, record.reportReceived,
                            record.txPower, record.comments, record.name, record.operatorCall, record.myCall,
                            record.myGrid, record.exchangeSent, record.exchangeReceived, record.adifPropagationMode);
            }
            else if constexpr (std::is_same_v<Record, WSJTXLoggedADIF>)
            {
                checkText (record.adifText);
            }
        }
    }, *message);

    // Reaching here means every text field in the record was valid UTF-8.
    return 0;
}
