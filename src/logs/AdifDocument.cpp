/*
 * Reads, writes and checks ADIF text. readAdif and checkAdif first turn the text into one code
 * point per element, so declared lengths count characters. forEachSection then splits it at <EOH>
 * and <EOR>, and forEachField walks each section's tags. readAdif stores each field as a property
 * of a header or record child, and checkAdif reports values that are shorter or longer than
 * declared. writeAdif turns such a tree back into text, computing the lengths from the values, and
 * scanAdifRecords walks raw UTF-8 bytes without copying, handing each record's fields to a
 * callback as views.
 */
#include "logs/AdifDocument.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    // The text is worked on as one code point per element, so that positions and lengths count characters.
    using Chars = std::vector<juce::juce_wchar>;

    // The length of both markers, <EOH> and <EOR>, used to step past them.
    constexpr std::size_t markerLength = 5;
    const Chars endOfHeader { '<', 'E', 'O', 'H', '>' };
    const Chars endOfRecord { '<', 'E', 'O', 'R', '>' };
    // Sentinel returned by the find helpers; callers check for it before doing arithmetic on a
    // position.
    constexpr std::size_t notFound = std::numeric_limits<std::size_t>::max();

    Chars toChars (const juce::String& text)
    {
        Chars chars;
        chars.reserve ((std::size_t) text.length());

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            chars.push_back (p.getAndAdvance());

        return chars;
    }

    juce::String toString (const Chars& chars, std::size_t start, std::size_t end)
    {
        // The elements are 32-bit code points read as UTF-32, so end - start is a count of
        // characters.
        return juce::String (juce::CharPointer_UTF32 (chars.data() + start), end - start);
    }

    std::size_t findChar (const Chars& chars, juce::juce_wchar c, std::size_t from, std::size_t end)
    {
        const auto it = std::find (chars.begin() + (std::ptrdiff_t) from, chars.begin() + (std::ptrdiff_t) end, c);
        // Returns an absolute index into chars, not an offset from from.
        return it == chars.begin() + (std::ptrdiff_t) end ? notFound : (std::size_t) (it - chars.begin());
    }

    std::size_t findMarker (const Chars& chars, const Chars& marker, std::size_t from)
    {
        // Matches exactly and searches to the end of the whole text, so only upper-case markers
        // end a section here.
        const auto it = std::search (chars.begin() + (std::ptrdiff_t) from, chars.end(), marker.begin(), marker.end());
        return it == chars.end() ? notFound : (std::size_t) (it - chars.begin());
    }

    /** The leading decimal number of a length specifier ("8", "8:D", " 12"); 0 when there is none, so a
        negative length ("-5") is 0 as well. Very long numbers stop growing at the largest int. */
    int readDeclaredLength (const Chars& chars, std::size_t start, std::size_t end)
    {
        while (start < end && juce::CharacterFunctions::isWhitespace (chars[start]))
            ++start;

        juce::int64 length = 0;

        // Clamping at each step keeps the int64 from overflowing: once past the int range the
        // value stays at the largest int. For example, "8:D" gives 8, stopping at the second
        // colon.
        for (; start < end && juce::CharacterFunctions::isDigit (chars[start]); ++start)
            length = std::min ((juce::int64) std::numeric_limits<int>::max(), length * 10 + (chars[start] - '0'));

        return (int) length;
    }

    bool isBlank (juce::juce_wchar c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    /** One field of a section: its name as stored, its declared length and where its value lies. */
    struct Field
    {
        juce::String name;
        int declared = 0;
        std::size_t valueStart = 0, valueEnd = 0;
    };

    /** Walks the fields of one section [start, end), calling visit for each tag that declares a length.
        Every step moves forward: past the tag, then past the value. */
    template <typename Visit>
    void forEachField (const Chars& chars, std::size_t start, std::size_t end, Visit&& visit)
    {
        auto position = start;

        for (;;)
        {
            const auto open = findChar (chars, '<', position, end);

            if (open == notFound)
                return;

            const auto close = findChar (chars, '>', open + 1, end);

            if (close == notFound)
                return;

            const auto colon = findChar (chars, ':', open + 1, close);

            // A tag with no colon, or with a colon right after '<', declares no length, and the
            // scan resumes after its '>'.
            if (colon == notFound || colon == open + 1)
            {
                position = close + 1;
                continue;
            }

            Field field;
            // Any '<' or '>' is removed and the name is lower-cased, so <CALL:4> and <call:4> give
            // the same property.
            field.name = toString (chars, open + 1, colon).removeCharacters ("<>").trim().toLowerCase();
            field.declared = readDeclaredLength (chars, colon + 1, close);
            field.valueStart = close + 1;
            // A declared length that runs past the section end is cut at it: declared 10 with 4
            // characters left gives a 4-character value.
            field.valueEnd = field.valueStart + std::min ((std::size_t) field.declared, end - field.valueStart);

            visit (field, end);
            // The scan continues from the end of the value, not from its '>', so a '<' inside a
            // value is not read as a tag.
            position = field.valueEnd;
        }
    }

    /** Calls visit (sectionType, start, end) for the header (when there is one) and each record. */
    template <typename Visit>
    void forEachSection (const Chars& chars, Visit&& visit)
    {
        std::size_t recordsStart = 0;

        // Only the first <EOH> counts; everything from the very start up to it is the header.
        if (const auto headerEnd = findMarker (chars, endOfHeader, 0); headerEnd != notFound)
        {
            visit (AdifIds::header, (std::size_t) 0, headerEnd);
            recordsStart = headerEnd + markerLength;
        }

        for (auto start = recordsStart; start < chars.size();)
        {
            const auto recordEnd = findMarker (chars, endOfRecord, start);

            // Text after the last <EOR> is not a record and is ignored.
            if (recordEnd == notFound)
                return;

            visit (AdifIds::record, start, recordEnd);
            start = recordEnd + markerLength;
        }
    }

    void appendField (juce::String& text, const juce::Identifier& name, const juce::var& value)
    {
        const auto valueText = value.toString();
        // The declared length is the value's length in characters, the same unit readAdif counts
        // in.
        text << "<" << name.toString() << ":" << valueText.length() << ">" << valueText;
    }
}

