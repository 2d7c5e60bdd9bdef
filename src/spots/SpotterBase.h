#pragma once

#include "radio/Clock.h"
#include "spots/SpotRecord.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <map>

//==============================================================================
/** The shared half of a spot source: the "SPOTS" store, the two-minute polling schedule, the
    worker thread that fetches and parses the service's answer, the hand-over of new spots to the
    message thread, and the queries the rest of the program asks about the spots.

    Owned by SpotSources (one per service). The store, the timer, addSpot and the queries
    belong to the message thread; the fetch runs on the source's own worker thread, which touches
    the store only under the message-manager lock. A derived source supplies the address and the
    parsing, and must call stopFetching() first thing in its destructor so that the worker never
    calls into a half-destroyed object.
*/
class SpotterBase : private juce::Timer,
                    private juce::Thread
{
public:
    /** Names the worker thread, keeps the settings tree and the clock that ages the spots, and
        schedules the first fetch in 1 s. */
    SpotterBase (const juce::String& workerThreadName, juce::ValueTree settingsTree, Clock clock);

    /** Stops the timer and the worker (waiting up to 10 s; a hanging request is cancelled). */
    ~SpotterBase() override;

    //==============================================================================
    /** The "SPOTS" store. Listen to it to see spots arrive, be replaced and be pruned. */
    juce::ValueTree& getSpots() noexcept             { return spots; }

    /** Starts a fetch now unless one is running, and restarts the two-minute period. Message thread. */
    void refresh();

    /** True while the worker thread is fetching. */
    bool isFetching() const                          { return isThreadRunning(); }

    /** Adds one spot to the store unless its id is known or the store holds a spot of the same
        activator that is as new or newer; a newer spot replaces the older one. Message thread. */
    void addSpot (juce::ValueTree spot);

    //==============================================================================
    /** Fresh spots per band name (wide band table; a frequency in no band counts under ""),
        skipping spots marked QRT when hideQRT is true and spots without a frequency. */
    std::map<juce::String, int> countSpotsByBand (bool hideQRT) const;

    /** The activator's spot with the greatest positive time, not marked QRT; invalid if none. */
    juce::ValueTree getLatestSpot (const juce::String& callsign) const;

    /** Activators of fresh spots not marked QRT on exactly this frequency (any when 0) and this
        mode (any when empty; case does not matter), in first-seen order. A spot without a
        frequency is on none. */
    juce::StringArray getActivatorsOn (juce::int64 frequencyHz, const juce::String& mode) const;

    /** The spots behind getActivatorsOn, fresh at nowMs: the first of each activator, in first-seen order. */
    juce::Array<juce::ValueTree> getSpotsOn (juce::int64 frequencyHz, const juce::String& mode,
                                             juce::int64 nowMs) const;

    /** True when a fresh spot not marked QRT names the callsign, or its base callsign. */
    bool isSpotted (const juce::String& callsign) const;

    //==============================================================================
    /** What one HTTP GET gave: the body as text (malformed UTF-8 read as U+FFFD) and the HTTP
        status, 0 when no answer came (no connection, refused, timed out or cancelled). */
    struct FetchResult
    {
        juce::String text;
        int status = 0;

        /** True for the answers a polite client backs off from: no answer at all, 403 (refused),
            429 (too many requests) and every 5xx (the service is in trouble). */
        bool asksToBackOff() const noexcept  { return status == 0 || status == 403 || status == 429 || status >= 500; }
    };

    /** One HTTP GET, identified by the User-Agent userAgent(). An HTTP error status still returns
        its body. Called on a juce::Thread, the request is cancelled when that thread is asked to
        exit. Never call it on the message thread.

        A server that stops answering is given up after timeoutMs without progress (30 s, the
        framework's own default on Windows and macOS; its curl back end would otherwise wait
        for ever and hold the source's thread, so that no later poll could start). */
    static FetchResult fetch (const juce::URL& url, int timeoutMs = defaultTimeoutMs);

    /** One HTTP POST of a JSON body (Content-Type application/json), as polite as fetch(): the same
        User-Agent, time-out and cancelling; the answer as fetch() gives it. Never on the message thread. */
    static FetchResult postJson (const juce::URL& url, const juce::String& json, int timeoutMs = defaultTimeoutMs);

    /** The body of fetch(url) alone; empty when the request fails or the server cannot be reached. */
    static juce::String fetchText (const juce::URL& url, int timeoutMs = defaultTimeoutMs);

    /** The time-out of a request that makes no progress. */
    static constexpr int defaultTimeoutMs = 30000;

    /** "Skarvel/" and the version: how every request names its client. */
    static juce::String userAgent();

    //==============================================================================
    /** The normal time between two polls. */
    static constexpr int pollPeriodMs = 120000;

    /** The longest time between two polls while the service keeps refusing or failing. */
    static constexpr int longestPollPeriodMs = 1800000;

    /** The period the polling timer runs with now: the normal one, or a longer one while the
        service refuses or fails. Message thread. */
    int getPollPeriodMs() const                      { return getTimerInterval(); }

    //==============================================================================
    /** The program code of this source (0 SOTA, 1 POTA). */
    virtual int getProgram() const = 0;

    /** The address of the service's spot list. */
    virtual juce::URL getSpotsUrl() const;

    /** One spot object of the answer as a SPOT record; invalid when it is not a spot for us.
        Worker thread: touches neither the store nor the settings. */
    virtual juce::ValueTree parseSpot (const juce::DynamicObject& object) = 0;

    /** The posting time of one spot object, ms since 1970 UTC. Worker thread. */
    virtual juce::int64 readSpotTime (const juce::DynamicObject& object) const = 0;

    /** The service's date-time text as ms since 1970 UTC. */
    virtual juce::int64 parseTimeStamp (const juce::String& text) const = 0;

    //==============================================================================
    /** Parses one answer of the spot list and posts every spot no older than maxAgeMinutes to
        the message thread; logs an error object or an unreadable answer. Returns true when the
        answer was a list. Worker thread (also used directly by the benchmark). */
    bool ingestAnswer (const juce::String& text, int maxAgeMinutes);

protected:
    //==============================================================================
    /** The fetch: prune old spots, fetch the list, hand over the new spots. Returns true when a
        list was read. Worker thread. */
    bool fetchSpots();

    /** The worker's entry point; runs fetchSpots(). A source may override it (SOTA checks its
        change marker first) and call fetchSpots() itself. */
    void run() override;

    /** fetch(url) for a request to the service itself: a failure or a refusal doubles the time
        until the next poll (up to longestPollPeriodMs), the next good answer restores the normal
        period, and each change of period is one log line. Worker thread. */
    FetchResult fetchFromService (const juce::URL& url);

    /** True when the worker has been asked to stop (the source is being destroyed). */
    bool fetchShouldStop() const                     { return threadShouldExit(); }

    /** Stops the schedule and the worker, waiting up to 10 s. Call first in a derived destructor. */
    void stopFetching();

    /** The settings tree (message thread, or under the message-manager lock). */
    juce::ValueTree settings;

    /** The program's clock, which every spot's age is measured by (any thread). */
    const Clock clock;

private:
    //==============================================================================
    void timerCallback() override;
    int readMaxSpotAge() const;
    bool isFresh (const juce::ValueTree& spot, int maxAgeMinutes, juce::int64 now) const;

    void notePollOutcome (const FetchResult& result);

    /** fetch() and postJson(): a GET, or a POST when postHeaders (the body's headers) are given. */
    static FetchResult request (const juce::URL& url, const juce::String& postHeaders, int timeoutMs);

    juce::ValueTree spots { SpotIds::spots };
    std::atomic<int> pollPeriod { pollPeriodMs };

    JUCE_DECLARE_WEAK_REFERENCEABLE (SpotterBase)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpotterBase)
};
