#pragma once

#include "spots/PotaSpots.h"

#include <functional>
#include <map>

//==============================================================================
/** One spot of an activator to post to the POTA service: what the re-spot dialog shows and the operator
    confirms. Plain value, any thread. */
struct RespotRequest
{
    juce::String activator;
    juce::String spotter;          ///< the operator's callsign
    juce::String reference;        ///< the park
    juce::int64 frequencyHz = 0;
    juce::String mode;
    juce::String comments;

    /** The request for the activator of a POTA spot record: its park, frequency and mode, the operator's
        callsign, and the comment "tnx" followed by the operator's report when one is known. */
    static RespotRequest fromSpot (const juce::ValueTree& spot, const juce::String& myCallsign,
                                   const juce::String& report);
};

/** A frequency in kHz as the POTA service writes it: "14074", "7074.5", "14062.123". */
juce::String frequencyKhzText (juce::int64 hz);

/** The JSON body of a spot post: activator, spotter, frequency (kHz, as text), reference, mode,
    source "Skarvel" and comments, built as a JSON object (never by pasting texts together). */
juce::String makePotaSpotJson (const RespotRequest& request);

//==============================================================================
/** Posts the operator's spot of a POTA activator ("re-spot") to the POTA service: one post at a time, on
    the worker thread "PotaRespotThread", through the same polite client as the spot sources (User-Agent
    naming Skarvel, 30 s time-out), and never more than one post per activator per minute.

    Owned by RespotDialogHost. post() and the answer's callback run on the message thread; the request
    itself on the worker, which is stopped (and its request cancelled) when this is destroyed.
*/
class PotaRespotter final : private juce::Thread
{
public:
    /** serviceUrl is the scheme and host of the service; tests pass a server on 127.0.0.1. */
    explicit PotaRespotter (const juce::String& serviceUrl = PotaSpots::defaultServiceUrl);
    ~PotaRespotter() override;

    /** How a post ended. */
    struct Outcome
    {
        bool accepted = false;   ///< the service took the spot
        int status = 0;          ///< the HTTP status; 0 when no answer came
        juce::String text;       ///< for the operator: "Spotted K1ABC at US-1234 on 14074", or why not
    };

    /** Starts posting the spot, unless a rule forbids it: then nothing is sent and the reason is
        returned ("Set your callsign in the settings to spot", no park or frequency, a post already on
        its way, or the activator spotted from here less than a minute ago). Returns the empty text when the post has started;
        done then gets the outcome on the message thread (not after this object has gone), and it has
        been logged in one line. nowMs counts for the one-post-per-minute rule. */
    juce::String post (const RespotRequest& request, juce::int64 nowMs, std::function<void (const Outcome&)> done);

    /** True from the start of a post until its outcome has been handed on. */
    bool isPosting() const noexcept   { return posting; }

    /** The least time between two posts for one activator. */
    static constexpr juce::int64 minimumIntervalMs = 60000;

    /** What the service's answer says, for the operator: the outcome of one answer (status and body)
        to the request. A refusal carries the service's own message when it gave one. */
    static Outcome readAnswer (const RespotRequest& request, const SpotterBase::FetchResult& answer);

private:
    void run() override;

    const juce::URL spotUrl;
    RespotRequest pending;
    std::function<void (const Outcome&)> pendingDone;
    std::map<juce::String, juce::int64> lastPostTimes;
    bool posting = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PotaRespotter)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PotaRespotter)
};
