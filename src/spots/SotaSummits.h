#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <deque>
#include <unordered_map>

//==============================================================================
/** Names of the summit record that the SOTA summit interface answers with. */
namespace SummitIds
{
    inline const juce::Identifier summit      { "SUMMIT" };
    inline const juce::Identifier summitCode  { "summitCode" };
    inline const juce::Identifier latitude    { "latitude" };
    inline const juce::Identifier longitude   { "longitude" };
    inline const juce::Identifier locator     { "locator" };
}

//==============================================================================
/** The SOTA summit lookup: fetches one summit at a time from the SOTA service on a thread of its
    own, keeps every fetched summit for the rest of the run and announces each newly known summit
    by its code (an action message).

    Owned by the SOTA spot source, which calls lookup() from its fetch thread and from the message
    thread and must stop its fetch thread before this is destroyed. The queue and the cache are
    guarded by one lock, never held during a fetch; summitLoaded() runs on the message thread.
*/
class SotaSummits final : public juce::ActionBroadcaster,
                          private juce::Thread
{
public:
    /** serviceUrl is the SOTA service's scheme and host, e.g. "https://api-db2.sota.org.uk".
        The thread is not started until a summit is looked up. */
    explicit SotaSummits (const juce::String& serviceUrl);

    /** Stops the thread, waiting up to 10 s (a hanging request is cancelled). */
    ~SotaSummits() override;

    /** The cached summit record, or an invalid tree after queueing a fetch of the summit.
        A code that is not a plain summit reference (letters, digits, "/" and "-") is never
        fetched. Any thread. */
    juce::ValueTree lookup (const juce::String& summitCode);

    /** Caches a fetched record under its own "summitCode" and announces it, then starts the next
        fetch if codes are waiting. Message thread; posted by the summit thread. */
    void summitLoaded (juce::ValueTree record);

    /** True while the summit thread fetches or goes through its queue; once false, what it fetched has
        been posted to the message thread. Any thread. */
    bool isFetching() const                          { return isThreadRunning(); }

    /** The address of one summit's details. */
    juce::URL getSummitUrl (const juce::String& summitCode) const;

    /** True when the code may be put into a request path. */
    static bool isFetchableCode (const juce::String& summitCode);

    /** The service's JSON answer as a record: a "SUMMIT" tree for an object, a "SPOTS" tree of
        "SPOT" children for a list of objects, an invalid tree otherwise. */
    static juce::ValueTree recordFromJson (const juce::String& text);

private:
    //==============================================================================
    void run() override;

    const juce::URL summitsUrl;
    juce::CriticalSection lock;
    std::deque<juce::String> pending;
    std::unordered_map<juce::String, juce::ValueTree> cache;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SotaSummits)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SotaSummits)
};
