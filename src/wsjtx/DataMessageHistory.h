#pragma once

#include "wsjtx/DecodedMessage.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <deque>
#include <vector>

/** The latest 10000 decoded messages in order of arrival, and the time WSJT-X last cleared its windows.
    Process-wide, held through juce::SharedResourcePointer. Filled on the WSJT-X receive thread, read on any
    thread (it has a lock of its own); change listeners are told on the message thread.
*/
class DataMessageHistory final : public juce::ChangeBroadcaster
{
public:
    /** The most messages kept; each new one beyond this pushes out the oldest. */
    static constexpr size_t limit = 10000;

    DataMessageHistory();

    /** Appends a copy of a parsed decode and announces the change. */
    void add (const DecodedMessage& message);

    /** Copies of every kept message whose sender is exactly this callsign, oldest first. */
    std::vector<DecodedMessage> messagesFrom (const juce::String& callsign) const;

    /** WSJT-X cleared its decode windows at now (ms since the epoch): the start time moves there and the
        change is announced. The messages themselves stay.
    */
    void markCleared (juce::int64 now);

    /** When the session began (the owner marks it with markCleared when the program starts; 0 until then),
        or the time of the latest clear (ms since the epoch); earlier messages may be left out where only
        the current session matters.
    */
    juce::int64 getStartTime() const noexcept   { return startTime.load(); }

    /** How many messages are kept. */
    size_t size() const;

    /** How many messages were ever added, the pushed-out ones included (for the whole-program checks). */
    juce::uint64 getNumAdded() const noexcept   { return numAdded.load(); }

private:
    mutable juce::CriticalSection lock;
    std::deque<DecodedMessage> messages;
    std::atomic<juce::int64> startTime { 0 };
    std::atomic<juce::uint64> numAdded { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DataMessageHistory)
};
