#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  The operator's running logbook: one ADIF file that every exported contact is appended to, beside the
    files of one contact each, so that a desktop or online logger can import a single file. The file is
    only ever appended to: a header when it is new or empty, then one record per contact, each flushed to
    the disk before the append counts as done. Stateless free functions; the main component calls them on
    the message thread, but any one thread at a time would do.
*/

/** The file's name when the settings name no other: it lies in the folder the contact files go to. */
inline constexpr const char* runningLogbookFileName = "Skarvel hunter log.adi";

/** The header a new logbook starts with: a line of text, then the ADIF version, the creation time
    (UTC, from nowMs), the program's id and version, and "<EOH>" with a CR LF line end. */
juce::String runningLogbookHeader (juce::int64 nowMs);

/** What must follow the text of an ADIF file so that the next record starts cleanly:
    - nothing when the text is empty or ends with "<EOR>" or "<EOH>" (any letter case) and a line end;
    - a CR LF when it ends with one of those markers and nothing but blanks after it;
    - otherwise the end of a record cut short (by a crash while it was written): the rest of a tag left
      open (">"), blanks standing for the characters a field declared but did not get (at most 4096),
      and "<EOR>" (or "<EOH>" for a header cut short, before any marker) with a CR LF.
    What is already there is never changed; a reader then sees the torn record as one record of its own. */
juce::String adifEndingFor (const juce::String& text);

/** Appends the records of an ADIF document to the logbook file (creating it and its folder when
    missing): the header first when the file is empty, the ending adifEndingFor() asks for when its last
    record was cut short (logged in one line), then every "Record" child in writeAdif's layout with CR LF
    line ends, all in one write, flushed and synced to the disk.

    Returns the empty text on success; otherwise why not (the file held open by another program, read
    only, a folder in its place, the disk full), which is also logged in one line. Nothing already in
    the file is rewritten or truncated. */
juce::String appendToRunningLogbook (const juce::File& file, const juce::ValueTree& document, juce::int64 nowMs);
