/*
 * Tests the wsjtx codec against captured datagrams and hand-built ones. Each capture is a hex file
 * with a line in decoded.jsonl holding its expected fields. decodeDatagram turns bytes into a
 * wsjtx::Message variant, or into nothing for rejected or ignored datagrams. The field readers are
 * checked on streams for counts, truncation and the position they leave, and the message writers
 * are compared byte for byte as hex.
 */
#include "DatagramBuilder.h"
#include "wsjtx/WSJTXCodec.h"

#include <gtest/gtest.h>

namespace
{
    juce::File fixturesFolder()
    {
        return juce::File (SKARVEL_FIXTURES_DIR).getChildFile ("wsjtx-2.6.1");
    }

    std::optional<wsjtx::Message> decode (const juce::MemoryBlock& block)
    {
        return wsjtx::decodeDatagram (block.getData(), block.getSize());
    }

    // On a missing or different record, adds a failure and returns a default Record, so the test
    // goes on without crashing.
    template <typename Record>
    Record decodeAs (const juce::MemoryBlock& block)
    {
        auto message = decode (block);

        if (! message.has_value() || ! std::holds_alternative<Record> (*message))
        {
            ADD_FAILURE() << "datagram did not decode to the expected record";
            return {};
        }

        return std::get<Record> (*message);
    }

    /** "hh:mm:ss.mmm" as milliseconds since midnight. */
    juce::int64 parseTimeOfDay (const juce::String& text)
    {
        // Worked example: "00:01:02.500" splits into 0, 1 and "02.500", giving (0*3600 +
        // 1*60)*1000 + 2500 = 62500 ms; the seconds keep their fraction and are rounded to whole
        // ms.
        const auto parts = juce::StringArray::fromTokens (text, ":", {});
        return (parts[0].getLargeIntValue() * 3600 + parts[1].getLargeIntValue() * 60) * 1000
             + juce::roundToInt (parts[2].getDoubleValue() * 1000.0);
    }

    juce::int64 expectedDateTime (const juce::var& dateTime)
    {
        // Julian day 2440588 maps to 0, each day adds 86400000 ms, and the time of day is added on
        // top; this is the scale that readDateTime returns.
        return ((juce::int64) dateTime["julian_day"] - 2440588) * 86400000 + parseTimeOfDay (dateTime["time"]);
    }

    // number, text and flag each report a missing key as a failure but still return a value, so
    // one absent field fails on its own without stopping the record's other checks.
    juce::int64 number (const juce::var& record, const char* key)
    {
        EXPECT_TRUE (record.hasProperty (key)) << key;
        return (juce::int64) record[key];
    }

    juce::String text (const juce::var& record, const char* key)
    {
        EXPECT_TRUE (record.hasProperty (key)) << key;
        return record[key].toString();   // a null string reads as empty
    }

    bool flag (const juce::var& record, const char* key)
    {
        EXPECT_TRUE (record.hasProperty (key)) << key;
        return (bool) record[key];
    }

    void expectHeader (const WSJTXHeader& header, const juce::var& expected)
    {
        EXPECT_EQ (header.magic, (juce::uint32) number (expected, "magic"));
        EXPECT_EQ (header.schema, (juce::uint32) number (expected, "schema"));
        EXPECT_EQ (header.type, (juce::uint32) number (expected, "type"));
        EXPECT_EQ (header.id, text (expected, "id"));
    }

