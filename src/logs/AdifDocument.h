#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  ADIF text as a juce::ValueTree document, and back. Stateless; any thread.

    The document is a tree of type "ADIF" with at most one "Header" child (first) and one "Record" child per
    record, in document order. Each field is a text property of its section: the name is the field name
    trimmed, in lower case and without '<' or '>'; the value is exactly the declared number of characters
    (fewer when the text ends first). Properties keep their reading order; names are case-sensitive, so a
    name added later in upper case is a property of its own.
*/
namespace AdifIds
{
    inline const juce::Identifier adif   { "ADIF" };
    inline const juce::Identifier header { "Header" };
    inline const juce::Identifier record { "Record" };
}

/** Reads ADIF text: the header up to the first "<EOH>" (none without it), then one record per "<EOR>";
    text after the last "<EOR>" is ignored. A tag without a length (no ':' after its name) stores nothing;
    a missing or negative length counts as 0. Never fails: damaged text gives what could be read. */
juce::ValueTree readAdif (const juce::String& text);

/** Writes a document as ADIF text: the header fields back to back followed by "<EOH>" and a line end
    (only when there is a header), then each record's fields, each followed by one blank, then "<EOR>" and
    a line end. Lengths count characters. Children other than "Header" and "Record" are skipped. */
juce::String writeAdif (const juce::ValueTree& document, const juce::String& lineEnd = "\n");

/** The consistency problems of ADIF text, one line each, reading it as readAdif does: a field whose declared
    length runs past the end of its section ("Record: field 'call' too short (declared 9 but only 3)"), and a
    field followed by anything but blanks before the next tag ("Header: field 'adif_ver' too long (declared 3,
    extra characters before next tag)"). Empty for sound text. */
juce::StringArray checkAdif (const juce::String& text);
