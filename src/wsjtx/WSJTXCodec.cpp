/*
 * Parses and builds the big-endian datagrams of the WSJT-X UDP protocol. decodeDatagram reads the
 * header, then dispatches on the type to a reader that fills one message struct field by field in
 * wire order. Each make function writes a header followed by the fields of one outgoing message.
 * Strings travel as a 32-bit byte count followed by UTF-8 bytes. A truncated datagram never fails
 * to parse: its missing fields read as zero, false or empty.
 */
#include "wsjtx/WSJTXCodec.h"

#include "radio/Utf8Text.h"

#include <cstring>

namespace wsjtx
{
namespace
{
    //==============================================================================
    // Little readers over the datagram. The stream's own readers already return 0 / false
    // when too few bytes remain, which is exactly how a truncated field must read.

    juce::uint32 readUInt32 (juce::MemoryInputStream& stream)  { return (juce::uint32) stream.readIntBigEndian(); }
    juce::int32  readInt32  (juce::MemoryInputStream& stream)  { return (juce::int32) stream.readIntBigEndian(); }
    // The cast keeps all 64 bits, so a value above the signed range comes through bit for bit.
    juce::uint64 readUInt64 (juce::MemoryInputStream& stream)  { return (juce::uint64) stream.readInt64BigEndian(); }
    // The cast keeps the raw byte, so 0xFF reads as 255.
    juce::uint8  readUInt8  (juce::MemoryInputStream& stream)  { return (juce::uint8) stream.readByte(); }
    bool         readBool   (juce::MemoryInputStream& stream)  { return stream.readBool(); }