    void expectMatches (const wsjtx::Message& message, const juce::var& e)
    {
        // std::visit instantiates the lambda for each alternative, and if constexpr picks that
        // record's comparisons; header-only records and types with no branch compare just the
        // header.
        std::visit ([&e] (const auto& record)
        {
            using Record = std::decay_t<decltype (record)>;

            if constexpr (std::is_same_v<Record, WSJTXHeader>)
            {
                expectHeader (record, e);
            }
            else
            {
                expectHeader (record.header, e);

                if constexpr (std::is_same_v<Record, WSJTXHeartbeat>)
                {
                    EXPECT_EQ (record.maxSchema, number (e, "max_schema"));
                    EXPECT_EQ (record.version, text (e, "version"));
                    EXPECT_EQ (record.revision, text (e, "revision"));
                }
                else if constexpr (std::is_same_v<Record, WSJTXStatus>)
                {
                    EXPECT_EQ ((juce::int64) record.dialFrequency, number (e, "dial_frequency"));
                    EXPECT_EQ (record.mode, text (e, "mode"));
                    EXPECT_EQ (record.dxCall, text (e, "dx_call"));
                    EXPECT_EQ (record.report, text (e, "report"));
                    EXPECT_EQ (record.txMode, text (e, "tx_mode"));
                    EXPECT_EQ (record.txEnabled, flag (e, "tx_enabled"));
                    EXPECT_EQ (record.transmitting, flag (e, "transmitting"));
                    EXPECT_EQ (record.decoding, flag (e, "decoding"));
                    EXPECT_EQ (record.rxDF, number (e, "rx_df"));
                    EXPECT_EQ (record.txDF, number (e, "tx_df"));
                    EXPECT_EQ (record.deCall, text (e, "de_call"));
                    EXPECT_EQ (record.deGrid, text (e, "de_grid"));
                    EXPECT_EQ (record.dxGrid, text (e, "dx_grid"));
                    EXPECT_EQ (record.txWatchdog, flag (e, "tx_watchdog"));
                    EXPECT_EQ (record.subMode, text (e, "sub_mode"));
                    EXPECT_EQ (record.fastMode, flag (e, "fast_mode"));
                    EXPECT_EQ (record.specialOperationMode, number (e, "special_op_mode"));
                    EXPECT_EQ (record.frequencyTolerance, number (e, "frequency_tolerance"));
                    EXPECT_EQ (record.trPeriod, number (e, "tr_period"));
                    EXPECT_EQ (record.configurationName, text (e, "configuration_name"));
                    EXPECT_EQ (record.txMessage, text (e, "tx_message"));
                }
                else if constexpr (std::is_same_v<Record, WSJTXDecode>)
                {
                    EXPECT_EQ (record.isNew, flag (e, "new"));
                    // Decode times are held as ms since midnight, so the recorded text is
                    // converted the same way before comparing.
                    EXPECT_EQ (record.time, parseTimeOfDay (text (e, "time")));
                    EXPECT_EQ (record.snr, number (e, "snr"));
                    EXPECT_DOUBLE_EQ (record.deltaTime, (double) e["delta_time"]);
                    EXPECT_EQ (record.deltaFrequency, number (e, "delta_frequency"));
                    EXPECT_EQ (record.mode, text (e, "mode"));
                    EXPECT_EQ (record.message, text (e, "message"));
                    EXPECT_EQ (record.lowConfidence, flag (e, "low_confidence"));
                    EXPECT_EQ (record.offAir, flag (e, "off_air"));
                }
                else if constexpr (std::is_same_v<Record, WSJTXQSOLogged>)
                {
                    // Date-times are recorded as a Julian day plus a time-of-day text, and
                    // expectedDateTime converts them to the decoder's ms scale.
                    EXPECT_EQ (record.dateTimeOff, expectedDateTime (e["datetime_off"]));
                    EXPECT_EQ (record.dxCall, text (e, "dx_call"));
                    EXPECT_EQ (record.dxGrid, text (e, "dx_grid"));
                    EXPECT_EQ ((juce::int64) record.txFrequency, number (e, "tx_frequency"));
                    EXPECT_EQ (record.mode, text (e, "mode"));
                    EXPECT_EQ (record.reportSent, text (e, "report_sent"));
                    EXPECT_EQ (record.reportReceived, text (e, "report_received"));
                    EXPECT_EQ (record.txPower, text (e, "tx_power"));
                    EXPECT_EQ (record.comments, text (e, "comments"));
                    EXPECT_EQ (record.name, text (e, "name"));
                    EXPECT_EQ (record.dateTimeOn, expectedDateTime (e["datetime_on"]));
                    EXPECT_EQ (record.operatorCall, text (e, "operator_call"));
                    EXPECT_EQ (record.myCall, text (e, "my_call"));
                    EXPECT_EQ (record.myGrid, text (e, "my_grid"));
                    EXPECT_EQ (record.exchangeSent, text (e, "exchange_sent"));
                    EXPECT_EQ (record.exchangeReceived, text (e, "exchange_received"));
                    EXPECT_EQ (record.adifPropagationMode, text (e, "adif_propagation_mode"));
                }
                else if constexpr (std::is_same_v<Record, WSJTXLoggedADIF>)
                {
                    EXPECT_EQ (record.adifText, text (e, "adif_text"));
                }
            }
        }, message);
    }

