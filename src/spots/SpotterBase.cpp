/*
 * Runs a spot source's polling. A timer starts the worker thread once per poll period. run()
 * prunes the store under the message-manager lock, fetches the service's answer, keeps the
 * elements the subclass's readSpotTime() and parseSpot() accept, and posts them to the message
 * thread, where addSpot() merges each one into the store. The query methods read the store with
 * the message manager locked. request() is the shared HTTP helper and is cancelled when its thread
 * is asked to exit; notePollOutcome() lengthens the poll period while the service asks to back
 * off.
 */
#include "spots/SpotterBase.h"

#include "radio/Bands.h"
#include "radio/Utf8Text.h"
#include "settings/SettingsDefaults.h"
#include "settings/SettingsIds.h"
#include "radio/Callsigns.h"

namespace
{
    // The first poll comes one second after construction; later polls follow pollPeriod.
    constexpr int firstFetchDelayMs = 1000;
    constexpr int stopTimeoutMs     = 10000;
    constexpr int readChunkBytes    = 8192;

    /** Cancels a web request when the thread running it is asked to exit. */
    class CancelOnExit final : private juce::Thread::Listener
    {
    public:
        CancelOnExit (juce::Thread* threadToWatch, juce::WebInputStream& streamToCancel)
            : thread (threadToWatch), stream (streamToCancel)
        {
            // getCurrentThread() gives nullptr on a thread not started by juce::Thread, such as
            // the message thread; the request then cannot be cancelled this way.
            if (thread != nullptr)
                thread->addListener (this);
        }

        ~CancelOnExit() override
        {
            // Removing takes the same lock that the exit signal holds while it calls us, so once
            // this returns no cancel can be running on the stream.
            if (thread != nullptr)
                thread->removeListener (this);
        }

    private:
        // Runs when stopThread() signals exit; cancelling unblocks a read in progress and prevents
        // later connection attempts.
        void exitSignalSent() override   { stream.cancel(); }

        juce::Thread* thread;
        juce::WebInputStream& stream;
    };

    bool isNumber (const juce::var& v)
    {
        return v.isInt() || v.isInt64() || v.isDouble();
    }
}

//==============================================================================
SpotterBase::SpotterBase (const juce::String& workerThreadName, juce::ValueTree settingsTree, Clock clockToUse)
    : juce::Thread (workerThreadName),
      settings (std::move (settingsTree)),
      clock (std::move (clockToUse))
{
    // Make the weak-reference master now, on the message thread, so that the worker thread only
    // ever copies an existing reference.
    const juce::WeakReference<SpotterBase> prime (this);
    juce::ignoreUnused (prime);

    startTimer (firstFetchDelayMs);
}

SpotterBase::~SpotterBase()
{
    stopFetching();
}

void SpotterBase::stopFetching()
{
    // The timer stops before the thread, so a tick cannot start the thread again while it is being
    // stopped.
    stopTimer();
    // stopThread() signals exit, which CancelOnExit turns into a cancel of any running request; it
    // then waits up to 10 s.
    stopThread (stopTimeoutMs);
}

void SpotterBase::refresh()
{
    // Polls at once and restarts the timer with the current period.
    JUCE_ASSERT_MESSAGE_THREAD

    timerCallback();
}

void SpotterBase::timerCallback()
{
    // A tick during a running fetch starts nothing; the timer is simply rearmed.
    if (! isThreadRunning())
        startThread (juce::Thread::Priority::low);

    // pollPeriod is atomic because notePollOutcome() writes it on the worker thread.
    startTimer (pollPeriod.load());
}

juce::URL SpotterBase::getSpotsUrl() const
{
    return {};
}

int SpotterBase::readMaxSpotAge() const
{
    return static_cast<int> (settings.getProperty (SettingsIds::maxSpotAge, SettingsDefaults::maxSpotAge));
}

//==============================================================================
void SpotterBase::run()
{
    fetchSpots();
}

