/*
 * Appends decodes to a bounded deque under the lock and counts every addition in an atomic;
 * markCleared only moves the atomic start time. Both announce the change.
 */
#include "wsjtx/DataMessageHistory.h"

DataMessageHistory::DataMessageHistory() = default;

void DataMessageHistory::add (const DecodedMessage& message)
{
    const juce::ScopedLock sl (lock);

    // A deque drops the oldest message without moving the other 9999.
    messages.push_back (message);

    // Each add pushes at most one message, so dropping one keeps the size at limit.
    if (messages.size() > limit)
        messages.pop_front();

    ++numAdded;
    sendChangeMessage();
}

std::vector<DecodedMessage> DataMessageHistory::messagesFrom (const juce::String& callsign) const
{
    std::vector<DecodedMessage> result;
    const juce::ScopedLock sl (lock);

    for (const auto& message : messages)
        if (message.sender == callsign)
            result.push_back (message);

    return result;
}

void DataMessageHistory::markCleared (juce::int64 now)
{
    startTime.store (now);
    sendChangeMessage();
}

size_t DataMessageHistory::size() const
{
    const juce::ScopedLock sl (lock);
    return messages.size();
}