    juce::MemoryBlock fixture (const juce::String& name)
    {
        return DatagramBuilder::fromHex (fixturesFolder().getChildFile (name).loadFileAsString());
    }
}

//==============================================================================
TEST (WSJTXCodec, everyCapturedDatagramDecodesToItsRecordedValues)
{
    juce::StringArray lines;
    // One JSON object per non-empty line, each naming its capture and byte count; the line count
    // must equal the number of hex files, so no capture goes unchecked.
    lines.addLines (fixturesFolder().getChildFile ("decoded.jsonl").loadFileAsString());
    lines.removeEmptyStrings();

    const auto hexFiles = fixturesFolder().findChildFiles (juce::File::findFiles, false, "*.hex");
    ASSERT_FALSE (hexFiles.isEmpty());
    ASSERT_EQ (lines.size(), hexFiles.size()) << "one recorded line per capture";

    for (const auto& line : lines)
    {
        const auto expected = juce::JSON::parse (line);
        const auto fileName = expected["file"].toString();
        SCOPED_TRACE (fileName.toStdString());

        const auto datagram = fixture (fileName);
        // The byte count catches a hex file whose parsed length differs from the recorded one.
        ASSERT_EQ ((juce::int64) datagram.getSize(), number (expected, "bytes"));

        const auto message = decode (datagram);
        const auto type = (juce::uint32) number (expected, "type");

        // Close datagrams must decode to nothing, and that is all the loop checks for them.
        if (type == (juce::uint32) WSJTXMessageType::Close)
        {
            EXPECT_FALSE (message.has_value());
            continue;
        }

        ASSERT_TRUE (message.has_value());
        expectMatches (*message, expected);

        // Clear and WSPR decode come back as a bare WSJTXHeader, and every other decoded type must
        // be its own record.
        const bool bareHeader = type == (juce::uint32) WSJTXMessageType::Clear
                             || type == (juce::uint32) WSJTXMessageType::WSPRDecode;
        EXPECT_EQ (std::holds_alternative<WSJTXHeader> (*message), bareHeader);
    }
}

TEST (WSJTXCodec, everyTruncationOfACaptureDecodesWithoutFailing)
{
    for (const auto& file : fixturesFolder().findChildFiles (juce::File::findFiles, false, "*.hex"))
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        const auto datagram = DatagramBuilder::fromHex (file.loadFileAsString());
        const auto complete = decode (datagram);

        // Under 4 bytes the magic is incomplete and nothing decodes. From 12 bytes on, with the
        // header complete, each prefix must decode to the same alternative as the whole datagram;
        // for Close, both sides give -1.
        for (size_t length = 0; length < datagram.getSize(); ++length)
        {
            const auto message = wsjtx::decodeDatagram (datagram.getData(), length);

            if (length < 4)
                EXPECT_FALSE (message.has_value());
            else if (length < 12)   // schema or type cut off: reads as 0, a heartbeat
                EXPECT_TRUE (message.has_value() && std::holds_alternative<WSJTXHeartbeat> (*message));
            else
                EXPECT_EQ (message.has_value() ? (int) message->index() : -1,
                           complete.has_value() ? (int) complete->index() : -1) << "length " << length;
        }
    }
}

TEST (WSJTXCodec, statusEndingAfterConfigurationNameHasNoTxMessage)
{
    auto full = fixture ("01_Status_transmitting_txmsg_padded.hex");
    const auto complete = decodeAs<WSJTXStatus> (full);
    ASSERT_EQ (complete.txMessage, "W9XYZ K9SPK EN52                     ");

    // Cut just before the tx message's length field.
    const auto cutAt = full.getSize() - 4 - (size_t) complete.txMessage.getNumBytesAsUTF8();
    // The tx message is the last field, so removing its 4-byte length and its UTF-8 bytes,
    // trailing spaces included, ends the datagram right after the configuration name.
    juce::MemoryBlock cut (full.getData(), cutAt);
    const auto status = decodeAs<WSJTXStatus> (cut);

    // Earlier fields still decode as in the full capture; only the absent tx message is empty.
    EXPECT_TRUE (status.txMessage.isEmpty());
    EXPECT_EQ (status.configurationName, "Default");
    EXPECT_EQ (status.dxCall, "W9XYZ");
    EXPECT_TRUE (status.transmitting);
    EXPECT_EQ (status.trPeriod, 0xffffffffu);
}

