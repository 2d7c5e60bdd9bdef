#pragma once

#include "wsjtx/WSJTXDecode.h"
#include "wsjtx/WSJTXHeartbeat.h"
#include "wsjtx/WSJTXLoggedADIF.h"
#include "wsjtx/WSJTXMessageType.h"
#include "wsjtx/WSJTXQSOLogged.h"
#include "wsjtx/WSJTXStatus.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <variant>

/** Reading and writing WSJT-X UDP datagrams (the protocol's big-endian Qt data-stream layout).
    Stateless free functions; safe on any thread.
*/
namespace wsjtx
{
    /** The first four bytes of every datagram. */
    constexpr juce::uint32 magicNumber = 0xadbccbdau;

    /** The schema number written into outgoing headers. */
    constexpr juce::uint32 outgoingSchema = 2;

    /** No datagram longer than this is received; no string longer than this is read. */
    constexpr int maxDatagramSize = 4096;

    /** The byte count that stands for a null string. */
    constexpr juce::uint32 nullStringMarker = 0xffffffffu;

    /** One decoded datagram: Clear and WSPRDecode are delivered as a bare header (tell them apart by type). */
    using Message = std::variant<WSJTXHeader, WSJTXHeartbeat, WSJTXStatus, WSJTXDecode, WSJTXQSOLogged, WSJTXLoggedADIF>;

    //==============================================================================
    /** Reads a utf8 string field: empty for a null, empty or over-long (above 4096 bytes) count, and for
        a string cut short by the end of the datagram. Invalid UTF-8 sequences read as U+FFFD.
    */
    juce::String readUtf8 (juce::MemoryInputStream& stream);

    /** Reads a date-time field and returns milliseconds since 1970-01-01 00:00 UTC. The offset that follows
        time-spec 2 and the time-zone that follows time-spec 3 are read and skipped; neither alters the result.
    */
    juce::int64 readDateTime (juce::MemoryInputStream& stream);

    /** Decodes one datagram. Returns nothing when the datagram is to be ignored (too short for the magic
        number, a wrong magic number, or a type the program does not read). Never fails on truncated input:
        missing fields read as zero, false or empty.
    */
    std::optional<Message> decodeDatagram (const void* data, size_t numBytes);

    //==============================================================================
    /** Writes a utf8 string field: the UTF-8 byte count, then the bytes (an empty string as count 0). */
    void writeUtf8 (juce::OutputStream& stream, const juce::String& text);

    /** Writes the common header: magic, schema 2, the type, then the sender's id. */
    void writeHeader (juce::OutputStream& stream, WSJTXMessageType type, const juce::String& id);

    /** Writes a colour field; a colour whose ARGB value is 0 is written as the invalid colour (no colour). */
    void writeColour (juce::OutputStream& stream, juce::Colour colour);

    //==============================================================================
    /** A Reply asking WSJT-X to answer the given decoded line, echoing its fields exactly as received. */
    juce::MemoryBlock makeReply (const juce::String& id, const WSJTXDecode& decode);

    /** A Clear of both decode windows. */
    juce::MemoryBlock makeClear (const juce::String& id);

    /** A HighlightCallsign; background and foreground of 0 remove the highlight. */
    juce::MemoryBlock makeHighlightCallsign (const juce::String& id, const juce::String& callsign,
                                             juce::Colour background, juce::Colour foreground);

    /** A Configure that changes only the DX call and DX grid (cut to four characters). */
    juce::MemoryBlock makeConfigure (const juce::String& id, const juce::String& dxCall, const juce::String& dxGrid);

    /** A Logged ADIF carrying one contact as ADIF text, laid out as WSJT-X 2.6.1 sends it to loggers:
        the header (schema 2) and the text as one utf8 field. */
    juce::MemoryBlock makeLoggedAdif (const juce::String& id, const juce::String& adifText);
}
