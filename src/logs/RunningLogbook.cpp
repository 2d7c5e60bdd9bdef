#include "logs/RunningLogbook.h"

#include "logs/AdifDocument.h"
#include "radio/TimeFunctions.h"

namespace
{
    /** How much of the file's end is read to find where its last record ends: far more than one
        record (a record comes from one datagram of at most 4 kB). */
    constexpr juce::int64 tailBytes = 65536;

    /** The most blanks written for a field cut short: no field we write is longer. */
    constexpr int longestPadding = 4096;

    const juce::String lineEnd { "\r\n" };

    juce::String field (const juce::String& name, const juce::String& value)
    {
        return "<" + name + ":" + juce::String (value.length()) + ">" + value + " ";
    }

    /** The declared length of a tag's text ("call:5" gives 5); 0 without one. */
    int declaredLength (const juce::String& tag)
    {
        const auto colon = tag.indexOfChar (':');

        if (colon <= 0)
            return 0;

        return juce::jlimit (0, longestPadding, tag.substring (colon + 1).initialSectionContainingOnly ("0123456789")
                                                                          .getIntValue());
    }

    /** The end of the file as text: its last 64 kB at most, so that a long logbook costs no more than
        a short one (and a large file that is no logbook at all is never read whole). */
    juce::String readTail (const juce::File& file)
    {
        juce::FileInputStream in (file);

        if (! in.openedOk())
            return {};

        in.setPosition (juce::jmax ((juce::int64) 0, in.getTotalLength() - tailBytes));
        return in.readEntireStreamAsString();
    }

    juce::String recordsOf (const juce::ValueTree& document)
    {
        juce::ValueTree records (AdifIds::adif);

        for (const auto& child : document)
            if (child.hasType (AdifIds::record))
                records.appendChild (child.createCopy(), nullptr);

        return writeAdif (records, lineEnd);
    }
}

//==============================================================================
juce::String runningLogbookHeader (juce::int64 nowMs)
{
    return "Skarvel hunter log: the contacts logged in WSJT-X with spotted activators, with their references" + lineEnd
         + field ("adif_ver", "3.1.4")
         + field ("created_timestamp", formatUtc (nowMs, "%Y%m%d %H%M%S"))
         + field ("programid", "Skarvel")
         + field ("programversion", SKARVEL_APPLICATION_VERSION)
         + "<EOH>" + lineEnd;
}

juce::String adifEndingFor (const juce::String& text)
{
    if (text.isEmpty())
        return {};

    const auto lower = text.toLowerCase();
    const auto lastEor = lower.lastIndexOf ("<eor>");
    const auto lastEoh = lower.lastIndexOf ("<eoh>");
    const auto start = juce::jmax (lastEor, lastEoh) < 0 ? 0 : juce::jmax (lastEor, lastEoh) + 5;
    const auto rest = text.substring (start);

    if (rest.trim().isEmpty())
        return start > 0 && ! text.endsWithChar ('\n') ? lineEnd : juce::String();

    // Cut short. A file with no marker at all that does not start with a tag was cut in its header.
    const auto marker = (lastEor < 0 && lastEoh < 0 && ! rest.trimStart().startsWithChar ('<')) ? "<EOH>" : "<EOR>";
    juce::String ending;

    for (int position = 0;;)
    {
        const auto open = rest.indexOfChar (position, '<');

        if (open < 0)
            break;

        const auto close = rest.indexOfChar (open, '>');

        if (close < 0)
        {
            // The tag itself was cut: close it and give its field the characters it declared.
            ending << ">" << juce::String::repeatedString (" ", declaredLength (rest.substring (open + 1)));
            break;
        }

        const auto length = declaredLength (rest.substring (open + 1, close));
        const auto available = rest.length() - (close + 1);

        if (length > available)
        {
            ending << juce::String::repeatedString (" ", length - available);
            break;
        }

        position = close + 1 + length;
    }

    return ending + marker + lineEnd;
}

juce::String appendToRunningLogbook (const juce::File& file, const juce::ValueTree& document, juce::int64 nowMs)
{
    const auto fail = [&file] (const juce::String& why)
    {
        const auto text = "Running log: could not append to " + file.getFullPathName() + " (" + why + ")";
        juce::Logger::writeToLog (text);
        return text;
    };

    if (! file.getParentDirectory().isDirectory())
        if (const auto made = file.getParentDirectory().createDirectory(); made.failed())
            return fail (made.getErrorMessage());

    if (file.isDirectory())
        return fail ("a folder has that name");

    // Opening for writing is the test that counts: held open by another program or read only, it fails.
    juce::FileOutputStream out (file);

    if (out.failedToOpen())
        return fail (out.getStatus().getErrorMessage());

    juce::String text;

    if (out.getPosition() == 0)
    {
        text = runningLogbookHeader (nowMs);
    }
    else if (const auto ending = adifEndingFor (readTail (file)); ending.trim().isNotEmpty())
    {
        juce::Logger::writeToLog ("Running log: the last record of " + file.getFullPathName()
                                  + " was cut short; ended it before the next one");
        text = ending;
    }
    else
    {
        text = ending;
    }

    text << recordsOf (document);

    if (! out.writeText (text, false, false, nullptr))
        return fail (out.getStatus().getErrorMessage());

    // Flushing a file stream syncs it to the disk: only then is the contact written.
    out.flush();

    if (out.getStatus().failed())
        return fail (out.getStatus().getErrorMessage());

    juce::Logger::writeToLog ("Running log: " + document.getChildWithName (AdifIds::record)["call"].toString()
                              + " written to " + file.getFullPathName());
    return {};
}