TEST (WSJTXCodec, headerChecksAndIgnoredTypes)
{
    // Three bytes cannot hold the magic, and the second datagram has a full header whose magic
    // differs from 0xadbccbda in its last byte, so both are rejected.
    EXPECT_FALSE (decode (DatagramBuilder().bytes ({ 0xad, 0xbc, 0xcb }).block()).has_value());
    EXPECT_FALSE (decode (DatagramBuilder().u32 (0xadbccbdb).u32 (2).u32 (0).utf8 ("WSJT-X").block()).has_value());
    EXPECT_FALSE (wsjtx::decodeDatagram (nullptr, 0).has_value());

    // Only the magic number: a heartbeat with everything else zero or empty.
    const auto bare = decodeAs<WSJTXHeartbeat> (DatagramBuilder().u32 (0xadbccbda).block());
    EXPECT_EQ (bare.header.magic, 0xadbccbdau);
    EXPECT_EQ (bare.header.schema, 0u);
    EXPECT_TRUE (bare.header.id.isEmpty());
    EXPECT_EQ (bare.maxSchema, 0u);
    EXPECT_TRUE (bare.version.isEmpty());

    // Each listed type, including values with the top bit set, decodes to nothing even with a body
    // byte after the header.
    for (juce::uint32 type : { 4u, 6u, 7u, 8u, 9u, 11u, 13u, 14u, 15u, 16u, 17u, 0x80000000u, 0xffffffffu })
        EXPECT_FALSE (decode (DatagramBuilder().header (type).u8 (2).block()).has_value()) << "type " << type;

    // A WSPR decode with its full body is delivered as a bare header.
    const auto wspr = decode (DatagramBuilder().header (10).boolean (true).u32 (45000000).i32 (-20).dbl (0.1)
                                               .u64 (14097100).i32 (0).utf8 ("K1ABC").utf8 ("FN42").i32 (37)
                                               .boolean (true).block());
    // The WSPR body is not kept: only the header with type 10 comes back.
    ASSERT_TRUE (wspr.has_value());
    ASSERT_TRUE (std::holds_alternative<WSJTXHeader> (*wspr));
    EXPECT_EQ (std::get<WSJTXHeader> (*wspr).type, 10u);

    // Any schema and id are accepted.
    const auto clear = decode (DatagramBuilder().header (3, 99, "JTDX").block());
    // header (3, 99, id) gives type 3 with schema 99, and it still decodes as a clear.
    ASSERT_TRUE (clear.has_value());
    EXPECT_EQ (std::get<WSJTXHeader> (*clear).schema, 99u);
    EXPECT_EQ (std::get<WSJTXHeader> (*clear).id, "JTDX");
}

