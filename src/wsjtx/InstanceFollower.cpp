/*
 * Feeds each Heartbeat, Status, expiry and pin into the shared RadioInstances under one lock.
 * follow() then reads which instance is followed, aims the link at the target id and swaps the
 * followed status into RadioStatus, returning the before and after pair as a Change. Each Status
 * also records its instance's dial frequency in a history of its own, which dialFrequencyOf()
 * queries by id.
 */
#include "wsjtx/InstanceFollower.h"

#include "wsjtx/WSJTXInterface.h"

InstanceFollower::InstanceFollower (RadioStatus& radioStatusToUse, WSJTXInterface* linkToUse)
    : radioStatus (radioStatusToUse), link (linkToUse)
{
}

InstanceFollower::Change InstanceFollower::heartbeat (const WSJTXHeartbeat& heartbeat, const juce::String& address,
                                                      int port, juce::int64 nowMs)
{
    const juce::ScopedLock sl (lock);
    return follow (radioStatus.instances.heard (heartbeat.header.id, address, port, nowMs), heartbeat.header.id);
}

InstanceFollower::Change InstanceFollower::status (const WSJTXStatus& status, const juce::String& address, int port,
                                                   juce::int64 nowMs)
{
    const juce::ScopedLock sl (lock);
    auto& history = dialHistories[status.header.id];

    // A history is created on an instance's first Status, and only then can the map grow past
    // maxInstances. Pruning therefore runs here: it drops histories of ids RadioInstances no
    // longer holds, but never the one just made.
    if (history == nullptr)
    {
        history = std::make_unique<DialFrequencyHistory>();

        // Only instances still kept have their frequencies kept.
        if (dialHistories.size() > RadioInstances::maxInstances)
            for (auto it = dialHistories.begin(); it != dialHistories.end();)
                it = it->first != status.header.id && ! radioStatus.instances.find (it->first).has_value()
                       ? dialHistories.erase (it) : std::next (it);
    }

    history->recordAt (nowMs, (juce::int64) status.dialFrequency);
    return follow (radioStatus.instances.statusReceived (status, address, port, nowMs), status.header.id);
}

InstanceFollower::Change InstanceFollower::expire (juce::int64 nowMs)
{
    const juce::ScopedLock sl (lock);
    const auto dropped = radioStatus.instances.expire (nowMs);
    // Expiry has no update of its own, so onlineSetChanged comes from whether any instance
    // dropped.
    auto change = follow ({}, {});
    change.dropped = dropped;
    change.onlineSetChanged = ! dropped.isEmpty();
    return change;
}

InstanceFollower::Change InstanceFollower::pin (const juce::String& instanceId)
{
    const juce::ScopedLock sl (lock);
    radioStatus.instances.pin (instanceId);
    return follow ({}, {});
}

InstanceFollower::Change InstanceFollower::follow (const RadioInstances::Update& update, const juce::String& instanceId)
{
    Change change;
    change.onlineSetChanged = update.onlineSetChanged;

    if (update.cameBack)
        change.cameBack = instanceId;

    const auto followed = radioStatus.instances.getFollowed();

    // getTargetId() stays on the last followed instance while none is online, so messages still
    // have a destination.
    if (link != nullptr)
        link->setTarget (radioStatus.instances.getTargetId());

    if (followed.has_value())
    {
        // followedId holds the id from the previous call, so followsAnother is true only on a real
        // switch. It is left as it was when nothing is online.
        change.followsAnother = followed->id != followedId;
        followedId = followed->id;
        change.current = followed->status;
        // The swap runs under RadioStatus's lock, so previous is exactly the status this change
        // replaced.
        change.previous = radioStatus.exchangeLastStatus (change.current);
    }
    else
    {
        // Nothing online: the program keeps showing the last radio it followed (as "offline").
        change.current = change.previous = radioStatus.getLastStatus();
    }

    return change;
}

juce::int64 InstanceFollower::dialFrequencyOf (const juce::String& instanceId, juce::int64 start, juce::int64 end) const
{
    const juce::ScopedLock sl (lock);
    const auto it = dialHistories.find (instanceId);
    // 0 for an id that never sent a Status, or whose history was pruned.
    return it != dialHistories.end() ? it->second->dominantFrequency (start, end) : 0;
}

juce::String InstanceFollower::getFollowedId() const
{
    const juce::ScopedLock sl (lock);
    return followedId;
}
