#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <vector>

/** A tiny HTTP/1.1 server on 127.0.0.1 for tests: serves canned answers per path, counts requests,
    and can delay, hang or drop a request. Owned by a test; its own threads accept and answer.

    It binds to a port the system chooses (never a fixed one), so tests can run in parallel.
    Address the sources at getBaseUrl(). A path with no answer set gets a 404 with a short body.

    Usage:
        LoopbackHttpServer server;
        server.setAnswer ("/spot/activator", "[ ... ]");
        PotaSpots source (settings, server.getBaseUrl());
*/
class LoopbackHttpServer final
{
public:
    /** What the server does with one request for a path. */
    struct Answer
    {
        juce::String body;
        juce::MemoryBlock rawBody;   ///< sent instead of body when not empty (any bytes, even malformed UTF-8)
        int status = 200;
        int delayMs = 0;         ///< wait this long before answering
        bool hang = false;       ///< accept the request and never answer (until the server is destroyed)
        bool drop = false;       ///< close the connection without answering
        juce::String contentType = "application/json";
    };

    /** Starts listening on 127.0.0.1 at a free port. Check isListening(). */
    LoopbackHttpServer();

    /** Stops listening, releases every hanging request and waits for the connection threads. */
    ~LoopbackHttpServer();

    //==============================================================================
    bool isListening() const;

    /** The port the server listens on. */
    int getPort() const;

    /** "http://127.0.0.1:" + port, with no trailing slash. */
    juce::String getBaseUrl() const;

    //==============================================================================
    /** Sets the answer for a path (the request target up to any '?'). */
    void setAnswer (const juce::String& path, Answer answer);

    /** Sets a 200 answer with the given body. */
    void setAnswer (const juce::String& path, const juce::String& body, int status = 200);

    /** Makes requests for the path hang: the connection is held open and never answered. */
    void setHanging (const juce::String& path);

    //==============================================================================
    /** How many requests for the path have arrived so far (counted when the request is read). */
    int getRequestCount (const juce::String& path) const;

    /** Every request target received, in order of arrival. */
    juce::StringArray getRequestedPaths() const;

    /** The value of one header (name compared ignoring case) in every request received, in order
        of arrival; an empty text for a request without it. */
    juce::StringArray getHeaderValues (const juce::String& headerName) const;

    /** One request as it arrived: method, target path (up to any '?'), head (request line and headers)
        and body (read up to its Content-Length). */
    struct Request
    {
        juce::String method, path, head, body;

        /** The value of one header (name compared ignoring case); empty when the request has none. */
        juce::String header (const juce::String& name) const;
    };

    /** Every request received, in order of arrival. */
    std::vector<Request> getRequests() const;

    /** How many requests are being held open by a hanging answer right now. */
    int getHangingCount() const;

    /** A port on 127.0.0.1 with nothing listening on it (a connection is refused). */
    static int findClosedPort();

private:
    //==============================================================================
    class ListenThread;
    class ConnectionThread;

    void handleConnection (juce::StreamingSocket& socket, juce::Thread& thread);
    Answer answerFor (const Request& request);
    void reapFinishedConnections();

    juce::StreamingSocket listener;
    std::unique_ptr<ListenThread> listenThread;

    mutable juce::CriticalSection lock;
    std::map<juce::String, Answer> answers;
    std::map<juce::String, int> counts;
    juce::StringArray paths;
    juce::StringArray heads;
    std::vector<Request> requests;
    std::vector<std::unique_ptr<ConnectionThread>> connections;
    std::atomic<int> hangingCount { 0 };
    juce::WaitableEvent releaseHanging { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopbackHttpServer)
};