//==============================================================================
TEST (WSJTXCodec, readUtf8CountsAndTruncation)
{
    struct Case
    {
        const char* name;
        DatagramBuilder input;
        juce::String expected;
        juce::int64 positionAfter;
    };

    const juce::String text ("K1ABC");
    const auto longText = juce::String::repeatedString ("A", 4096);

    // positionAfter traces how far each read moves. "plain" is a 4-byte count plus 5 bytes = 9. A
    // null marker, count 0 or count above 4096 consumes only the count, 4. A count of exactly 4096
    // reads all 4100. A count of 10 with 6 bytes left consumes all of them and returns empty. The
    // multi-byte text is 10 bytes, so 14. Invalid bytes each become U+FFFD.
    const Case cases[] = {
        { "plain",              DatagramBuilder().utf8 (text).u32 (7),                    text, 9 },
        { "null marker",        DatagramBuilder().nullString().utf8 (text),               {},   4 },
        { "count 0",            DatagramBuilder().u32 (0).utf8 (text),                    {},   4 },
        { "count above 4096",   DatagramBuilder().u32 (5000).utf8 (text),                 {},   4 },
        { "count of exactly 4096", DatagramBuilder().utf8 (longText),                     longText, 4100 },
        { "cut short",          DatagramBuilder().u32 (10).bytes ({ 'a', 'b', 'c', 'd', 'e', 'f' }), {}, 10 },
        { "count cut short",    DatagramBuilder().bytes ({ 0, 0 }),                        {},   2 },
        { "multi-byte text",    DatagramBuilder().utf8 (juce::String::fromUTF8 ("\xc3\x85land \xe2\x82\xac")), juce::String::fromUTF8 ("\xc3\x85land \xe2\x82\xac"), 14 },
        { "malformed bytes",    DatagramBuilder().u32 (4).bytes ({ 'a', 0xff, 0xc3, 'b' }), juce::String::fromUTF8 ("a\xef\xbf\xbd\xef\xbf\xbd" "b"), 8 },
        { "lead byte at end",   DatagramBuilder().u32 (2).bytes ({ 'a', 0xe2 }),          juce::String::fromUTF8 ("a\xef\xbf\xbd"), 6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto block = c.input.block();
        juce::MemoryInputStream stream (block, false);

        EXPECT_EQ (wsjtx::readUtf8 (stream), c.expected);
        EXPECT_EQ (stream.getPosition(), c.positionAfter);
    }

    // After an over-long count, the next field is read from the bytes that follow the count.
    const auto block = DatagramBuilder().u32 (5000).u32 (2).bytes ({ 'h', 'i' }).block();
    // The over-long count left the stream at 4, so the next string starts at its own count and is
    // read intact.
    juce::MemoryInputStream stream (block, false);
    EXPECT_TRUE (wsjtx::readUtf8 (stream).isEmpty());
    EXPECT_EQ (wsjtx::readUtf8 (stream), "hi");
}

TEST (WSJTXCodec, readDateTimeAndItsTimeSpecs)
{
    // Writes an ASCII string as a 32-bit byte count, two per character, followed by big-endian
    // UTF-16 units whose high byte is zero.
    auto utf16 = [] (DatagramBuilder& b, const char* ascii) -> DatagramBuilder&
    {
        b.u32 ((juce::uint32) (2 * std::strlen (ascii)));

        for (auto* c = ascii; *c != 0; ++c)
            b.u8 (0).u8 ((juce::uint8) *c);

        return b;
    };

    struct Case
    {
        const char* name;
        DatagramBuilder input;
        std::optional<juce::int64> expected;   // none: only that it reads without fault
    };

    // Expected values are ms from Julian day 2440588: "before the epoch" is -86400000 + 1 =
    // -86399999, "zone id" is 86400000 + 5 = 86400005, and "a QSO's time" is 20799 days * 86400000
    // + 75572873 = 1797109172873. Local-time and offset specs also give 0, so the spec never
    // shifts the result.
    Case cases[] = {
        { "epoch, UTC",             DatagramBuilder().i64 (2440588).u32 (0).u8 (1),                 0 },
        { "epoch, local time",      DatagramBuilder().i64 (2440588).u32 (0).u8 (0),                 0 },
        { "offset is skipped",      DatagramBuilder().i64 (2440588).u32 (0).u8 (2).i32 (3600),      0 },
        { "a QSO's time",           DatagramBuilder().i64 (2461387).u32 (75572873).u8 (1),          1797109172873 },
        { "before the epoch",       DatagramBuilder().i64 (2440587).u32 (1).u8 (1),                 -86399999 },
        { "zone id",                DatagramBuilder().i64 (2440589).u32 (5).u8 (3),                 86400005 },
        { "fixed-offset zone",      DatagramBuilder().i64 (2440589).u32 (5).u8 (3),                 86400005 },
        { "null zone id",           DatagramBuilder().i64 (2440589).u32 (5).u8 (3).nullString(),    86400005 },
        { "far-off day number",     DatagramBuilder().i64 (std::numeric_limits<juce::int64>::max()).u32 (0).u8 (1), {} },
    };

    // Appends the trailing zone data to cases 5 and 6 by index, so the array's order must stay as
    // it is; case 6 gets a longer run of strings and offsets, which the reader must consume
    // exactly.
    utf16 (cases[5].input, "Europe/Oslo");
    utf16 (cases[6].input, "OffsetFromUtc");
    utf16 (cases[6].input, "UTC+01:00").i32 (3600);
    utf16 (cases[6].input, "UTC+01:00");
    utf16 (cases[6].input, "UTC+01:00").i32 (0);
    utf16 (cases[6].input, "");

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case ends with the string "next", and reading it back proves the reader consumed
        // exactly the date-time's bytes, whatever spec it held.
        c.input.utf8 ("next");
        const auto block = c.input.block();
        juce::MemoryInputStream stream (block, false);

        const auto result = wsjtx::readDateTime (stream);

        if (c.expected.has_value())
        {
            EXPECT_EQ (result, *c.expected);
        }

        EXPECT_EQ (wsjtx::readUtf8 (stream), "next") << "the field after the date-time stays aligned";
    }

    juce::MemoryInputStream nothing (nullptr, 0, false);
    // An empty stream reads day 0 and time 0, so the result is minus 2440588 days in ms.
    EXPECT_EQ (wsjtx::readDateTime (nothing), -2440588LL * 86400000) << "a missing date-time is Julian day 0";
}

