#include "activators/ActivatorRoster.h"

#include "spots/SpotRecord.h"

#include <algorithm>

ActivatorRoster::ActivatorRoster()
{
    startTimer (purgeIntervalMs);
}

ActivatorRoster::~ActivatorRoster()
{
    stopTimer();
    cancelPendingUpdate();
}

//==============================================================================
const ActivatorRecord* ActivatorRoster::find (const juce::String& callsign) const
{
    const juce::ScopedLock sl (lock);

    for (auto& record : records)
        if (record.callsign == callsign)
            return &record;

    return nullptr;
}

std::optional<ActivatorRecord> ActivatorRoster::lookUp (const juce::String& callsign) const
{
    const juce::ScopedLock sl (lock);

    if (auto* record = find (callsign))
        return *record;

    return std::nullopt;
}

std::vector<ActivatorRecord> ActivatorRoster::copyRecords() const
{
    const juce::ScopedLock sl (lock);
    return records;
}

ActivatorRecord& ActivatorRoster::findOrCreate (const juce::String& callsign)
{
    for (auto& record : records)
        if (record.callsign == callsign)
            return record;

    ActivatorRecord record;
    record.callsign = callsign;
    records.push_back (std::move (record));
    return records.back();
}

//==============================================================================
void ActivatorRoster::updateFromSpot (const juce::ValueTree& spot)
{
    const juce::ScopedLock sl (lock);

    const auto callsign = spot[SpotIds::activator].toString();
    auto& record = findOrCreate (callsign);
    record.spot = spot;
    record.locationCode = spot[SpotIds::locationCode].toString();
    record.needQuery = HunterLog::Query::fromSpot (spot);
    announce (callsign);
}

void ActivatorRoster::updateFromDecode (const WSJTXDecode& decode, const DecodedMessage& parsed)
{
    updateFromDecode (decode, parsed.sender, parsed.decodeTime, parsed.isCQ);
}

void ActivatorRoster::updateFromDecode (const WSJTXDecode& decode, const juce::String& sender,
                                        juce::int64 decodeTime, bool isCQ)
{
    const juce::ScopedLock sl (lock);

    auto& record = findOrCreate (sender);

    if (decodeTime > record.lastHeard)
        record.lastHeard = decodeTime;

    if (isCQ)
        record.lastCQ = decode;

    announce (sender);
}

//==============================================================================
void ActivatorRoster::purge()
{
    purge (juce::Time::currentTimeMillis());
}

void ActivatorRoster::purge (juce::int64 now)
{
    const juce::ScopedLock sl (lock);

    records.erase (std::remove_if (records.begin(), records.end(),
                                   [now] (const ActivatorRecord& record)
                                   {
                                       return record.minutesSinceActivity (now) > maxIdleMinutes;
                                   }),
                   records.end());
}

void ActivatorRoster::announce (const juce::String& callsign)
{
    {
        const juce::ScopedLock sl (announcementLock);
        pendingAnnouncements.addIfNotAlreadyThere (callsign);
    }

    triggerAsyncUpdate();
}

void ActivatorRoster::handleAsyncUpdate()
{
    juce::StringArray callsigns;

    {
        const juce::ScopedLock sl (announcementLock);
        callsigns.swapWith (pendingAnnouncements);
    }

    for (const auto& callsign : callsigns)
        actionListeners.call ([&callsign] (juce::ActionListener& l) { l.actionListenerCallback (callsign); });
}

void ActivatorRoster::timerCallback()
{
    purge();
}
