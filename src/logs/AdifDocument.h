#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <vector>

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

//==============================================================================
/** One field of a record as scanAdifRecords hands it out: views into the scanned bytes, valid only
    during the call that hands them out. */
struct AdifFieldView
{
    const char* name = nullptr;     /**< as written, trimmed of blanks and '<' */
    size_t nameLength = 0;
    const char* value = nullptr;    /**< exactly the declared number of characters (fewer at the record's end) */
    size_t valueLength = 0;

    /** True when the name equals lowerCaseName in any letter case ("call" matches CALL and Call). */
    bool hasName (const char* lowerCaseName) const noexcept;

    /** The value when it is plain ASCII, trimmed of blanks; any other byte reads as '?', so a damaged
        or 8-bit value can never make an invalid text. */
    juce::String asciiValue() const;
};

/** Reads ADIF records from the bytes of a file as loggers write them (UTF-8 or 8-bit text), for logs of
    any size and read in pieces.

    Unlike readAdif, the end-of-header and end-of-record markers count in any letter case ("<eor>", as
    WSJT-X writes its own log). Fields are read as readAdif reads them: a tag with a length, the value
    exactly that many characters (UTF-8 continuation bytes do not count) and never past its record's
    end. Fields before an "<EOH>" at the start are the header's and are not handed out. Calls onRecord
    once per complete record with its fields in order; never fails, whatever the bytes.

    Returns the number of bytes read: up to the end of the last complete record (or of the header), so a
    caller reading a file in pieces, or a file that grows, goes on from there. */
size_t scanAdifRecords (const char* data, size_t size,
                        const std::function<void (const std::vector<AdifFieldView>&)>& onRecord);