TEST (WSJTXCodec, qsoLoggedWithTimeZoneKeepsLaterFieldsAligned)
{
    auto zone = [] (DatagramBuilder& b)
    {
        // 22 is the byte count: 11 characters at two bytes each.
        b.u32 (22);   // "Europe/Oslo" in UTF-16

        for (auto c : juce::String ("Europe/Oslo"))
            b.u8 (0).u8 ((juce::uint8) c);
    };

    DatagramBuilder b;
    // A type 5 record whose off and on date-times both carry spec 3 and a zone id; if the zone
    // were skipped wrongly, every later field, dx call and my call included, would shift.
    b.header (5).i64 (2461387).u32 (1000).u8 (3);
    zone (b);
    b.utf8 ("W9XYZ").utf8 ("EN61").u64 (14074800).utf8 ("FT8").utf8 ("-10").utf8 ("-12").utf8 ("5").utf8 ("")
     .utf8 ("").i64 (2461387).u32 (500).u8 (3);
    zone (b);
    b.utf8 ("").utf8 ("K9SPK").utf8 ("EN52").utf8 ("").utf8 ("").nullString();

    const auto qso = decodeAs<WSJTXQSOLogged> (b.block());
    // Both times ignore the zone: the day offset times 86400000, plus 1000 and 500 ms.
    EXPECT_EQ (qso.dateTimeOff, (2461387LL - 2440588) * 86400000 + 1000);
    EXPECT_EQ (qso.dxCall, "W9XYZ");
    EXPECT_EQ (qso.txFrequency, 14074800u);
    EXPECT_EQ (qso.dateTimeOn, (2461387LL - 2440588) * 86400000 + 500);
    EXPECT_EQ (qso.myCall, "K9SPK");
    EXPECT_EQ (qso.myGrid, "EN52");
}

//==============================================================================
TEST (WSJTXCodec, coloursAreWrittenAsTheProtocolsSixteenBitComponents)
{
    // Encodes one colour on its own and returns its bytes as hex.
    auto colourBytes = [] (juce::uint32 argb)
    {
        juce::MemoryOutputStream stream;
        wsjtx::writeColour (stream, juce::Colour (argb));
        return DatagramBuilder::toHex (stream.getMemoryBlock());
    };

    // Each 8-bit component is widened by doubling its byte, so green 0xa5 becomes a5a5; a colour
    // of 0 writes eleven zero bytes, which is also what a default colour writes in the highlight
    // message below.
    EXPECT_EQ (colourBytes (0xffffa500), "01ffffffffa5a500000000");
    EXPECT_EQ (colourBytes (0), "0000000000000000000000");
    EXPECT_EQ (colourBytes (0xff006400), "01ffff0000646400000000");
}

TEST (WSJTXCodec, outgoingMessagesByteForByte)
{
    // Every outgoing datagram starts with the magic and schema 2, then its type, then the id as a
    // length-prefixed UTF-8 string.
    const juce::String header = "adbccbda00000002";
    const juce::String id = "00000007536b617276656c";   // "Skarvel"

    EXPECT_EQ (DatagramBuilder::toHex (wsjtx::makeClear ("Skarvel")), header + "00000003" + id + "02");

    EXPECT_EQ (DatagramBuilder::toHex (wsjtx::makeHighlightCallsign ("Skarvel", "K1ABC", juce::Colour (0xffffa500u),
                                                                     juce::Colour (0xff000000u))),
               header + "0000000d" + id + "000000054b31414243"
                 + "01ffffffffa5a500000000" + "01ffff0000000000000000" + "00");

    EXPECT_EQ (DatagramBuilder::toHex (wsjtx::makeHighlightCallsign ("Skarvel", "K1ABC", {}, {})),
               header + "0000000d" + id + "000000054b31414243"
                 + "0000000000000000000000" + "0000000000000000000000" + "00");

    const juce::String configureStart = header + "0000000f" + id
                                      + "00000000" + "ffffffff" + "00000000" + "00" + "ffffffff" + "ffffffff";

    // The grid is cut to at most four bytes: "FN42ab" goes out with a count of 4 and "FN4"
    // unchanged with 3; an empty call and an empty grid each write a count of 0.
    struct ConfigureCase { const char* call; const char* grid; juce::String callAndGrid; };
    const ConfigureCase configures[] = {
        { "K1ABC", "FN42ab", "000000054b31414243" "00000004464e3432" },
        { "K1ABC", "FN4",    "000000054b31414243" "00000003464e34" },
        { "",      "",       "00000000" "00000000" },
    };

    for (const auto& c : configures)
        EXPECT_EQ (DatagramBuilder::toHex (wsjtx::makeConfigure ("Skarvel", c.call, c.grid)),
                   configureStart + c.callAndGrid + "01") << c.call << " " << c.grid;
}

