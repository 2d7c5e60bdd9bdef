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
    findOrCreate (callsign).spot = spot;
    sendActionMessage (callsign);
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

    sendActionMessage (sender);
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

void ActivatorRoster::timerCallback()
{
    purge();
}