bool SpotterBase::fetchSpots()
{
    int maxAge = SettingsDefaults::maxSpotAge;

    {
        // Gives up (and the fetch ends) when the source is being destroyed meanwhile.
        const juce::MessageManagerLock mml (this);

        // Passing the thread makes the lock attempt give up when the thread is asked to exit, as
        // in the destructor, instead of waiting for the message thread.
        if (! mml.lockWasGained())
            return false;

        maxAge = readMaxSpotAge();
        // Pruning keeps spots up to four times the maximum age: 30 minutes gives a limit of 7 200
        // 000 ms, which is 120 minutes. ingestAnswer() filters the answer itself at the single
        // maximum age.
        const auto limit = static_cast<juce::int64> (maxAge) * 240000;
        const auto now = clock();

        // Counting down keeps the indices still to be visited valid after a removal.
        for (int i = spots.getNumChildren(); --i >= 0;)
            if (spotAge (spots.getChild (i), now) > limit)
                spots.removeChild (i, nullptr);
    }

    // The request runs without the lock, so the message thread is never held up during network
    // waits.
    const auto text = fetchFromService (getSpotsUrl()).text;

    // A cancelled request returns early, without the "could not access" line.
    if (threadShouldExit())
        return false;

    if (text.isEmpty())
    {
        juce::Logger::writeToLog ("Could not access " + programName (getProgram())
                                  + " API - no internet connection, or server down?");
        return false;
    }

    // maxAge was read under the lock, so ingestAnswer() does not touch the settings from this
    // thread.
    return ingestAnswer (text, maxAge);
}

bool SpotterBase::ingestAnswer (const juce::String& text, int maxAgeMinutes)
{
    const auto json = juce::JSON::parse (text);

    if (auto* elements = json.getArray())
    {
        const auto now = clock();
        const auto maxAgeMs = static_cast<juce::int64> (maxAgeMinutes) * 60000;
        juce::Array<juce::ValueTree> answer;

        for (const auto& element : *elements)
        {
            if (threadShouldExit())
                break;

            auto* object = element.getDynamicObject();

            if (object == nullptr)
                continue;

            // Spots older than the maximum age by their own time are skipped before parsing; a
            // time in the future passes.
            if (maxAgeMs < now - readSpotTime (*object))
                continue;

            auto spot = parseSpot (*object);

            // parseSpot() rejects an element by returning an invalid tree.
            if (! spot.isValid())
                continue;

            answer.add (spot);
        }

        // The whole answer goes to the message thread in one call; the store still takes the spots
        // one by one, in the answer's order, so its listeners see each change as it happens.
        if (! answer.isEmpty())
        {
            // The weak reference drops the spots if the source is destroyed before the message
            // thread runs this.
            const juce::WeakReference<SpotterBase> weakThis (this);

            juce::MessageManager::callAsync ([weakThis, answer = std::move (answer)]
            {
                // The reference is checked before each spot, so the remaining spots are dropped if
                // the source goes partway through.
                for (const auto& spot : answer)
                    if (auto* source = weakThis.get())
                        source->addSpot (spot);
            });
        }

        // An array answer counts as success even when no spot was kept.
        return true;
    }

    // A JSON object is logged whole, since it carries the service's own message; anything else is
    // reported as unparsable.
    if (json.isObject())
        juce::Logger::writeToLog ("Response from " + programName (getProgram()) + " API: " + text);
    else
        juce::Logger::writeToLog ("Response from " + programName (getProgram())
                                  + " API could not be parsed - invalid request?");

    return false;
}

//==============================================================================
void SpotterBase::addSpot (juce::ValueTree spot)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // One pass over the store: a known id ends it; the first spot of the same activator is kept.
    const auto& id = spot[SpotIds::spotId];
    const auto activator = spot[SpotIds::activator].toString();
    juce::ValueTree sameActivator;

    for (const auto& child : spots)
    {
        // A known id ends the call before any replacement of the activator's spot.
        if (child[SpotIds::spotId] == id)
            return;

        // Only the first match is kept. As long as spots enter only here, the store holds at most
        // one spot per activator, because each replacement removes the older spot.
        if (! sameActivator.isValid() && child[SpotIds::activator].toString() == activator)
            sameActivator = child;
    }

    if (sameActivator.isValid())
    {
        const auto& newTime = spot[SpotIds::time];
        const auto& oldTime = sameActivator[SpotIds::time];

        // Replaces only when both times are numbers and the new time is strictly later: equal
        // times or a missing time keep the stored spot.
        if (! (isNumber (newTime) && isNumber (oldTime)
                && static_cast<juce::int64> (newTime) > static_cast<juce::int64> (oldTime)))
            return;

        spots.removeChild (sameActivator, nullptr);
    }

    // New spots go to the end, so the store is in arrival order, not time order.
    spots.appendChild (spot, nullptr);
}