TEST (WSJTXCodec, replyEchoesTheDecodeExactly)
{
    const auto datagram = fixture ("02_Decode_dt0.2_float_as_double.hex");
    const auto decoded = decodeAs<WSJTXDecode> (datagram);
    EXPECT_EQ (decoded.deltaTime, (double) 0.2f);

    const auto reply = DatagramBuilder::toHex (wsjtx::makeReply ("Skarvel", decoded));

    // The received fields from time to message are echoed as the very same bytes.
    const auto received = DatagramBuilder::toHex (datagram);
    // Hex offset where the id ends: magic, schema, type and id count at 4 bytes each, plus 6 id
    // bytes, times 2 digits per byte; the +2 that follows skips the isNew byte.
    const auto idEnd = (4 + 4 + 4 + 4 + 6) * 2;
    const auto echoedFields = received.substring (idEnd + 2, received.length() - 4);   // drop isNew, lowConfidence, offAir

    // The reply is type 4 under the given id, then the echoed bytes, then two zero flag bytes.
    EXPECT_EQ (reply, "adbccbda00000002" "00000004" "00000007536b617276656c" + echoedFields + "00" "00");
    EXPECT_TRUE (reply.contains ("3fc99999a0000000")) << "0.2 as a float widened to double";

    auto lowConfidence = decoded;
    lowConfidence.lowConfidence = true;
    // Setting lowConfidence changes the second-to-last byte, and the last stays zero.
    EXPECT_TRUE (DatagramBuilder::toHex (wsjtx::makeReply ("Skarvel", lowConfidence)).endsWith ("0100"));
}

TEST (WSJTXCodec, aLoggedAdifIsWrittenByteForByteAsWsjtx261SendsItAndReadsBack)
{
    // WSJT-X 2.6.1's own datagram, made again from its id and text.
    const auto captured = fixture ("12_LoggedADIF.hex");
    const auto logged = decodeAs<WSJTXLoggedADIF> (captured);
    ASSERT_TRUE (logged.adifText.startsWith ("\n<adif_ver:5>3.1.0"));
    // Re-encoding the decoded text under the captured id rebuilds the capture exactly, so the
    // writer matches the sender's format byte for byte.
    EXPECT_EQ (DatagramBuilder::toHex (wsjtx::makeLoggedAdif ("WSJT-X", logged.adifText)), DatagramBuilder::toHex (captured));

    // Our own, with an id and text of any UTF-8, comes back whole.
    const auto text = juce::String::fromUTF8 ("<call:5>K1ABC <comment:6>\xc3\x85land <POTA_REF:7>US-1234 <EOR>\n");
    // A round trip through makeLoggedAdif and decodeDatagram must keep the id and the multi-byte
    // UTF-8 text whole, and put schema 2 and the LoggedADIF type in the header.
    const auto ours = decodeAs<WSJTXLoggedADIF> (wsjtx::makeLoggedAdif ("My Logger Feed", text));
    EXPECT_EQ (ours.header.magic, wsjtx::magicNumber);
    EXPECT_EQ (ours.header.schema, 2u);
    EXPECT_EQ (ours.header.type, (juce::uint32) WSJTXMessageType::LoggedADIF);
    EXPECT_EQ (ours.header.id, "My Logger Feed");
    EXPECT_EQ (ours.adifText, text);
}
