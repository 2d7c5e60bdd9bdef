#pragma once

#include "logs/HunterLog.h"

#include <functional>
#include <vector>

//==============================================================================
/** Reads the operator's ADIF log files (the "My Logs" setting) into the HunterLog, on a worker thread of
    its own, and keeps reading them as they change.

    Owned by the main component. setFiles() (message thread) hands over the list; the worker reads every
    file at once and then looks again every few seconds: a file that grew is read on from where the last
    read stopped, one that shrank or was replaced is read again whole, one taken off the list is
    forgotten. Files are read in pieces, so a log of hundreds of megabytes neither blocks anything nor
    is held in memory whole. One log line per file read ("My Logs: 10,234 contacts from FILE (3
    malformed records skipped)"); a file that is missing or cannot be read is logged once until it
    comes back. onChanged is called on the worker thread whenever the log changed.
*/
class HunterLogFiles final : private juce::Thread
{
public:
    /** log: where the contacts go; onChanged: told (on the worker thread) after the log changed;
        pollIntervalMs: how often the files are looked at again. */
    HunterLogFiles (HunterLog& log, std::function<void()> onChanged, int pollIntervalMs = defaultPollIntervalMs);
    ~HunterLogFiles() override;

    /** The files to read, as full paths; reading starts at once (message thread). */
    void setFiles (const juce::StringArray& paths);

    /** Looks at the files again now rather than at the next poll. */
    void checkNow();

    /** True when the worker has been through the list since the last setFiles() or checkNow()
        (for tests that wait for a read). */
    bool isUpToDate() const noexcept   { return served.load() >= requested.load(); }

    /** The paths of the "My Logs" setting, one per line; blank lines are dropped. */
    static juce::StringArray pathsFromSetting (const juce::String& text);

    /** The setting's text for a list of paths. */
    static juce::String settingFromPaths (const juce::StringArray& paths);

    /** The log line of one read: "My Logs: 10,234 contacts from FILE (3 malformed records skipped)". */
    static juce::String readReport (int contacts, int malformed, bool anyRecord, const juce::String& path);

    static constexpr int defaultPollIntervalMs = 5000;

    /** Bytes read from a file at a time. */
    static constexpr size_t chunkSize = 4 * 1024 * 1024;

    /** Text without an end of record for this long is not a record being written: it is skipped. */
    static constexpr size_t maxRecordBytes = 1024 * 1024;

private:
    //==============================================================================
    /** What has been read of one file. */
    struct FileState
    {
        juce::String path;
        juce::int64 offset = 0;         /**< bytes read into the log */
        juce::int64 size = -1;          /**< at the last look */
        juce::Time modified;
        juce::MemoryBlock lastBytes;    /**< the bytes just before offset, to notice a replaced file */
        bool problemReported = false;
    };

    void run() override;
    bool check (FileState& state);
    bool wasReplaced (const FileState& state, juce::int64 size) const;
    bool read (FileState& state);
    void reportProblem (FileState& state, const juce::String& line);

    HunterLog& log;
    std::function<void()> onChanged;
    const int pollIntervalMs;

    juce::CriticalSection wantedLock;
    juce::StringArray wanted;
    std::vector<FileState> files;      // worker thread only
    std::atomic<int> requested { 0 }, served { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HunterLogFiles)
};