//==============================================================================
bool SpotterBase::isFresh (const juce::ValueTree& spot, int maxAgeMinutes, juce::int64 now) const
{
    // spotAgeMinutes truncates, so a spot 30 min 59 s old is fresh at a maximum of 30; a spot from
    // the future has a negative age and is fresh.
    return spotAgeMinutes (spot, now) <= maxAgeMinutes;
}

std::map<juce::String, int> SpotterBase::countSpotsByBand (bool hideQRT) const
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    std::map<juce::String, int> counts;
    const auto maxAge = readMaxSpotAge();
    const auto now = clock();

    for (const auto& spot : spots)
    {
        if (! isFresh (spot, maxAge, now))
            continue;

        if (hideQRT && static_cast<bool> (spot[SpotIds::isQRT]))
            continue;

        // A spot without a frequency is on no band at all.
        const auto hz = spotFrequencyHz (spot);

        if (hz <= 0)
            continue;

        // A frequency that lies in no band is counted under the empty band name.
        ++counts[bandNameForFrequency (hz, true)];
    }

    return counts;
}

juce::ValueTree SpotterBase::getLatestSpot (const juce::String& callsign) const
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    juce::ValueTree latest;
    // Starting at 0 means a spot with a time of 0 or less is never chosen. Of equal times the
    // first in the store wins, and freshness is not checked.
    juce::int64 latestTime = 0;

    for (const auto& spot : spots)
    {
        if (static_cast<bool> (spot[SpotIds::isQRT]) || spot[SpotIds::activator].toString() != callsign)
            continue;

        const auto time = static_cast<juce::int64> (spot[SpotIds::time]);

        if (time > latestTime)
        {
            latestTime = time;
            latest = spot;
        }
    }

    return latest;
}

juce::StringArray SpotterBase::getActivatorsOn (juce::int64 frequencyHz, const juce::String& mode) const
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    juce::StringArray activators;

    for (const auto& spot : getSpotsOn (frequencyHz, mode, clock()))
        activators.add (spot[SpotIds::activator].toString());

    return activators;
}

juce::Array<juce::ValueTree> SpotterBase::getSpotsOn (juce::int64 frequencyHz, const juce::String& mode,
                                                      juce::int64 nowMs) const
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    juce::Array<juce::ValueTree> found;
    juce::StringArray activators;
    const auto maxAge = readMaxSpotAge();

    for (const auto& spot : spots)
    {
        if (static_cast<bool> (spot[SpotIds::isQRT]) || ! isFresh (spot, maxAge, nowMs))
            continue;

        // A spot without a frequency is on no frequency, not on "any".
        const auto hz = spotFrequencyHz (spot);

        // A frequencyHz of 0 or less matches every frequency; otherwise the hertz must be equal.
        if (hz <= 0 || (frequencyHz > 0 && hz != frequencyHz))
            continue;

        // An empty mode matches every mode; otherwise the modes are compared ignoring case.
        if (mode.isNotEmpty() && ! spot[SpotIds::mode].toString().equalsIgnoreCase (mode))
            continue;

        // Only the first fresh matching spot of each activator, in store order, is returned.
        if (activators.contains (spot[SpotIds::activator].toString()))
            continue;

        activators.add (spot[SpotIds::activator].toString());
        found.add (spot);
    }

    return found;
}

bool SpotterBase::isSpotted (const juce::String& callsign) const
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    juce::StringArray candidates (callsign);
    const auto base = baseCallsign (callsign);

    if (base != callsign)
        candidates.add (base);

    const auto maxAge = readMaxSpotAge();
    const auto now = clock();

    for (const auto& candidate : candidates)
        for (const auto& spot : spots)
            if (spot[SpotIds::activator].toString() == candidate
                 && ! static_cast<bool> (spot[SpotIds::isQRT])
                 && isFresh (spot, maxAge, now))
                return true;

    return false;
}

//==============================================================================
juce::String SpotterBase::userAgent()
{
    // The version comes from a build-time macro.
    return juce::String ("Skarvel/") + SKARVEL_APPLICATION_VERSION;
}

juce::String SpotterBase::fetchText (const juce::URL& url, int timeoutMs)
{
    return fetch (url, timeoutMs).text;
}

SpotterBase::FetchResult SpotterBase::fetch (const juce::URL& url, int timeoutMs)
{
    return request (url, {}, timeoutMs);
}

