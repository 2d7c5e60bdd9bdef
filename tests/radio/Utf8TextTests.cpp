/*
 * Checks that decodeUtf8 keeps well-formed UTF-8 as it is and turns each byte of a malformed
 * sequence into its own U+FFFD replacement character.
 */
#include "radio/Utf8Text.h"

#include <gtest/gtest.h>

TEST (Utf8Text, wellFormedTextStaysAndEveryBadByteBecomesOneReplacement)
{
    // U+FFFD, the Unicode replacement character, built once to use in the expected strings.
    const auto r = juce::String::charToString (0xfffd);

    struct Case { const char* name; std::vector<juce::uint8> bytes; juce::String expected; };
    // The byte counts show the rule: an overlong, surrogate or out-of-range sequence gives one
    // replacement per byte (two, three or four). A sequence cut short gives one per byte present,
    // and a lead byte before ASCII gives one replacement and keeps the ASCII byte.
    const Case cases[] = {
        { "ascii",                 { 'C', 'Q', ' ', 'D', 'X' },             "CQ DX" },
        { "two to four bytes",     { 0xc3, 0xa5, 0xe2, 0x82, 0xac, 0xf0, 0x9f, 0x93, 0xbb },
                                   juce::String::fromUTF8 ("\xc3\xa5\xe2\x82\xac\xf0\x9f\x93\xbb") },
        { "stray continuation",    { 'a', 0x80, 'b' },                      "a" + r + "b" },
        { "overlong slash",        { 0xc0, 0xaf },                          r + r },
        { "overlong three bytes",  { 0xe0, 0x80, 0xaf },                    r + r + r },
        { "surrogate",             { 0xed, 0xa0, 0x80 },                    r + r + r },
        { "above U+10FFFF",        { 0xf4, 0x90, 0x80, 0x80 },              r + r + r + r },
        { "cut at the end",        { 'x', 0xf0, 0x9f, 0x93 },               "x" + r + r + r },
        { "lead before ascii",     { 0xe2, 'A' },                           r + "A" },
        { "empty",                 {},                                      {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // For the empty case the vector's data() may be null, with a size of 0.
        EXPECT_EQ (decodeUtf8 (c.bytes.data(), c.bytes.size()), c.expected);
    }
}
