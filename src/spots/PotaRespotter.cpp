/*
 * Builds an operator's spot of a POTA activator and posts it to the service.
 * RespotRequest::fromSpot turns a spot record into a request, and makePotaSpotJson turns the
 * request into the body, with the frequency written by frequencyKhzText. post() runs the rules on
 * the message thread, records the activator's time, stores the request and callback in pending and
 * pendingDone, sets posting and starts the worker. run() posts, reads the answer through
 * readAnswer, logs one line and hands the outcome back with callAsync, whose lambda clears
 * posting. While posting is set, nothing rewrites pending or pendingDone, which the worker reads.
 */
#include "spots/PotaRespotter.h"

namespace
{
    // How long the destructor and post() wait for the worker to end.
    constexpr int stopTimeoutMs = 10000;
    // A service message longer than this is cut to this many characters, with "..." added.
    constexpr int longestMessage = 200;

    /** The service's own words in a refusal: the "message" (or "error") of a JSON object, a JSON text, or
        the first line of a plain-text body; empty for anything else (an HTML page, say). */
    juce::String serviceMessage (const juce::String& body)
    {
        // Text that is not JSON parses to a void var, which sends a plain-text body to the last
        // branch.
        const auto json = juce::JSON::parse (body);
        juce::String message;

        if (auto* object = json.getDynamicObject())
        {
            // The names are tried in this order and the first string value wins:
            // {"error":"a","message":"b"} gives "b".
            for (const auto* name : { "message", "Message", "error", "errorMessage" })
                if (const auto& value = object->getProperty (name); value.isString())
                {
                    message = value.toString();
                    break;
                }
        }
        else if (json.isString())
        {
            message = json.toString();
        }
        else if (json.isVoid() && ! body.trimStart().startsWithChar ('<'))
        {
            // A body starting with '<' is taken for markup and gives an empty message; "Bad
            // gateway\nmore" gives "Bad gateway".
            message = body.trim().upToFirstOccurrenceOf ("\n", false, false);
        }

        message = message.trim();
        // A 250-character message becomes its first 200 characters plus "...", 203 in all.
        return message.length() > longestMessage ? message.substring (0, longestMessage) + "..." : message;
    }

    juce::String describe (const RespotRequest& request)
    {
        return request.activator + " at " + request.reference + " on " + frequencyKhzText (request.frequencyHz);
    }
}

//==============================================================================
RespotRequest RespotRequest::fromSpot (const juce::ValueTree& spot, const juce::String& myCallsign,
                                       const juce::String& report)
{
    RespotRequest request;
    request.activator = spot[SpotIds::activator].toString();
    // An empty callsign stays empty here, and post() then refuses with the settings hint.
    request.spotter = myCallsign.trim().toUpperCase();
    request.reference = spot[SpotIds::locationCode].toString();
    request.frequencyHz = spotFrequencyHz (spot);
    request.mode = spot[SpotIds::mode].toString();
    // The report is trimmed: an empty one gives "tnx", "59" gives "tnx 59".
    request.comments = report.trim().isEmpty() ? juce::String ("tnx") : "tnx " + report.trim();
    return request;
}

juce::String frequencyKhzText (juce::int64 hz)
{
    // Whole kHz, then the hertz as three digits with trailing zeros dropped: 7074500 gives "7074"
    // and "500" to "5", so "7074.5"; 14062050 gives "14062.05".
    auto text = juce::String (hz / 1000);
    const auto hertz = (int) (hz % 1000);

    if (hertz != 0)
        text << "." << juce::String (hertz).paddedLeft ('0', 3).trimCharactersAtEnd ("0");

    return text;
}

juce::String makePotaSpotJson (const RespotRequest& request)
{
    // Building an object lets JSON::toString escape quotes in the comments or callsigns; true
    // writes it on one line.
    auto body = std::make_unique<juce::DynamicObject>();
    body->setProperty ("activator", request.activator);
    body->setProperty ("spotter", request.spotter);
    body->setProperty ("frequency", frequencyKhzText (request.frequencyHz));
    body->setProperty ("reference", request.reference);
    body->setProperty ("mode", request.mode);
    body->setProperty ("source", "Skarvel");
    body->setProperty ("comments", request.comments);
    return juce::JSON::toString (juce::var (body.release()), true);
}

