/*
 * Answers summit lookups from a cache and fetches missing summits one at a time. lookup() queues
 * an unknown code and starts the low-priority thread. run() takes one queued code that is not yet
 * cached, fetches and parses it outside the lock, and posts the record to the message thread.
 * There summitLoaded() caches and announces it, joins the finished thread and starts it again
 * while codes are still queued.
 */
#include "spots/SotaSummits.h"

#include "spots/SpotRecord.h"
#include "spots/SpotterBase.h"

namespace
{
    constexpr int stopTimeoutMs = 10000;
    constexpr int joinTimeoutMs = 5000;
    constexpr int maxCodeLength = 32;

    /** Copies every non-array property of a JSON object into a tree of the given type. */
    juce::ValueTree treeFromObject (const juce::Identifier& type, juce::DynamicObject& object)
    {
        juce::ValueTree tree (type);

        // Array-valued properties are left out; every other value, nested objects included, is
        // stored as it is.
        for (const auto& property : object.getProperties())
            if (! property.value.isArray())
                tree.setProperty (property.name, property.value, nullptr);

        return tree;
    }
}

//==============================================================================
SotaSummits::SotaSummits (const juce::String& serviceUrl)
    : juce::Thread ("FetchSOTASummitsThread"),
      summitsUrl (serviceUrl + "/api/summits")
{
    // Make the weak-reference master on this thread before the summit thread can copy it.
    const juce::WeakReference<SotaSummits> prime (this);
    juce::ignoreUnused (prime);
}

SotaSummits::~SotaSummits()
{
    // The thread is stopped before the containers are cleared, so no fetch is still running when
    // they go.
    stopThread (stopTimeoutMs);

    const juce::ScopedLock sl (lock);
    pending.clear();
    cache.clear();
}

juce::URL SotaSummits::getSummitUrl (const juce::String& summitCode) const
{
    return summitsUrl.getChildURL (summitCode);
}

bool SotaSummits::isFetchableCode (const juce::String& summitCode)
{
    if (summitCode.isEmpty() || summitCode.length() > maxCodeLength)
        return false;

    // "I/PM-272" passes; a dot, a blank or a percent sign fails.
    if (! summitCode.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/-"))
        return false;

    // No empty path segment: nothing that could step out of the summit interface.
    return ! (summitCode.startsWithChar ('/') || summitCode.endsWithChar ('/') || summitCode.contains ("//"));
}

//==============================================================================
juce::ValueTree SotaSummits::lookup (const juce::String& summitCode)
{
    const auto fetchable = isFetchableCode (summitCode);

    {
        const juce::ScopedLock sl (lock);
        const auto found = cache.find (summitCode);

        if (found != cache.end())
            return found->second;

        // A code may be queued more than once before its record arrives; run() discards queued
        // codes that are cached by then.
        if (fetchable)
            pending.push_back (summitCode);
    }

    if (! fetchable)
    {
        // A spot without a reference simply has no position; anything else is worth a line.
        if (summitCode.isNotEmpty())
            juce::Logger::writeToLog ("SOTA summit reference not looked up: \""
                                      + summitCode.replaceCharacters ("\r\n\t", "   ") + "\"");
        return {};
    }

    if (! isThreadRunning())
        startThread (juce::Thread::Priority::low);

    return {};
}

void SotaSummits::run()
{
    juce::String code;

    {
        const juce::ScopedLock sl (lock);

        // Only codes at the front are discarded, so a cached code behind an uncached one waits its
        // turn.
        while (! pending.empty() && cache.find (pending.front()) != cache.end())
            pending.pop_front();

        // An empty queue ends the thread; summitLoaded() or the next lookup() starts it again.
        if (pending.empty())
            return;

        code = pending.front();
        pending.pop_front();
    }

    // A failed request gives empty text and so an invalid record, whose summitCode reads as empty.
    const auto record = recordFromJson (SpotterBase::fetchText (getSummitUrl (code)));

    // The weak reference drops the record when the lookup is destroyed before the message thread
    // runs this.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<SotaSummits> (this), record]
    {
        if (auto* summits = weakThis.get())
            summits->summitLoaded (record);
    });
}

void SotaSummits::summitLoaded (juce::ValueTree record)
{
    // The cache key is the code carried in the answer, not the code that was requested.
    const auto code = record[SummitIds::summitCode].toString();
    bool isNew = false;

    {
        const juce::ScopedLock sl (lock);
        // emplace keeps an existing entry, so a summit fetched twice is announced once.
        isNew = cache.emplace (code, record).second;
    }

    if (isNew)
        sendActionMessage (code);

    // The thread has just posted this and is ending; join it so that it can be started again.
    stopThread (joinTimeoutMs);

    bool more = false;

    {
        const juce::ScopedLock sl (lock);
        more = ! pending.empty();
    }

    if (more && ! isThreadRunning())
        startThread (juce::Thread::Priority::low);
}

//==============================================================================
juce::ValueTree SotaSummits::recordFromJson (const juce::String& text)
{
    const auto json = juce::JSON::parse (text);

    if (auto* elements = json.getArray())
    {
        juce::ValueTree list (SpotIds::spots);

        for (const auto& element : *elements)
            if (auto* object = element.getDynamicObject())
                list.appendChild (treeFromObject (SpotIds::spot, *object), nullptr);

        return list;
    }

    if (auto* object = json.getDynamicObject())
        return treeFromObject (SummitIds::summit, *object);

    return {};
}
