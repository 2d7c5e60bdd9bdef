/*
 * Keeps the contacts of a list of ADIF log files in a HunterLog from a low-priority worker thread.
 * setFiles() and checkNow() store the wanted paths under a lock and raise a request counter. run()
 * copies the list, drops files no longer wanted, and passes each wanted file to check(). check()
 * chooses between nothing, a fresh read from zero and reading on from the saved offset. read()
 * parses in chunks and hands whole records to the log; the FileState vector is touched only by the
 * worker.
 */
#include "logs/HunterLogFiles.h"

#include <algorithm>

namespace
{
    constexpr int fingerprintBytes = 64;

    /** 10234 as "10,234". */
    juce::String withThousands (int number)
    {
        // Commas go in from the right: "10234" has length 5, so i starts at 2 and gives "10,234",
        // then i becomes -1; three digits or fewer never enter the loop.
        auto digits = juce::String (std::abs (number));

        for (auto i = digits.length() - 3; i > 0; i -= 3)
            digits = digits.substring (0, i) + "," + digits.substring (i);

        return number < 0 ? "-" + digits : digits;
    }

    juce::MemoryBlock readBytes (const juce::File& file, juce::int64 from, int length)
    {
        juce::MemoryBlock block;
        juce::FileInputStream in (file);

        if (in.openedOk() && length > 0 && in.setPosition (from))
        {
            // Sized to the request, then shrunk to what was really read, so a short or failed read
            // leaves no stale bytes; an unopenable file gives an empty block.
            block.setSize ((size_t) length);
            block.setSize ((size_t) juce::jmax (0, in.read (block.getData(), length)));
        }

        return block;
    }
}

//==============================================================================
HunterLogFiles::HunterLogFiles (HunterLog& logToFill, std::function<void()> onChangedToCall, int pollInterval)
    : juce::Thread ("My Logs Reader"),
      log (logToFill),
      onChanged (std::move (onChangedToCall)),
      pollIntervalMs (pollInterval)
{
}

HunterLogFiles::~HunterLogFiles()
{
    // Waits up to ten seconds; run() and read() check threadShouldExit() between files and chunks,
    // so a long read stops early.
    stopThread (10000);
}

void HunterLogFiles::setFiles (const juce::StringArray& paths)
{
    {
        const juce::ScopedLock sl (wantedLock);
        wanted = paths;
    }

    checkNow();
}

void HunterLogFiles::checkNow()
{
    // Raised before waking the worker, so isUpToDate() turns false at once and stays false until a
    // pass begun after this call ends. The first call starts the thread.
    ++requested;

    if (isThreadRunning())
        notify();
    else
        startThread (juce::Thread::Priority::low);
}

juce::StringArray HunterLogFiles::pathsFromSetting (const juce::String& text)
{
    juce::StringArray paths;

    // Lines are trimmed, and blanks and exact repeats are dropped: " a ", "" and "a" give the one
    // path "a".
    for (const auto& line : juce::StringArray::fromLines (text))
        if (line.trim().isNotEmpty())
            paths.addIfNotAlreadyThere (line.trim());

    return paths;
}

juce::String HunterLogFiles::settingFromPaths (const juce::StringArray& paths)
{
    return paths.joinIntoString ("\n");
}

juce::String HunterLogFiles::readReport (int contacts, int malformed, bool anyRecord, const juce::String& path)
{
    auto line = "My Logs: " + withThousands (contacts) + (contacts == 1 ? " contact" : " contacts") + " from " + path;

    if (malformed > 0)
        line << " (" << withThousands (malformed) << (malformed == 1 ? " malformed record" : " malformed records")
             << " skipped)";
    else if (! anyRecord)
        line << " (no ADIF records found)";

    return line;
}

//==============================================================================
void HunterLogFiles::run()
{
    while (! threadShouldExit())
    {
        // Taken before the pass: a checkNow() arriving mid-pass lifts requested above it, so
        // served stays behind until the next pass.
        const auto serving = requested.load();
        juce::StringArray paths;

        {
            const juce::ScopedLock sl (wantedLock);
            paths = wanted;
        }

        auto changed = false;

        for (auto it = files.begin(); it != files.end();)
        {
            if (paths.contains (it->path))
            {
                ++it;
                continue;
            }

            log.removeSource (it->path);
            changed = true;
            it = files.erase (it);
        }

        for (const auto& path : paths)
        {
            // Returning here leaves served unchanged, so an interrupted pass never counts as up to
            // date.
            if (threadShouldExit())
                return;

            auto state = std::find_if (files.begin(), files.end(), [&path] (const FileState& f) { return f.path == path; });

            if (state == files.end())
            {
                // A new path starts with size -1, which no real size equals, so check() reads it
                // on this pass.
                files.push_back ({});
                files.back().path = path;
                state = std::prev (files.end());
            }

            // check() is written first so that it runs for every file even once changed is true.
            changed = check (*state) || changed;
        }

        if (changed && onChanged != nullptr)
            onChanged();

        served = serving;
        wait (pollIntervalMs);
    }
}

