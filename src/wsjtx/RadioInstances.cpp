/*
 * Keeps up to maxInstances entries in first-heard order, and touch() updates one on every
 * datagram. statusReceived() also stamps lastActivity when the status shows activity. followed()
 * picks the pinned online instance, or else the most recently active one. noteFollowed() runs
 * after each change, so getTargetId() still names a destination when all go quiet. The public
 * methods take the lock, and the private helpers rely on it being held.
 */
#include "wsjtx/RadioInstances.h"

RadioInstances::Update RadioInstances::heard (const juce::String& id, const juce::String& address, int port,
                                              juce::int64 nowMs)
{
    Update update;
    const juce::ScopedLock sl (lock);
    touch (id, address, port, nowMs, update);
    noteFollowed();
    return update;
}

RadioInstances::Update RadioInstances::statusReceived (const WSJTXStatus& status, const juce::String& address,
                                                       int port, juce::int64 nowMs)
{
    Update update;
    const juce::ScopedLock sl (lock);
    auto& instance = touch (status.header.id, address, port, nowMs, update);

    const auto& previous = instance.status;
    // A Status counts as activity if it is the first one, if it is transmitting, or if its dial
    // frequency, mode or DX call differ from the previous one. A repeated idle status only
    // refreshes lastHeard, so it cannot take the follow from a busier instance.
    const auto active = ! instance.hasStatus
                         || status.transmitting
                         || previous.dialFrequency != status.dialFrequency
                         || previous.mode != status.mode
                         || previous.dxCall != status.dxCall;

    if (active)
        instance.lastActivity = nowMs;

    // previous refers to this member, so the comparison above has to run before it is overwritten.
    instance.status = status;
    instance.hasStatus = true;
    noteFollowed();
    return update;
}

RadioInstances::Instance& RadioInstances::touch (const juce::String& id, const juce::String& address, int port,
                                                 juce::int64 nowMs, Update& update)
{
    auto it = std::find_if (instances.begin(), instances.end(), [&id] (const Instance& i) { return i.id == id; });

    if (it == instances.end())
    {
        // A new id at the limit evicts the entry heard longest ago, skipping the followed and the
        // pinned one. If no other entry is left to choose, nothing is erased.
        if (instances.size() >= maxInstances)
        {
            const auto followedId = followed() != nullptr ? followed()->id : juce::String();
            auto oldest = instances.end();

            for (auto i = instances.begin(); i != instances.end(); ++i)
                if (i->id != followedId && i->id != pinnedId && (oldest == instances.end() || i->lastHeard < oldest->lastHeard))
                    oldest = i;

            if (oldest != instances.end())
                instances.erase (oldest);
        }

        // The new entry starts offline, so onlineSetChanged below comes out true for it.
        Instance instance;
        instance.id = id;
        instances.push_back (instance);
        it = std::prev (instances.end());
        update.isNew = true;
    }
    else if (! it->online || it->address != address || it->port != port)
    {
        // Whatever it showed before, it may have lost or kept: the program no longer knows.
        update.cameBack = true;
    }

    // Read before online is set: true for a new entry or one that had dropped out, false for one
    // already online.
    update.onlineSetChanged = ! it->online;
    it->address = address;
    it->port = port;
    it->online = true;
    it->lastHeard = nowMs;
    return *it;
}

juce::StringArray RadioInstances::expire (juce::int64 nowMs)
{
    juce::StringArray gone;
    const juce::ScopedLock sl (lock);

    for (auto& instance : instances)
    {
        // For example, lastHeard 1000 and nowMs 17000 differ by 16000, which equals
        // offlineAfterMs, so the instance drops out.
        if (instance.online && nowMs - instance.lastHeard >= offlineAfterMs)
        {
            instance.online = false;
            gone.add (instance.id);

            // Clearing the pin lets followed() fall back to the active instance.
            if (instance.id == pinnedId)
                pinnedId.clear();
        }
    }

    noteFollowed();
    return gone;
}

//==============================================================================
bool RadioInstances::pin (const juce::String& id)
{
    const juce::ScopedLock sl (lock);

    // An empty id skips the check and simply clears the pin.
    if (id.isNotEmpty())
    {
        const auto it = std::find_if (instances.begin(), instances.end(),
                                      [&id] (const Instance& i) { return i.id == id && i.online; });

        if (it == instances.end())
            return false;
    }

    pinnedId = id;
    noteFollowed();
    return true;
}

juce::String RadioInstances::getPinnedId() const
{
    const juce::ScopedLock sl (lock);
    return pinnedId;
}

const RadioInstances::Instance* RadioInstances::followed() const
{
    const Instance* best = nullptr;

    for (const auto& instance : instances)
    {
        if (! instance.online)
            continue;

        // A pinned instance wins at once, but only while it is online. An offline pin is skipped
        // like any other entry.
        if (instance.id == pinnedId)
            return &instance;

        // The pairs compare lastActivity first and lastHeard on a tie: (5000, 9000) beats (5000,
        // 8000), and both lose to (6000, 6000). On equal pairs the earlier-heard entry stays.
        if (best == nullptr
             || std::make_pair (instance.lastActivity, instance.lastHeard) > std::make_pair (best->lastActivity, best->lastHeard))
            best = &instance;
    }

    return best;
}

void RadioInstances::noteFollowed()
{
    // With nothing online the last followed id is kept, and getTargetId() returns it.
    if (const auto* f = followed())
        lastFollowedId = f->id;
}

juce::String RadioInstances::getFollowedId() const
{
    const juce::ScopedLock sl (lock);
    const auto* f = followed();
    return f != nullptr ? f->id : juce::String();
}

std::optional<RadioInstances::Instance> RadioInstances::getFollowed() const
{
    const juce::ScopedLock sl (lock);

    if (const auto* f = followed())
        return *f;

    return std::nullopt;
}

juce::String RadioInstances::getTargetId() const
{
    const juce::ScopedLock sl (lock);
    return lastFollowedId;
}

std::optional<RadioInstances::Instance> RadioInstances::find (const juce::String& id) const
{
    const juce::ScopedLock sl (lock);

    for (const auto& instance : instances)
        if (instance.id == id)
            return instance;

    return std::nullopt;
}

std::vector<RadioInstances::Instance> RadioInstances::getOnline() const
{
    std::vector<Instance> online;
    const juce::ScopedLock sl (lock);

    // Entries are only appended or erased, so this is the order in which they were first heard.
    for (const auto& instance : instances)
        if (instance.online)
            online.push_back (instance);

    return online;
}

int RadioInstances::getNumOnline() const
{
    const juce::ScopedLock sl (lock);
    return (int) std::count_if (instances.begin(), instances.end(), [] (const Instance& i) { return i.online; });
}