//==============================================================================
PotaRespotter::PotaRespotter (const juce::String& serviceUrl)
    : juce::Thread ("PotaRespotThread"),
      spotUrl (serviceUrl + "/spot")
{
    // The weak-reference master is made here, on the message thread; the worker only copies it.
    const juce::WeakReference<PotaRespotter> prime (this);
    juce::ignoreUnused (prime);
}

PotaRespotter::~PotaRespotter()
{
    // Sets the exit flag and waits; run() checks it after the post and then neither logs nor calls
    // back.
    stopThread (stopTimeoutMs);
}

juce::String PotaRespotter::post (const RespotRequest& request, juce::int64 nowMs, std::function<void (const Outcome&)> done)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (request.spotter.isEmpty())
        return "Set your callsign in the settings to spot";

    if (request.activator.isEmpty() || request.reference.isEmpty())
        return "No activator or park to spot";

    if (request.frequencyHz <= 0)
        return "No frequency to spot " + request.activator + " on";

    // posting is cleared only by the callback on the message thread, so a new post is refused
    // until the previous outcome has been handed on.
    if (posting)
        return "A spot is being posted";

    if (const auto last = lastPostTimes.find (request.activator); last != lastPostTimes.end())
    {
        // Example: last post at 0, now 45000, so 0 + 60000 - 45000 = 15000 ms, shown as 15 s; the
        // +999 rounds up, so 1 ms left shows as 1 s.
        const auto waitMs = last->second + minimumIntervalMs - nowMs;

        if (waitMs > 0)
            return request.activator + " was spotted from here less than a minute ago: wait "
                 + juce::String ((waitMs + 999) / 1000) + " s";
    }

    // The previous post's worker has handed its outcome on already: it ends at once, if it has not.
    waitForThreadToExit (stopTimeoutMs);

    // The time is recorded before any answer comes, so a post that then fails still counts for the
    // minute.
    lastPostTimes[request.activator] = nowMs;
    // Safe to overwrite: posting was false, so no worker is reading these.
    pending = request;
    pendingDone = std::move (done);
    posting = true;
    startThread (juce::Thread::Priority::low);
    return {};
}

void PotaRespotter::run()
{
    const auto answer = SpotterBase::postJson (spotUrl, makePotaSpotJson (pending));

    // Set when the destructor stops the thread: the outcome is then dropped.
    if (threadShouldExit())
        return;

    const auto outcome = readAnswer (pending, answer);
    juce::Logger::writeToLog ("POTA re-spot of " + describe (pending) + " " + pending.mode + ": "
                              + (outcome.accepted ? juce::String ("accepted")
                                                  : answer.status == 0 ? juce::String ("no answer")
                                                                       : "refused (HTTP " + juce::String (answer.status)
                                                                         + ") " + serviceMessage (answer.text)));

    // Checked on the message thread: if this object has gone before the queued call runs, the call
    // does nothing.
    const juce::WeakReference<PotaRespotter> weakThis (this);

    // done is captured by value, so a later post replacing pendingDone does not touch this
    // callback.
    juce::MessageManager::callAsync ([weakThis, outcome, done = pendingDone]
    {
        if (weakThis == nullptr)
            return;

        weakThis->posting = false;

        if (done != nullptr)
            done (outcome);
    });
}

// 2xx is accepted, status 0 is no answer, anything else a refusal; a 429 with {"message":"Too
// many"} reads "POTA refused the spot: Too many", one with an HTML body "POTA refused the spot:
// HTTP 429".
PotaRespotter::Outcome PotaRespotter::readAnswer (const RespotRequest& request, const SpotterBase::FetchResult& answer)
{
    Outcome outcome;
    outcome.status = answer.status;

    if (answer.status >= 200 && answer.status < 300)
    {
        outcome.accepted = true;
        outcome.text = "Spotted " + describe (request);
    }
    else if (answer.status == 0)
    {
        outcome.text = "No answer from the POTA service: the spot of " + request.activator + " may not have been posted";
    }
    else
    {
        const auto message = serviceMessage (answer.text);
        outcome.text = "POTA refused the spot: "
                     + (message.isNotEmpty() ? message : "HTTP " + juce::String (answer.status));
    }

    return outcome;
}