bool HunterLogFiles::check (FileState& state)
{
    const auto file = juce::File::isAbsolutePath (state.path) ? juce::File (state.path) : juce::File();

    if (file == juce::File() || ! file.existsAsFile())
    {
        const auto hadContacts = state.offset > 0;

        if (hadContacts)
            log.removeSource (state.path);

        const auto path = state.path;
        const auto reported = state.problemReported;
        // Reset so that the file is read from zero when it returns. The path and problemReported
        // are kept, so "not found" is logged once, not on every poll; only a file that had given
        // contacts reports a change.
        state = {};
        state.path = path;
        state.problemReported = reported;
        reportProblem (state, "My Logs: " + path + " not found");
        return hadContacts;
    }

    const auto size = file.getSize();
    const auto modified = file.getLastModificationTime();

    // Same size and time mean nothing new, unless the last attempt failed, which is then retried.
    if (size == state.size && modified == state.modified && ! state.problemReported)
        return false;

    auto changed = false;

    if (state.offset > 0 && wasReplaced (state, size))
    {
        log.removeSource (state.path);
        state.offset = 0;
        changed = true;
    }

    state.size = size;
    state.modified = modified;
    return read (state) || changed;
}

bool HunterLogFiles::wasReplaced (const FileState& state, juce::int64 size) const
{
    // Shorter than what was read means truncated; otherwise the bytes before the offset must still
    // match. With offset 1000 and a 64-byte fingerprint, bytes 936 to 999 are compared.
    if (size < state.offset)
        return true;

    const auto length = (int) state.lastBytes.getSize();
    return readBytes (juce::File (state.path), state.offset - length, length) != state.lastBytes;
}

bool HunterLogFiles::read (FileState& state)
{
    const juce::File file (state.path);
    juce::FileInputStream in (file);

    if (! in.openedOk() || ! in.setPosition (state.offset))
    {
        reportProblem (state, "My Logs: cannot read " + state.path);
        return false;
    }

    state.problemReported = false;

    const auto firstRead = state.offset == 0;
    HunterLog::ParsedAdif counts;
    std::vector<char> buffer;
    auto changed = false;

    while (! threadShouldExit())
    {
        const auto held = buffer.size();
        // Unparsed bytes from the last chunk stay at the front of buffer, so a record split across
        // chunks is parsed whole.
        buffer.resize (held + chunkSize);
        const auto got = in.read (buffer.data() + held, (int) chunkSize);
        buffer.resize (held + (size_t) juce::jmax (0, got));

        if (got <= 0)
            break;

        HunterLog::ParsedAdif parsed;
        auto consumed = HunterLog::parseAdif (buffer.data(), buffer.size(), parsed);

        // Text this long without an end of record is no record being written: skip all but its end.
        if (buffer.size() - consumed > maxRecordBytes)
            consumed = buffer.size() - maxRecordBytes;

        if (! parsed.entries.empty())
        {
            log.addEntries (state.path, parsed.entries);
            changed = true;
        }

        counts.contacts += parsed.contacts;
        counts.malformed += parsed.malformed;
        // The offset moves only past consumed bytes, so a record still being written at the file's
        // end is read again from its start later.
        state.offset += (juce::int64) consumed;
        buffer.erase (buffer.begin(), buffer.begin() + (std::ptrdiff_t) consumed);
    }

    const auto length = (int) juce::jmin ((juce::int64) fingerprintBytes, state.offset);
    state.lastBytes = readBytes (file, state.offset - length, length);

    const auto anyRecord = counts.contacts + counts.malformed > 0;

    // Polls that find no record log nothing; a file's first read always reports, even with zero
    // contacts.
    if (! threadShouldExit() && (firstRead || anyRecord))
        juce::Logger::writeToLog (readReport (counts.contacts, counts.malformed, anyRecord, state.path));

    return changed;
}

void HunterLogFiles::reportProblem (FileState& state, const juce::String& line)
{
    // Logged once; read() clears the flag after a successful open, so a later failure is logged
    // again.
    if (! state.problemReported)
        juce::Logger::writeToLog (line);

    state.problemReported = true;
}