//==============================================================================
juce::ValueTree readAdif (const juce::String& text)
{
    const auto chars = toChars (text);
    juce::ValueTree document (AdifIds::adif);

    forEachSection (chars, [&] (const juce::Identifier& type, std::size_t start, std::size_t end)
    {
        juce::ValueTree section (type);

        forEachField (chars, start, end, [&] (const Field& field, std::size_t)
        {
            // A name that is nothing but blanks cannot be a property; its value is still skipped.
            if (field.name.isNotEmpty())
                section.setProperty (field.name, toString (chars, field.valueStart, field.valueEnd), nullptr);
        });

        // Each section becomes a child even when none of its fields is kept, so empty records
        // survive a read.
        document.appendChild (section, nullptr);
    });

    return document;
}

juce::String writeAdif (const juce::ValueTree& document, const juce::String& lineEnd)
{
    juce::String text;

    // Only the first header child is written, and it always comes first whatever its place in the
    // tree.
    if (const auto header = document.getChildWithName (AdifIds::header); header.isValid())
    {
        for (int i = 0; i < header.getNumProperties(); ++i)
        {
            const auto name = header.getPropertyName (i);
            appendField (text, name, header[name]);
        }

        text << "<EOH>" << lineEnd;
    }

    for (const auto& record : document)
    {
        // Children of other types, the header among them, are skipped, so the header is never
        // written twice.
        if (! record.hasType (AdifIds::record))
            continue;

        for (int i = 0; i < record.getNumProperties(); ++i)
        {
            const auto name = record.getPropertyName (i);
            appendField (text, name, record[name]);
            text << " ";
        }

        text << "<EOR>" << lineEnd;
    }

    return text;
}

juce::StringArray checkAdif (const juce::String& text)
{
    const auto chars = toChars (text);
    juce::StringArray problems;

    forEachSection (chars, [&] (const juce::Identifier& type, std::size_t start, std::size_t end)
    {
        const auto section = type.toString();

        forEachField (chars, start, end, [&] (const Field& field, std::size_t sectionEnd)
        {
            // valueStart is at most sectionEnd because the tag's '>' was found inside the section,
            // so this cannot underflow.
            const auto available = sectionEnd - field.valueStart;

            if ((std::size_t) field.declared > available)
            {
                problems.add (section + ": field '" + field.name + "' too short (declared "
                              + juce::String (field.declared) + " but only " + juce::String ((juce::int64) available) + ")");
                return;
            }

            // findChar gives notFound when no tag follows; min turns that into the section end.
            const auto nextTag = std::min (sectionEnd, findChar (chars, '<', field.valueEnd, sectionEnd));

            // Only blanks may stand between a value and the next tag: "<call:3>AB1X<" leaves 'X'
            // over and is reported as too long.
            if (! std::all_of (chars.begin() + (std::ptrdiff_t) field.valueEnd, chars.begin() + (std::ptrdiff_t) nextTag, isBlank))
                problems.add (section + ": field '" + field.name + "' too long (declared "
                              + juce::String (field.declared) + ", extra characters before next tag)");
        });
    });

    return problems;
}

