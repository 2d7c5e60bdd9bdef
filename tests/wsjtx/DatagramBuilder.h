/*
 * Appends protocol fields one at a time to an internal MemoryBlock, each as a big-endian write
 * through a short-lived MemoryOutputStream, so tests can chain calls such as
 * header(...).utf8(...).boolean(...) and then take the bytes with block(). Strings go out as a
 * 32-bit byte count followed by their UTF-8 bytes, and fromHex and toHex convert between blocks
 * and hex text for captured datagrams.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstring>

/** Builds test datagrams field by field in the protocol's big-endian layout, and reads hex captures. */
class DatagramBuilder
{
public:
    /* The cast to int keeps the bit pattern, so a value above 0x7fffffff still comes out as the
       same four bytes. */
    DatagramBuilder& u32 (juce::uint32 v)   { return append ([v] (auto& s) { s.writeIntBigEndian ((int) v); }); }
    DatagramBuilder& i32 (juce::int32 v)    { return append ([v] (auto& s) { s.writeIntBigEndian (v); }); }
    DatagramBuilder& u64 (juce::uint64 v)   { return append ([v] (auto& s) { s.writeInt64BigEndian ((juce::int64) v); }); }
    DatagramBuilder& i64 (juce::int64 v)    { return append ([v] (auto& s) { s.writeInt64BigEndian (v); }); }
    DatagramBuilder& u8 (juce::uint8 v)     { return append ([v] (auto& s) { s.writeByte ((char) v); }); }
    DatagramBuilder& boolean (bool v)       { return u8 (v ? 1 : 0); }
    /* A length of all ones with no bytes after it, unlike utf8 of an empty string, which writes a
       zero length. */
    DatagramBuilder& nullString()           { return u32 (0xffffffffu); }

    DatagramBuilder& dbl (double v)
    {
        /* memcpy copies the raw bits of the double into an integer, which is then written
           big-endian like any other 64-bit field. */
        juce::int64 bits;
        std::memcpy (&bits, &v, sizeof (bits));
        return i64 (bits);
    }

    DatagramBuilder& utf8 (const juce::String& text)
    {
        /* The prefix counts UTF-8 bytes, not characters: "WSJT-X" writes 6 and then six bytes. */
        u32 ((juce::uint32) text.getNumBytesAsUTF8());
        return append ([&text] (auto& s) { s.write (text.toRawUTF8(), text.getNumBytesAsUTF8()); });
    }

    DatagramBuilder& bytes (std::initializer_list<int> values)
    {
        for (auto v : values)
            u8 ((juce::uint8) v);

        return *this;
    }

    DatagramBuilder& header (juce::uint32 type, juce::uint32 schema = 2, const juce::String& id = "WSJT-X")
    {
        /* The order is the constant leading word, then schema, then message type, then the id as a
           length-prefixed string. */
        return u32 (0xadbccbdau).u32 (schema).u32 (type).utf8 (id);
    }

    juce::MemoryBlock block() const  { return data; }
    size_t size() const              { return data.getSize(); }

    static juce::MemoryBlock fromHex (const juce::String& hex)
    {
        juce::MemoryBlock block;
        block.loadFromHexString (hex.trim());
        return block;
    }

    static juce::String toHex (const juce::MemoryBlock& block)
    {
        /* A group size of 0 gives one unbroken run of hex digits. */
        return juce::String::toHexString (block.getData(), (int) block.getSize(), 0);
    }

private:
    juce::MemoryBlock data;

    template <typename Write>
    DatagramBuilder& append (Write&& write)
    {
        /* Appending mode starts each write after whatever earlier calls left in data, and the
           stream lives only for this one call. */
        juce::MemoryOutputStream stream (data, true);
        write (stream);
        return *this;
    }
};
