/*
 * Turns a WSJT-X Decode into a DecodedMessage. parseDecode copies the numeric fields, maps the
 * mode character and hands the text to parseText, which trims it, strips an AP marker and tries
 * the CQ pattern and then the directed pattern. The patterns live in one lazily built static that
 * every thread only reads. Byte-level prefix and suffix checks skip regex calls that cannot match,
 * and a length cap keeps the matcher off long input. formatHistoryLine builds the detail panel's
 * line from a parsed message.
 */
#include "wsjtx/DecodedTextParser.h"

#include "radio/Modes.h"
#include "radio/TimeFunctions.h"

#include <initializer_list>
#include <regex>

namespace
{
    /** The text patterns, compiled together once per process (thread-safe static initialisation) and
        only read afterwards; std::regex matching through a const object is safe from any thread. */
    struct TextPatterns
    {
        static constexpr auto flags = std::regex::ECMAScript;

        // Group 1 is the level digit; the leading .* lets the whole text match.
        const std::regex apMarker { "^.* a([1-7])$", flags };
        // Groups: 1 the CQ, DE or QRZ word, 2 a DX or modifier with its spacing, 3 the modifier
        // alone, 4 the callsign, 6 the grid; e.g. "CQ POTA Q1AAA FN42" gives 3 = POTA, 4 = Q1AAA,
        // 6 = FN42.
        const std::regex cq { R"(^(CQ|DE|QRZ)(\s?DX|\s([A-Z]{1,4}|\d{3}))?\s([A-Z0-9/]{2,})(\s([A-R]{2}[0-9]{2}))?$)", flags };
        // Group 1 is the addressee and group 2 the sender (either may be in angle brackets); group
        // 3 is an optional last token: RRR, RR73, 73, a grid or a report such as R-07.
        const std::regex directed { R"(^<?([A-Z0-9/]{2,})>?\s+<?([A-Z0-9/]{2,})>?(?:\s((?:RRR|RR73|73|[A-R]{2}[0-9]{2}|R?[+\-][0-9]{2})))?\s*$)", flags };
        // Tells a report apart from a grid in the directed pattern's third group.
        const std::regex report { R"(^R?[+\-][0-9]{2}$)", flags | std::regex::nosubs };
    };

    const TextPatterns& textPatterns()
    {
        static const TextPatterns patterns;
        return patterns;
    }

    constexpr const char* signoffTokens[] = { "RRR", "RR73", "73" };
    constexpr const char* signoffText = "TNX 73 GL";
    constexpr const char* timeSyncEnding = " TIME SYNC";

    /** The longest text the patterns are tried on. WSJT-X's longest lines are under 40 characters; the
        library's matcher recurses once per character, so an outsized line from the network could
        otherwise exhaust the receive thread's stack. */
    constexpr size_t maxClassifiedBytes = 128;

    //==============================================================================
    /** A view of a juce::String's UTF-8 bytes, matched in place without copying. */
    struct Utf8Span
    {
        // The span points into s's own buffer, so s must outlive it and stay unmodified while it
        // is used.
        explicit Utf8Span (const juce::String& s)
            : begin (s.toRawUTF8()), end (begin + s.getNumBytesAsUTF8()) {}

        size_t size() const noexcept   { return static_cast<size_t> (end - begin); }

        const char* begin;
        const char* end;
    };

    juce::String groupText (const std::cmatch& match, size_t group)
    {
        const auto& sub = match[group];
        return juce::String::fromUTF8 (sub.first, static_cast<int> (sub.length()));
    }

    bool startsWithAny (const Utf8Span& s, std::initializer_list<const char*> prefixes)
    {
        for (const auto* prefix : prefixes)
        {
            const auto length = std::char_traits<char>::length (prefix);

            if (s.size() >= length && std::char_traits<char>::compare (s.begin, prefix, length) == 0)
                return true;
        }

        return false;
    }

    /** True when the text ends with " a1" to " a7": the only texts the AP marker pattern can match, so
        the pattern is tried on those alone. */
    bool mayEndWithApMarker (const Utf8Span& s)
    {
        // Reads the last three bytes directly; e.g. "RR73 a6" passes, while "RR73 a8" and a bare
        // "a6" do not.
        return s.size() >= 3 && s.end[-3] == ' ' && s.end[-2] == 'a' && s.end[-1] >= '1' && s.end[-1] <= '7';
    }

    /** Removes a trailing AP marker (and a "?" before it) from t, returning its level, or 0 without one. */
    juce::uint8 takeApMarker (juce::String& t, const TextPatterns& patterns)
    {
        const Utf8Span span (t);
        std::cmatch match;

        // The cheap tail test and the length cap come before the regex, which then runs only on
        // likely, short texts.
        if (! mayEndWithApMarker (span) || span.size() > maxClassifiedBytes
              || ! std::regex_match (span.begin, span.end, match, patterns.apMarker))
            return 0;

        const auto level = static_cast<juce::uint8> (match[1].first[0] - '0');

        // e.g. "Q2BBB Q1AAA RR73 ? a6" loses " a6", then "?", and trims to "Q2BBB Q1AAA RR73".
        t = t.dropLastCharacters (3);

        if (t.endsWithChar ('?'))
            t = t.dropLastCharacters (1);

        t = t.trim();
        return level;
    }