    double readDouble (juce::MemoryInputStream& stream)
    {
        // A double travels as its 64 IEEE 754 bits in big-endian order, and memcpy copies those
        // bits into the double unchanged.
        const auto bits = stream.readInt64BigEndian();
        double value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    size_t bytesLeft (juce::MemoryInputStream& stream)
    {
        // Used to check a length prefix against what the datagram really holds before any bytes
        // are touched.
        return (size_t) (stream.getDataSize() - (size_t) stream.getPosition());
    }

    /** Skips a Qt string (UTF-16 with a byte count; 0xFFFFFFFF for null) and tells whether it was the given ASCII text. */
    bool skipQtString (juce::MemoryInputStream& stream, const char* asciiToCompare = nullptr)
    {
        const auto count = readUInt32 (stream);

        // A null string has no body, so nothing is skipped and it never matches.
        if (count == nullStringMarker)
            return false;

        // The pointer is taken before skipping, so it points at the string's body for the
        // comparison below.
        const auto* start = static_cast<const juce::uint8*> (stream.getData()) + stream.getPosition();
        const auto available = bytesLeft (stream);
        // A count larger than what remains skips only to the end, and such a string is never
        // reported as a match.
        const auto toSkip = juce::jmin ((size_t) count, available);
        stream.skipNextBytes ((juce::int64) toSkip);

        // Qt counts the bytes of the UTF-16 text, so an ASCII text matches only a count of twice
        // its length. "OffsetFromUtc" has 13 characters and needs a count of 26.
        if (asciiToCompare == nullptr || toSkip != (size_t) count || count != 2 * std::strlen (asciiToCompare))
            return false;

        // Each character must appear as a zero high byte followed by its ASCII byte, which is
        // big-endian UTF-16 limited to ASCII.
        for (size_t i = 0; i < count / 2; ++i)
            if (start[2 * i] != 0 || start[2 * i + 1] != (juce::uint8) asciiToCompare[i])
                return false;

        return true;
    }

    /** Skips a Qt time zone: its id, and for a fixed offset from UTC the id's details that follow it. */
    void skipTimeZone (juce::MemoryInputStream& stream)
    {
        // Only a zone whose id reads "OffsetFromUtc" is followed by the extra fields below. For
        // any other id, the id is the whole record.
        if (skipQtString (stream, "OffsetFromUtc"))
        {
            skipQtString (stream);   // id
            readInt32 (stream);      // offset in seconds
            skipQtString (stream);   // name
            skipQtString (stream);   // abbreviation
            readInt32 (stream);      // territory
            skipQtString (stream);   // comment
        }
    }

    //==============================================================================
    WSJTXHeartbeat readHeartbeat (juce::MemoryInputStream& stream, const WSJTXHeader& header)
    {
        WSJTXHeartbeat m;
        m.header = header;
        // Each field is read in the order the sender writes it; a read out of place would shift
        // every later field.
        m.maxSchema = readUInt32 (stream);
        m.version = readUtf8 (stream);
        m.revision = readUtf8 (stream);
        return m;
    }

    WSJTXStatus readStatus (juce::MemoryInputStream& stream, const WSJTXHeader& header)
    {
        WSJTXStatus m;
        m.header = header;
        // The frequency is a 64-bit unsigned value in Hz as the sender gives it. A datagram that
        // ends early leaves this and the later fields zero, false or empty.
        m.dialFrequency = readUInt64 (stream);
        m.mode = readUtf8 (stream);
        m.dxCall = readUtf8 (stream);
        m.report = readUtf8 (stream);
        m.txMode = readUtf8 (stream);
        m.txEnabled = readBool (stream);
        m.transmitting = readBool (stream);
        m.decoding = readBool (stream);
        m.rxDF = readUInt32 (stream);
        m.txDF = readUInt32 (stream);
        m.deCall = readUtf8 (stream);
        m.deGrid = readUtf8 (stream);
        m.dxGrid = readUtf8 (stream);
        m.txWatchdog = readBool (stream);
        m.subMode = readUtf8 (stream);
        m.fastMode = readBool (stream);
        // One byte on the wire, unlike the 32-bit fields around it.
        m.specialOperationMode = readUInt8 (stream);
        m.frequencyTolerance = readUInt32 (stream);
        m.trPeriod = readUInt32 (stream);
        m.configurationName = readUtf8 (stream);

        // The transmitted message is a trailing field that a sender may leave out, so it is read
        // only while bytes remain.
        if (! stream.isExhausted())
            m.txMessage = readUtf8 (stream);

        return m;
    }

    WSJTXDecode readDecode (juce::MemoryInputStream& stream, const WSJTXHeader& header)
    {
        WSJTXDecode m;
        m.header = header;
        m.isNew = readBool (stream);
        m.time = readUInt32 (stream);
        // The SNR is signed on the wire and read as signed, so -15 stays -15.
        m.snr = readInt32 (stream);
        m.deltaTime = readDouble (stream);
        m.deltaFrequency = readUInt32 (stream);
        m.mode = readUtf8 (stream);
        m.message = readUtf8 (stream);
        m.lowConfidence = readBool (stream);
        m.offAir = readBool (stream);
        return m;
    }

    WSJTXQSOLogged readQSOLogged (juce::MemoryInputStream& stream, const WSJTXHeader& header)
    {
        WSJTXQSOLogged m;
        m.header = header;
        // Both times come back from readDateTime as milliseconds since the Unix epoch.
        m.dateTimeOff = readDateTime (stream);
        m.dxCall = readUtf8 (stream);
        m.dxGrid = readUtf8 (stream);
        m.txFrequency = readUInt64 (stream);
        m.mode = readUtf8 (stream);
        m.reportSent = readUtf8 (stream);
        m.reportReceived = readUtf8 (stream);
        m.txPower = readUtf8 (stream);
        m.comments = readUtf8 (stream);
        m.name = readUtf8 (stream);
        m.dateTimeOn = readDateTime (stream);
        m.operatorCall = readUtf8 (stream);
        m.myCall = readUtf8 (stream);
        m.myGrid = readUtf8 (stream);
        m.exchangeSent = readUtf8 (stream);
        m.exchangeReceived = readUtf8 (stream);
        m.adifPropagationMode = readUtf8 (stream);
        return m;
    }

    WSJTXLoggedADIF readLoggedADIF (juce::MemoryInputStream& stream, const WSJTXHeader& header)
    {
        WSJTXLoggedADIF m;
        m.header = header;
        m.adifText = readUtf8 (stream);
        return m;
    }

    //==============================================================================
    void writeUInt32 (juce::OutputStream& stream, juce::uint32 value)  { stream.writeIntBigEndian ((int) value); }
    void writeUInt16 (juce::OutputStream& stream, juce::uint16 value)  { stream.writeShortBigEndian ((short) value); }
    void writeUInt8  (juce::OutputStream& stream, juce::uint8 value)   { stream.writeByte ((char) value); }
    void writeBool   (juce::OutputStream& stream, bool value)          { writeUInt8 (stream, value ? 1 : 0); }

    void writeDouble (juce::OutputStream& stream, double value)
    {
        juce::int64 bits;
        std::memcpy (&bits, &value, sizeof (bits));
        stream.writeInt64BigEndian (bits);
    }

    /** Outgoing messages are small: 256 bytes cover them all without a reallocation. */
    constexpr size_t initialMessageSize = 256;
}

//==============================================================================
juce::String readUtf8 (juce::MemoryInputStream& stream)
{
    const auto count = readUInt32 (stream);

    // Zero and the null marker both read as an empty string. A count above maxDatagramSize cannot
    // fit in any datagram and is refused before any bytes are read.
    if (count == 0 || count == nullStringMarker || count > (juce::uint32) maxDatagramSize)
        return {};

    // If the string is longer than what remains, the stream moves to its end, so every later field
    // reads as zero or empty.
    if (bytesLeft (stream) < count)
    {
        stream.setPosition ((juce::int64) stream.getDataSize());
        return {};
    }

    const auto* bytes = static_cast<const juce::uint8*> (stream.getData()) + stream.getPosition();
    stream.skipNextBytes ((juce::int64) count);
    // The bytes are decoded from the datagram's own buffer after the position has already moved
    // past them.
    return decodeUtf8 (bytes, count);
}

juce::int64 readDateTime (juce::MemoryInputStream& stream)
{
    constexpr juce::int64 julianDayOfUnixEpoch = 2440588;
    constexpr juce::int64 millisecondsPerDay = 86400000;

    // Read as a 64-bit Julian day number, the milliseconds into that day, and a one-byte time
    // spec.
    const auto julianDay = stream.readInt64BigEndian();
    const auto milliseconds = readUInt32 (stream);
    const auto timeSpec = readUInt8 (stream);

    // A spec of 2 is followed by one 32-bit value and a spec of 3 by a time-zone record. Both are
    // skipped because the result counts only the day and the milliseconds. Other specs have no
    // trailing data.
    if (timeSpec == 2)
        readInt32 (stream);
    else if (timeSpec == 3)
        skipTimeZone (stream);

    // Wrap-around arithmetic: a day number far outside any calendar gives a meaningless
    // time rather than undefined behaviour; every real date gives the exact result.
    const auto days = (juce::uint64) julianDay - (juce::uint64) julianDayOfUnixEpoch;
    // For example, day 2440589 and 3600000 ms give days = 1, and 86400000 + 3600000 = 90000000 ms,
    // which is one day and one hour after the epoch.
    return (juce::int64) (days * (juce::uint64) millisecondsPerDay + (juce::uint64) milliseconds);
}

std::optional<Message> decodeDatagram (const void* data, size_t numBytes)
{
    // Four bytes are the smallest input that holds the magic number, which is checked first.
    if (data == nullptr || numBytes < 4)
        return std::nullopt;

    juce::MemoryInputStream stream (data, numBytes, false);

    WSJTXHeader header;
    header.magic = readUInt32 (stream);

    // A datagram that does not start with the magic number is dropped before the rest is parsed.
    if (header.magic != magicNumber)
        return std::nullopt;

    header.schema = readUInt32 (stream);
    header.type = readUInt32 (stream);
    header.id = readUtf8 (stream);

    // Clear and WSPRDecode are passed on with their header alone and their bodies left unread. Any
    // other unknown type yields no message.
    switch (header.type)
    {
        case (juce::uint32) WSJTXMessageType::Heartbeat:   return Message (readHeartbeat (stream, header));
        case (juce::uint32) WSJTXMessageType::Status:      return Message (readStatus (stream, header));
        case (juce::uint32) WSJTXMessageType::Decode:      return Message (readDecode (stream, header));
        case (juce::uint32) WSJTXMessageType::Clear:       return Message (header);
        case (juce::uint32) WSJTXMessageType::QSOLogged:   return Message (readQSOLogged (stream, header));
        case (juce::uint32) WSJTXMessageType::WSPRDecode:  return Message (header);
        case (juce::uint32) WSJTXMessageType::LoggedADIF:  return Message (readLoggedADIF (stream, header));
        default:                                           return std::nullopt;
    }
}

//==============================================================================
void writeUtf8 (juce::OutputStream& stream, const juce::String& text)
{
    // The count is in bytes, not characters, so "é" counts 2. Empty text writes a count of 0,
    // which readUtf8 reads back as empty.
    const auto numBytes = text.getNumBytesAsUTF8();
    writeUInt32 (stream, (juce::uint32) numBytes);
    stream.write (text.toRawUTF8(), numBytes);
}

void writeHeader (juce::OutputStream& stream, WSJTXMessageType type, const juce::String& id)
{
    writeUInt32 (stream, magicNumber);
    // Outgoing messages always declare outgoingSchema, whatever schema the received messages use.
    writeUInt32 (stream, outgoingSchema);
    writeUInt32 (stream, (juce::uint32) type);
    writeUtf8 (stream, id);
}

void writeColour (juce::OutputStream& stream, juce::Colour colour)
{
    // A zero ARGB value (fully transparent black) is sent as an invalid colour: spec byte 0 and
    // five zero 16-bit fields. HighlightBook's none style relies on this to un-colour a call.
    if (colour.getARGB() == 0)
    {
        writeUInt8 (stream, 0);

        for (int i = 0; i < 5; ++i)
            writeUInt16 (stream, 0);

        return;
    }

    // Spec byte 1, then alpha, red, green and blue, each widened from 8 to 16 bits. 255 * 257 =
    // 65535 and 128 * 257 = 32896, so full scale and half scale map exactly.
    writeUInt8 (stream, 1);

    for (auto component : { colour.getAlpha(), colour.getRed(), colour.getGreen(), colour.getBlue() })
        writeUInt16 (stream, (juce::uint16) (component * 257));

    // The fifth 16-bit field is zero, so a valid and an invalid colour both take 11 bytes.
    writeUInt16 (stream, 0);
}

//==============================================================================
juce::MemoryBlock makeReply (const juce::String& id, const WSJTXDecode& decode)
{
    // The decode's fields are echoed in the order readDecode reads them, without isNew and offAir,
    // and a modifier byte is added at the end.
    juce::MemoryOutputStream stream (initialMessageSize);
    writeHeader (stream, WSJTXMessageType::Reply, id);
    writeUInt32 (stream, decode.time);
    // The signed SNR is sent as its 32-bit pattern, so -15 goes out as 0xFFFFFFF1.
    writeUInt32 (stream, (juce::uint32) decode.snr);
    writeDouble (stream, decode.deltaTime);
    writeUInt32 (stream, decode.deltaFrequency);
    writeUtf8 (stream, decode.mode);
    writeUtf8 (stream, decode.message);
    writeBool (stream, decode.lowConfidence);
    writeUInt8 (stream, 0);   // no keyboard modifier
    return stream.getMemoryBlock();
}

juce::MemoryBlock makeClear (const juce::String& id)
{
    juce::MemoryOutputStream stream (initialMessageSize);
    writeHeader (stream, WSJTXMessageType::Clear, id);
    writeUInt8 (stream, 2);   // both decode windows
    return stream.getMemoryBlock();
}

juce::MemoryBlock makeHighlightCallsign (const juce::String& id, const juce::String& callsign,
                                         juce::Colour background, juce::Colour foreground)
{
    juce::MemoryOutputStream stream (initialMessageSize);
    writeHeader (stream, WSJTXMessageType::HighlightCallsign, id);
    writeUtf8 (stream, callsign);
    writeColour (stream, background);
    writeColour (stream, foreground);
    writeBool (stream, false);   // highlight every occurrence, not only the last
    return stream.getMemoryBlock();
}

juce::MemoryBlock makeConfigure (const juce::String& id, const juce::String& dxCall, const juce::String& dxGrid)
{
    // All bits set tells WSJT-X to leave a numeric field as it is, as an empty string does for a
    // text field.
    constexpr juce::uint32 unchanged = 0xffffffffu;

    juce::MemoryOutputStream stream (initialMessageSize);
    writeHeader (stream, WSJTXMessageType::Configure, id);
    writeUtf8 (stream, {});                       // mode: unchanged
    writeUInt32 (stream, unchanged);              // frequency tolerance
    writeUtf8 (stream, {});                       // sub-mode: unchanged
    writeBool (stream, false);                    // fast mode
    writeUInt32 (stream, unchanged);              // T/R period
    writeUInt32 (stream, unchanged);              // Rx DF
    writeUtf8 (stream, dxCall);
    // Only the first four characters of the grid go out, so "AB12cd" is sent as "AB12"; a shorter
    // grid is sent whole.
    writeUtf8 (stream, dxGrid.substring (0, 4));
    writeBool (stream, true);                     // generate the standard messages
    return stream.getMemoryBlock();
}

juce::MemoryBlock makeLoggedAdif (const juce::String& id, const juce::String& adifText)
{
    // Sized for the header plus the ADIF text, which can be much larger than the other messages.
    juce::MemoryOutputStream stream (initialMessageSize + (size_t) adifText.getNumBytesAsUTF8());
    writeHeader (stream, WSJTXMessageType::LoggedADIF, id);
    writeUtf8 (stream, adifText);
    return stream.getMemoryBlock();
}
}
