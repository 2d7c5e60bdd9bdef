/*
 * Decodes bytes as UTF-8. Well-formed input is kept as it is; otherwise each byte that cannot
 * start a well-formed sequence becomes U+FFFD. A first pass only checks the bytes. Only when it
 * finds a fault does a second pass decode one character at a time into UTF-32, reusing the same
 * sequence check.
 */
#include "radio/Utf8Text.h"

#include <vector>

namespace
{
    /** Length of the well-formed UTF-8 sequence at the start of the bytes, or 0 if there is none. */
    int wellFormedSequenceLength (const juce::uint8* bytes, size_t available)
    {
        // Callers always pass at least one available byte, since both loops in decodeUtf8 run only
        // while bytes remain.
        const auto lead = bytes[0];

        if (lead < 0x80)
            return 1;

        int length = 0;
        juce::uint8 low = 0x80, high = 0xbf;   // the allowed range of the second byte

        // Leads 0x80 to 0xc1 and 0xf5 and above never start a sequence. The narrower second-byte
        // range after 0xe0 and 0xf0 rejects overlong forms: E0 80 80 fails because 0x80 is below
        // 0xa0.
        if      (lead >= 0xc2 && lead <= 0xdf) { length = 2; }
        else if (lead == 0xe0)                 { length = 3; low = 0xa0; }
        else if (lead == 0xed)                 { length = 3; high = 0x9f; }   // no surrogates
        else if (lead >= 0xe1 && lead <= 0xef) { length = 3; }
        else if (lead == 0xf0)                 { length = 4; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3) { length = 4; }
        else if (lead == 0xf4)                 { length = 4; high = 0x8f; }   // nothing above U+10FFFF
        else                                   { return 0; }

        // The length check comes first, so no byte past the end is read. The second byte has its
        // own range; later bytes need only the 10xxxxxx pattern.
        if ((size_t) length > available || bytes[1] < low || bytes[1] > high)
            return 0;

        for (int i = 2; i < length; ++i)
            if ((bytes[i] & 0xc0) != 0x80)
                return 0;

        return length;
    }
}

//==============================================================================
juce::String decodeUtf8 (const juce::uint8* bytes, size_t numBytes)
{
    bool wellFormed = true;

    for (size_t i = 0; i < numBytes;)
    {
        const auto length = wellFormedSequenceLength (bytes + i, numBytes - i);

        // The first fault ends the check, and the slow pass then decodes the whole input from the
        // start.
        if (length == 0)
        {
            wellFormed = false;
            break;
        }

        i += (size_t) length;
    }

    if (wellFormed)
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) numBytes);

    std::vector<juce::juce_wchar> characters;
    // Each byte gives at most one character, plus the terminating zero.
    characters.reserve (numBytes + 1);

    for (size_t i = 0; i < numBytes;)
    {
        const auto length = wellFormedSequenceLength (bytes + i, numBytes - i);

        if (length == 0)
        {
            // One replacement per bad byte, then decoding resumes at the next byte: C3 28 gives
            // U+FFFD and then "(".
            characters.push_back ((juce::juce_wchar) 0xfffd);
            ++i;
            continue;
        }

        // The sequence is already known to be complete and well formed, so getAndAdvance reads
        // exactly the length bytes that i then skips.
        juce::CharPointer_UTF8 sequence (reinterpret_cast<const char*> (bytes + i));
        characters.push_back (sequence.getAndAdvance());
        i += (size_t) length;
    }

    // The String constructor reads the UTF-32 text up to its first zero, which this final entry
    // provides.
    characters.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (characters.data()));
}

juce::String decodeUtf8 (const juce::MemoryBlock& bytes)
{
    return decodeUtf8 (static_cast<const juce::uint8*> (bytes.getData()), bytes.getSize());
}