    bool classifyCQ (DecodedMessage& message, const Utf8Span& s, const TextPatterns& patterns)
    {
        std::cmatch match;

        // The byte prefix test avoids running the regex on lines that cannot be CQ, DE or QRZ
        // lines.
        if (! startsWithAny (s, { "CQ", "DE", "QRZ" }) || ! std::regex_match (s.begin, s.end, match, patterns.cq))
            return false;

        // Only "CQ" sets isCQ; DE and QRZ lines still fill sender, modifier and grid.
        message.isCQ = match[1].length() == 2 && s.begin[0] == 'C';

        if (match[2].matched)
        {
            auto first = match[2].first;
            auto last = match[2].second;

            while (first != last && (*first == ' ' || *first == '\t'))
                ++first;

            while (last != first && (last[-1] == ' ' || last[-1] == '\t'))
                --last;

            // Spacing is trimmed first, so " DX" and "DX" both set isDX; any other word in group 2
            // is left to group 3 as the modifier.
            message.isDX = (last - first == 2 && first[0] == 'D' && first[1] == 'X');
        }

        if (match[3].matched)
            message.cqModifier = groupText (match, 3);

        if (match[4].matched)
            message.sender = groupText (match, 4);

        if (match[6].matched)
            message.grid = groupText (match, 6);

        return true;
    }

    void classifyDirected (DecodedMessage& message, const Utf8Span& s, const TextPatterns& patterns)
    {
        std::cmatch match;

        // A line matching neither pattern keeps whatever fields the record already had.
        if (! std::regex_match (s.begin, s.end, match, patterns.directed))
            return;

        if (match[1].matched)
            message.receiver = groupText (match, 1);

        if (match[2].matched)
            message.sender = groupText (match, 2);

        if (match[3].matched)
        {
            const auto x = groupText (match, 3).toUpperCase();

            for (const auto* token : signoffTokens)
            {
                // A sign-off returns at once, so the record never takes a grid from it.
                if (x == token)
                {
                    message.isSignoff = true;
                    return;
                }
            }

            const Utf8Span xs (x);

            // Anything in group 3 that is neither a sign-off nor a report is a grid; e.g. "FN42"
            // becomes the grid and "R-07" is dropped.
            if (! std::regex_match (xs.begin, xs.end, patterns.report))
                message.grid = x;
        }
    }
}

//==============================================================================
int modeCodeFromDecodeMode (const juce::String& mode)
{
    // Only a single character can name a mode; e.g. "FT8" falls to ModeCode::all.
    if (mode.length() != 1)
        return ModeCode::all;

    switch (mode[0])
    {
        case '~':   return ModeCode::ft8;
        case '+':   return ModeCode::ft4;
        case '`':   return ModeCode::fst4;
        case '$':   return ModeCode::jt4;
        case '@':   return ModeCode::jt9;
        case '#':   return ModeCode::jt65;
        case ':':   return ModeCode::q65;
        case '&':   return ModeCode::msk;
        default:    return ModeCode::all;
    }
}

DecodedMessage parseDecode (const WSJTXDecode& decode, juce::int64 nowMs)
{
    DecodedMessage message;
    message.receivedTime = nowMs;
    // The Decode carries only a time of day, which timeOfDayToEpoch places on a date using nowMs.
    message.decodeTime = timeOfDayToEpoch (static_cast<juce::int64> (decode.time), nowMs);
    message.snr = decode.snr;
    message.deltaTime = decode.deltaTime;
    message.deltaFrequency = decode.deltaFrequency;
    message.modeCode = modeCodeFromDecodeMode (decode.mode);
    parseText (message, decode.message);
    return message;
}

void parseText (DecodedMessage& message, const juce::String& text)
{
    const auto& patterns = textPatterns();

    auto t = text.trim();

    if (const auto level = takeApMarker (t, patterns); level != 0)
        message.apLevel = level;

    message.text = t;

    // Checked before the patterns, since neither of them matches this whole text.
    if (t == signoffText)
    {
        message.isSignoff = true;
        return;
    }

    // Such lines keep their text but are never given a sender or receiver.
    if (t.endsWith (timeSyncEnding))
        return;

    const Utf8Span s (t);

    // Longer texts keep their text and AP level but stay unclassified.
    if (s.size() > maxClassifiedBytes)
        return;

    // The directed pattern runs only when the CQ pattern fails, so a CQ line never gets a
    // receiver.
    if (! classifyCQ (message, s, patterns))
        classifyDirected (message, s, patterns);
}

void prepareDecodedTextParser()
{
    DecodedMessage scratch;
    // parseText builds the patterns in its first step; this line also runs the AP marker and
    // directed matchers once.
    parseText (scratch, "Q2BBB Q1AAA RR73 a6");
}

juce::String formatHistoryLine (const DecodedMessage& message, bool withInstance)
{
    juce::String line;
    // Reserves space up front for the fixed fields and the text, so the appends below rarely
    // reallocate.
    line.preallocateBytes (static_cast<size_t> (24 + message.text.getNumBytesAsUTF8()));

    // The snr is padded to 3 characters (-7 gives " -7"), and offsets up to 999 get a leading
    // space (456 gives " 456", while 1234 stays "1234").
    line << formatUtc (message.decodeTime, "%H:%M:%S")
         << "  " << juce::String (message.snr).paddedLeft (' ', 3)
         << "  " << (message.deltaFrequency <= 999 ? " " : "") << juce::String (message.deltaFrequency)
         << "  " << message.text;

    if (withInstance && message.instance.isNotEmpty())
        line << "  (" << message.instance << ")";

    return line;
}