//==============================================================================
namespace
{
    /** Where the marker ("eoh" or "eor", lower case) next begins in [from, end) in any letter case, as
        "<" + marker + ">"; end when there is none. */
    const char* findMarkerAnyCase (const char* from, const char* end, const char* marker)
    {
        // Five is the length of "<eor>"; fewer bytes left cannot hold a marker.
        for (auto* p = from; end - p >= 5;)
        {
            const auto* open = static_cast<const char*> (std::memchr (p, '<', (size_t) (end - p)));

            if (open == nullptr || end - open < 5)
                return end;

            // OR with 0x20 folds ASCII capitals to lower case, so <EOR>, <eor> and <Eor> all
            // match; marker itself must be lower case.
            if ((open[1] | 0x20) == marker[0] && (open[2] | 0x20) == marker[1] && (open[3] | 0x20) == marker[2]
                 && open[4] == '>')
                return open;

            p = open + 1;
        }

        return end;
    }

    bool isBlankByte (char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    /** The fields of one record or header [start, end), each tag read as forEachField reads it. */
    void scanFields (const char* start, const char* end, std::vector<AdifFieldView>& fields)
    {
        fields.clear();

        for (auto* position = start; position < end;)
        {
            const auto* open = static_cast<const char*> (std::memchr (position, '<', (size_t) (end - position)));

            if (open == nullptr)
                return;

            const auto* close = static_cast<const char*> (std::memchr (open + 1, '>', (size_t) (end - open - 1)));

            if (close == nullptr)
                return;

            const auto* colon = static_cast<const char*> (std::memchr (open + 1, ':', (size_t) (close - open - 1)));

            if (colon == nullptr || colon == open + 1)
            {
                position = close + 1;
                continue;
            }

            auto* nameStart = open + 1;
            auto* nameEnd = colon;

            // Leading blanks and '<' and trailing blanks are trimmed from the name; its case is
            // kept, and hasName compares without regard to case.
            while (nameStart < nameEnd && (isBlankByte (*nameStart) || *nameStart == '<'))
                ++nameStart;

            while (nameEnd > nameStart && isBlankByte (nameEnd[-1]))
                --nameEnd;

            auto* digits = colon + 1;

            while (digits < close && isBlankByte (*digits))
                ++digits;

            juce::int64 declared = 0;

            for (; digits < close && *digits >= '0' && *digits <= '9'; ++digits)
                declared = std::min ((juce::int64) std::numeric_limits<int>::max(), declared * 10 + (*digits - '0'));

            // The value counts characters: a UTF-8 continuation byte belongs to the character before it.
            auto* valueEnd = close + 1;

            // Each declared character takes one lead byte plus its continuation bytes, so a
            // two-byte "é" counts as 1; the value also stops at the record end.
            for (juce::int64 n = 0; n < declared && valueEnd < end; ++n)
                do
                    ++valueEnd;
                while (valueEnd < end && (static_cast<unsigned char> (*valueEnd) & 0xc0) == 0x80);

            // A name that trims to nothing is dropped, but position still moves past its value.
            if (nameStart < nameEnd)
                fields.push_back ({ nameStart, (size_t) (nameEnd - nameStart), close + 1, (size_t) (valueEnd - close - 1) });

            position = valueEnd;
        }
    }
}

bool AdifFieldView::hasName (const char* lowerCaseName) const noexcept
{
    // Fails on a mismatch or on reaching the terminator of lowerCaseName early; the check after
    // the loop rejects an expected name that is longer.
    for (size_t i = 0; i < nameLength; ++i)
        if (lowerCaseName[i] == 0 || juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) name[i])
                                       != (juce::juce_wchar) (unsigned char) lowerCaseName[i])
            return false;

    return lowerCaseName[nameLength] == 0;
}

juce::String AdifFieldView::asciiValue() const
{
    auto* start = value;
    auto* end = value + valueLength;

    while (start < end && isBlankByte (*start))
        ++start;

    while (end > start && isBlankByte (end[-1]))
        --end;

    std::string text (start, end);

    for (auto& c : text)
        if (static_cast<unsigned char> (c) < 0x20 || static_cast<unsigned char> (c) > 0x7e)
            c = '?';

    return juce::String (text);
}

size_t scanAdifRecords (const char* data, size_t size,
                        const std::function<void (const std::vector<AdifFieldView>&)>& onRecord)
{
    const auto* end = data + size;
    const auto* position = data;
    const auto* consumed = data;
    std::vector<AdifFieldView> fields;

    // A header can only come first: what precedes an "<EOH>" before the first record is not a record.
    const auto* firstRecordEnd = findMarkerAnyCase (data, end, "eor");

    if (const auto* header = findMarkerAnyCase (data, firstRecordEnd, "eoh"); header != firstRecordEnd)
        position = consumed = header + markerLength;

    for (;;)
    {
        const auto* recordEnd = findMarkerAnyCase (position, end, "eor");

        if (recordEnd == end)
            break;

        scanFields (position, recordEnd, fields);
        onRecord (fields);
        // consumed only moves past complete records, so the returned size ends at the last <EOR>
        // and leaves any trailing partial record unconsumed.
        position = consumed = recordEnd + markerLength;
    }

    return (size_t) (consumed - data);
}