SpotterBase::FetchResult SpotterBase::postJson (const juce::URL& url, const juce::String& json, int timeoutMs)
{
    return request (url.withPOSTData (json), "Content-Type: application/json", timeoutMs);
}

SpotterBase::FetchResult SpotterBase::request (const juce::URL& url, const juce::String& postHeaders, int timeoutMs)
{
    if (url.isEmpty())
        return {};

    // A body makes the request a POST; "Expect:" keeps curl from waiting for a "100 Continue" first.
    const auto isPost = postHeaders.isNotEmpty();
    juce::WebInputStream stream (url, false);
    stream.withConnectionTimeout (timeoutMs)
          .withExtraHeaders ("User-Agent: " + userAgent()
                             + (isPost ? "\r\n" + postHeaders + "\r\nExpect:" : juce::String()));
    auto* thread = juce::Thread::getCurrentThread();
    const CancelOnExit canceller (thread, stream);

    // Checked after the canceller is installed, so an exit signalled just before still stops the
    // request here.
    if (thread != nullptr && thread->threadShouldExit())
        return {};

    // A refused connection can still report a connection: only the error flag and a status code
    // of 0 tell, so check both before reading anything.
    if (! stream.connect (nullptr) || stream.isError() || stream.getStatusCode() == 0)
        return {};

    juce::MemoryOutputStream body;
    // A total of zero or less means the length is unknown; the loop then reads until the stream is
    // exhausted.
    const auto total = stream.getTotalLength();
    juce::HeapBlock<char> buffer (readChunkBytes);

    while (! stream.isExhausted())
    {
        if (thread != nullptr && thread->threadShouldExit())
            break;

        auto chunk = readChunkBytes;

        if (total > 0)
        {
            const auto remaining = total - static_cast<juce::int64> (body.getDataSize());

            // With a known length the read stops there, even if the stream does not report
            // exhaustion.
            if (remaining <= 0)
                break;

            // The chunk never exceeds 8192, so the int cast keeps the value.
            chunk = (int) juce::jmin ((juce::int64) readChunkBytes, remaining);
        }

        const auto n = stream.read (buffer.get(), chunk);

        // A cancelled or failed read returns 0 or less and ends the body.
        if (n <= 0)
            break;

        body.write (buffer.get(), (size_t) n);
    }

    FetchResult result;
    // A body cut short by an exit request is still returned with its status; callers such as
    // fetchSpots() test threadShouldExit() before using it.
    result.status = stream.getStatusCode();
    result.text = decodeUtf8 (static_cast<const juce::uint8*> (body.getData()), body.getDataSize());
    return result;
}

SpotterBase::FetchResult SpotterBase::fetchFromService (const juce::URL& url)
{
    auto result = fetch (url);

    // A request cut short because the source is going away says nothing about the service.
    if (! threadShouldExit())
        notePollOutcome (result);

    return result;
}

void SpotterBase::notePollOutcome (const FetchResult& result)
{
    const auto old = pollPeriod.load();
    // While asksToBackOff() holds, a period of, say, 2 minutes becomes 4, then 8, up to
    // longestPollPeriodMs; any other outcome puts it back at pollPeriodMs.
    const auto next = result.asksToBackOff() ? juce::jmin (old * 2, longestPollPeriodMs) : pollPeriodMs;

    // An unchanged period logs nothing, so repeated failures at the cap produce one line only.
    if (next == old)
        return;

    pollPeriod = next;

    const auto program = programName (getProgram());
    // Whole minutes, truncated.
    const auto minutes = juce::String (next / 60000) + " minutes";

    if (result.asksToBackOff())
        juce::Logger::writeToLog (program + " API "
                                  + (result.status == 0 ? juce::String ("unreachable")
                                                        : "answered HTTP " + juce::String (result.status))
                                  + " - next poll in " + minutes);
    else
        juce::Logger::writeToLog (program + " API answering again - polling every " + minutes);

    // The timer was restarted with the old period when this fetch began: restart it with the new one.
    const juce::WeakReference<SpotterBase> weakThis (this);

    // startTimer() is called on the message thread; the weak reference skips the call when the
    // source has gone.
    juce::MessageManager::callAsync ([weakThis, next]
    {
        if (auto* source = weakThis.get())
            source->startTimer (next);
    });
}
