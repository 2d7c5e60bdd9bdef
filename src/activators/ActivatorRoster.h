#pragma once

#include "activators/ActivatorRecord.h"
#include "wsjtx/DecodedMessage.h"

#include <juce_events/juce_events.h>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

//==============================================================================
/** The stations on the air, one record per callsign, merged from spots and decoded messages.

    One per process, shared through juce::SharedResourcePointer. Spots arrive on the message
    thread, decodes on the WSJT-X receive thread; every change sends an action message whose text
    is the changed record's callsign. The announcements of a burst are gathered and delivered once
    per callsign when the message thread gets to them, in order of first change, straight to every
    listener: a flood of decodes costs one posted message, however many cards listen. The owner's tick
    purges records idle for more than 240 minutes every 15 minutes, by the program's clock.

    Readers that look a record up or walk the records hold getLock() for as long as they use them:
    an update may move every record. lookUp() hands out a copy instead.
*/
class ActivatorRoster final : private juce::AsyncUpdater
{
public:
    ActivatorRoster();
    ~ActivatorRoster() override;

    //==============================================================================
    /** Registers a listener for the callsigns of changed records (message thread). */
    void addActionListener (juce::ActionListener* listener)      { actionListeners.add (listener); }

    /** Unregisters a listener (message thread). */
    void removeActionListener (juce::ActionListener* listener)   { actionListeners.remove (listener); }

    //==============================================================================
    /** The lock that guards the records; hold it while using find() or getRecords(). */
    const juce::CriticalSection& getLock() const noexcept   { return lock; }

    /** The record of exactly this callsign (case-sensitive), or nullptr. Hold getLock(). */
    const ActivatorRecord* find (const juce::String& callsign) const;

    /** A copy of the record of this callsign, taken under the lock; empty when there is none. */
    std::optional<ActivatorRecord> lookUp (const juce::String& callsign) const;

    /** A copy of every record in roster order, taken under the lock (for views, which must not hold
        the lock while they update their components). */
    std::vector<ActivatorRecord> copyRecords() const;

    /** The records in order of first appearance. Hold getLock() while walking them. */
    const std::vector<ActivatorRecord>& getRecords() const noexcept   { return records; }

    //==============================================================================
    /** Makes this SPOT record the latest spot of its "activator"; the spot handed in last wins. */
    void updateFromSpot (const juce::ValueTree& spot);

    /** What a record was before a decode updated it. */
    struct Before
    {
        bool existed = false;        /**< false: the decode made the record */
        juce::int64 lastHeard = 0;   /**< its last-heard time before the decode */

        /** As ActivatorRecord::heardRecently, for the record as it was. */
        bool heardRecently (juce::int64 now) const noexcept
        {
            return lastHeard != 0 && now - lastHeard < ActivatorRecord::recentlyHeardMs;
        }
    };

    /** Records a decoded message: its sender's last-heard time becomes its decodeTime when that is
        later, and a CQ is kept as the sender's last CQ. For messages whose sender is not empty. */
    Before updateFromDecode (const WSJTXDecode& decode, const DecodedMessage& parsed);

    /** Records a decoded message from sender: raises its last-heard time to decodeTime (never lowers
        it) and, for a CQ, keeps a copy of the decode whatever its time. */
    Before updateFromDecode (const WSJTXDecode& decode, const juce::String& sender,
                             juce::int64 decodeTime, bool isCQ);


    //==============================================================================
    /** Removes the records idle for more than maxIdleMinutes at now (ms since the epoch). */
    void purge (juce::int64 now);

    /** The owner's tick (message thread): purges at the first call, then once purgeIntervalMs have
        passed by the program's clock, and at once when that clock was set back. */
    void purgeWhenDue (juce::int64 now);

    static constexpr int purgeIntervalMs = 15 * 60 * 1000;
    static constexpr juce::int64 maxIdleMinutes = 240;

private:
    //==============================================================================
    ActivatorRecord& findOrCreate (const juce::String& callsign, bool& created);
    void reindex();
    void announce (const juce::String& callsign);
    void handleAsyncUpdate() override;

    std::vector<ActivatorRecord> records;
    std::unordered_map<juce::String, size_t> indexOf;   // callsign to its place in records
    juce::CriticalSection lock;
    juce::int64 lastPurge = 0;   // message thread

    juce::CriticalSection announcementLock;
    juce::StringArray pendingAnnouncements;
    std::unordered_set<juce::String> pendingSet;
    juce::ListenerList<juce::ActionListener> actionListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivatorRoster)
};
