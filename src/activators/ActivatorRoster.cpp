/*
 * Keeps one record per callsign in a vector plus a callsign-to-position map, both under one lock;
 * spot and decode updates go through findOrCreate, and purge rebuilds the map. Each change queues
 * its callsign under a second lock, and the AsyncUpdater delivers the batch on the message thread
 * with neither lock held.
 */
#include "activators/ActivatorRoster.h"

#include "spots/SpotRecord.h"

#include <algorithm>

ActivatorRoster::ActivatorRoster() = default;

ActivatorRoster::~ActivatorRoster()
{
    cancelPendingUpdate();
}

//==============================================================================
const ActivatorRecord* ActivatorRoster::find (const juce::String& callsign) const
{
    const juce::ScopedLock sl (lock);
    const auto found = indexOf.find (callsign);
    // Points into the vector, so it is valid only while the lock is held, as an insert or purge
    // may move the record.
    return found != indexOf.end() ? &records[found->second] : nullptr;
}

std::optional<ActivatorRecord> ActivatorRoster::lookUp (const juce::String& callsign) const
{
    const juce::ScopedLock sl (lock);

    // find() relocks; juce::CriticalSection is re-entrant, so this cannot block.
    if (auto* record = find (callsign))
        return *record;

    return std::nullopt;
}

std::vector<ActivatorRecord> ActivatorRoster::copyRecords() const
{
    const juce::ScopedLock sl (lock);
    return records;
}

ActivatorRecord& ActivatorRoster::findOrCreate (const juce::String& callsign, bool& created)
{
    const auto found = indexOf.find (callsign);
    created = found == indexOf.end();

    if (! created)
        return records[found->second];

    ActivatorRecord record;
    record.callsign = callsign;
    // The caller holds the lock. The index is the size before push_back: with three records, the
    // new one gets 3.
    indexOf.emplace (callsign, records.size());
    records.push_back (std::move (record));
    return records.back();
}

void ActivatorRoster::reindex()
{
    // Erase shifts records down: removing B from A, B, C moves C from 2 to 1.
    indexOf.clear();

    for (size_t i = 0; i < records.size(); ++i)
        indexOf.emplace (records[i].callsign, i);
}

//==============================================================================
void ActivatorRoster::updateFromSpot (const juce::ValueTree& spot)
{
    const juce::ScopedLock sl (lock);

    const auto callsign = spot[SpotIds::activator].toString();
    bool created = false;
    auto& record = findOrCreate (callsign, created);
    record.spot = spot;
    record.locationCode = spot[SpotIds::locationCode].toString();
    record.needQuery = HunterLog::Query::fromSpot (spot);
    announce (callsign);
}

ActivatorRoster::Before ActivatorRoster::updateFromDecode (const WSJTXDecode& decode, const DecodedMessage& parsed)
{
    return updateFromDecode (decode, parsed.sender, parsed.decodeTime, parsed.isCQ);
}

ActivatorRoster::Before ActivatorRoster::updateFromDecode (const WSJTXDecode& decode, const juce::String& sender,
                                                           juce::int64 decodeTime, bool isCQ)
{
    const juce::ScopedLock sl (lock);

    bool created = false;
    auto& record = findOrCreate (sender, created);
    // Taken before the update; a new record reports existed false and lastHeard 0.
    const Before before { ! created, record.lastHeard };

    // An older decode, say 900 against a stored 1000, leaves lastHeard as it is.
    if (decodeTime > record.lastHeard)
        record.lastHeard = decodeTime;

    if (isCQ)
        record.lastCQ = decode;

    announce (sender);
    return before;
}

//==============================================================================
void ActivatorRoster::purge (juce::int64 now)
{
    const juce::ScopedLock sl (lock);

    records.erase (std::remove_if (records.begin(), records.end(),
                                   [now] (const ActivatorRecord& record)
                                   {
                                       return record.minutesSinceActivity (now) > maxIdleMinutes;
                                   }),
                   records.end());
    reindex();
}

void ActivatorRoster::purgeWhenDue (juce::int64 now)
{
    // Skips when a purge has run, the clock has not gone back and less than 15 minutes have
    // passed: lastPurge 1,000,000 and now 1,500,000 give 500,000 < 900,000, so no purge.
    if (lastPurge != 0 && now >= lastPurge && now - lastPurge < purgeIntervalMs)
        return;

    lastPurge = now;
    purge (now);
}

void ActivatorRoster::announce (const juce::String& callsign)
{
    {
        const juce::ScopedLock sl (announcementLock);
        // A set keeps this cheap when a flood has hundreds of callsigns waiting.
        if (pendingSet.insert (callsign).second)
            pendingAnnouncements.add (callsign);
    }

    triggerAsyncUpdate();
}

void ActivatorRoster::handleAsyncUpdate()
{
    juce::StringArray callsigns;

    {
        const juce::ScopedLock sl (announcementLock);
        // Swapped out so listeners run without the lock; callsigns announced meanwhile start a
        // fresh batch and a fresh update.
        callsigns.swapWith (pendingAnnouncements);
        pendingSet.clear();
    }

    for (const auto& callsign : callsigns)
        actionListeners.call ([&callsign] (juce::ActionListener& l) { l.actionListenerCallback (callsign); });
}
