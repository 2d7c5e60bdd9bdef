#pragma once

#include <juce_core/juce_core.h>

/*  Text that comes from outside the program (WSJT-X datagrams, the spot services' answers) is
    decoded here, so that no malformed UTF-8 ever enters it. Stateless; any thread.
*/

/** Decodes UTF-8 bytes. Well-formed text is taken as it is; each byte that starts no well-formed
    sequence (a stray continuation byte, an overlong form, a surrogate, a truncated sequence, a
    value above U+10FFFF) becomes U+FFFD. Text ends at the first NUL byte. */
juce::String decodeUtf8 (const juce::uint8* bytes, size_t numBytes);

/** decodeUtf8 of a whole block. */
juce::String decodeUtf8 (const juce::MemoryBlock& bytes);
