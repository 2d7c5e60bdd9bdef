/*
 * Runs the test HTTP server: a listen thread accepts connections on a system-chosen loopback port
 * and starts one connection thread per socket, and each connection thread reads one request,
 * records it and writes the answer set for its path. Answers, request records and the list of
 * connection threads share one critical section with the test's setters and getters. Destruction
 * releases hanging requests, stops the listen thread, then stops the connection threads.
 */
#include "support/LoopbackHttpServer.h"

#include <algorithm>

#if ! JUCE_WINDOWS
 #include <sys/socket.h>
#endif

namespace
{
    /** Writes to the client. A client that has gone (a fetch cancelled because its source was destroyed)
        only cuts the answer short: on Linux a plain write to its closed connection would end this whole
        test process with SIGPIPE. */
    void writeToClient (juce::StreamingSocket& socket, const char* data, int numBytes)
    {
       #if JUCE_WINDOWS
        socket.write (data, numBytes);
       #else
        // send may write only part of the buffer, so the loop advances past what was sent until
        // all of it has gone; MSG_NOSIGNAL turns a closed peer into an error return instead of a
        // signal.
        while (numBytes > 0)
        {
            const auto sent = ::send (socket.getRawSocketHandle(), data, (size_t) numBytes, MSG_NOSIGNAL);

            // An error or zero bytes sent ends the answer quietly; the caller gets no result to
            // check.
            if (sent <= 0)
                return;

            data += sent;
            numBytes -= (int) sent;
        }
       #endif
    }
}

//==============================================================================
/** Reads one request from a socket and answers it. */
class LoopbackHttpServer::ConnectionThread final : public juce::Thread
{
public:
    ConnectionThread (LoopbackHttpServer& ownerToUse, std::unique_ptr<juce::StreamingSocket> s)
        : juce::Thread ("LoopbackHttpConnection"), owner (ownerToUse), socket (std::move (s)) {}

    // Waits up to five seconds; handleConnection checks threadShouldExit every 20 to 50 ms, so a
    // signalled thread normally ends well before that.
    ~ConnectionThread() override { stopThread (5000); }

    void run() override
    {
        owner.handleConnection (*socket, *this);
        // Closing here is also how a hanging or dropped request ends, since those return without
        // writing.
        socket->close();
    }

private:
    LoopbackHttpServer& owner;
    std::unique_ptr<juce::StreamingSocket> socket;
};

//==============================================================================
/** Accepts connections on the listener and hands each to a connection thread. */
class LoopbackHttpServer::ListenThread final : public juce::Thread
{
public:
    explicit ListenThread (LoopbackHttpServer& ownerToUse)
        : juce::Thread ("LoopbackHttpListen"), owner (ownerToUse) {}

    ~ListenThread() override { stopThread (5000); }

    void run() override
    {
        while (! threadShouldExit())
        {
            // A 50 ms wait keeps the loop checking threadShouldExit instead of blocking in accept.
            if (owner.listener.waitUntilReady (true, 50) != 1)
                continue;

            std::unique_ptr<juce::StreamingSocket> socket (owner.listener.waitForNextConnection());

            if (socket == nullptr || threadShouldExit())
                continue;

            auto connection = std::make_unique<ConnectionThread> (owner, std::move (socket));
            connection->startThread();

            const juce::ScopedLock sl (owner.lock);
            // Finished threads are pruned at each new connection, so the list holds only threads
            // that were still running then.
            owner.reapFinishedConnections();
            owner.connections.push_back (std::move (connection));
        }
    }

private:
    LoopbackHttpServer& owner;
};

//==============================================================================
LoopbackHttpServer::LoopbackHttpServer()
{
    // Port 0 lets the system choose a free port; when binding fails no listen thread starts and
    // isListening returns false.
    if (listener.createListener (0, "127.0.0.1"))
    {
        listenThread = std::make_unique<ListenThread> (*this);
        listenThread->startThread();
    }
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The event is manual-reset, so this one signal releases every request now hanging and any
    // that reaches the hanging wait later.
    releaseHanging.signal();
    // Stopping the listen thread first means no connection is added to the list after it is taken
    // below.
    listenThread.reset();

    // The threads are taken out under the lock but stopped outside it, since a stopping thread may
    // still need the lock in answerFor.
    std::vector<std::unique_ptr<ConnectionThread>> toStop;

    {
        const juce::ScopedLock sl (lock);
        toStop.swap (connections);
    }

    // Signalling every thread before destroying any lets them wind down together; each destructor
    // then waits for its own.
    for (auto& c : toStop)
        c->signalThreadShouldExit();

    toStop.clear();
    listener.close();
}

bool LoopbackHttpServer::isListening() const   { return listenThread != nullptr; }
int LoopbackHttpServer::getPort() const        { return listener.getBoundPort(); }

juce::String LoopbackHttpServer::getBaseUrl() const
{
    return "http://127.0.0.1:" + juce::String (getPort());
}

void LoopbackHttpServer::setAnswer (const juce::String& path, Answer answer)
{
    // Moved in, never copy-assigned: juce::MemoryBlock's copy assignment hands memcpy a null pointer when
    // the block is empty (as rawBody mostly is), and UBSan stops the sanitizer build there.
    const juce::ScopedLock sl (lock);
    answers.insert_or_assign (path, std::move (answer));
}

void LoopbackHttpServer::setAnswer (const juce::String& path, const juce::String& body, int status)
{
    Answer answer;
    answer.body = body;
    answer.status = status;
    setAnswer (path, std::move (answer));
}

void LoopbackHttpServer::setHanging (const juce::String& path)
{
    Answer answer;
    answer.hang = true;
    setAnswer (path, std::move (answer));
}

int LoopbackHttpServer::getRequestCount (const juce::String& path) const
{
    const juce::ScopedLock sl (lock);
    const auto it = counts.find (path);
    return it == counts.end() ? 0 : it->second;
}

juce::StringArray LoopbackHttpServer::getRequestedPaths() const
{
    const juce::ScopedLock sl (lock);
    return paths;
}

static juce::String headerValue (const juce::String& head, const juce::String& headerName)
{
    // Returns the trimmed text after the first colon on the first line whose name matches; a
    // repeated header yields only its first value.
    for (const auto& line : juce::StringArray::fromLines (head))
        if (line.upToFirstOccurrenceOf (":", false, false).trim().equalsIgnoreCase (headerName))
            return line.fromFirstOccurrenceOf (":", false, false).trim();

    return {};
}

juce::String LoopbackHttpServer::Request::header (const juce::String& name) const
{
    return headerValue (head, name);
}

juce::StringArray LoopbackHttpServer::getHeaderValues (const juce::String& headerName) const
{
    const juce::ScopedLock sl (lock);
    juce::StringArray values;

    // Adds an entry for every request, empty when it lacks the header, so the values line up with
    // getRequests.
    for (const auto& head : heads)
        values.add (headerValue (head, headerName));

    return values;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::getRequests() const
{
    const juce::ScopedLock sl (lock);
    return requests;
}

int LoopbackHttpServer::getHangingCount() const   { return hangingCount.load(); }

int LoopbackHttpServer::findClosedPort()
{
    // Bind a listener to a free port, then let it go: nothing listens there afterwards.
    juce::StreamingSocket probe;

    if (! probe.createListener (0, "127.0.0.1"))
        return 0;

    const auto port = probe.getBoundPort();
    probe.close();
    return port;
}

//==============================================================================
LoopbackHttpServer::Answer LoopbackHttpServer::answerFor (const Request& request)
{
    const juce::ScopedLock sl (lock);
    // Each request is recorded before its answer is looked up, so hanging and dropped requests are
    // counted too.
    ++counts[request.path];
    paths.add (request.path);
    heads.add (request.head);
    requests.push_back (request);

    const auto it = answers.find (request.path);

    // Returns a copy, so a later setAnswer does not change a request already being answered.
    if (it != answers.end())
        return it->second;

    Answer notFound;
    notFound.status = 404;
    notFound.body = "Not found";
    notFound.contentType = "text/plain";
    return notFound;
}

void LoopbackHttpServer::reapFinishedConnections()
{
    connections.erase (std::remove_if (connections.begin(), connections.end(),
                                       [] (const auto& c) { return ! c->isThreadRunning(); }),
                       connections.end());
}

static juce::String reasonPhrase (int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default:  return "Status";
    }
}

void LoopbackHttpServer::handleConnection (juce::StreamingSocket& socket, juce::Thread& thread)
{
    // Read the request head, then the body its Content-Length announces.
    juce::MemoryBlock head;
    // One five-second deadline covers reading both head and body; a head that never completes ends
    // the connection unanswered and unrecorded.
    const auto started = juce::Time::getMillisecondCounter();

    while (! thread.threadShouldExit())
    {
        if (juce::Time::getMillisecondCounter() - started > 5000)
            return;

        const auto ready = socket.waitUntilReady (true, 50);

        if (ready < 0)
            return;

        if (ready == 0)
            continue;

        char buffer[1024];
        const auto n = socket.read (buffer, (int) sizeof (buffer), false);

        if (n <= 0)
            return;

        head.append (buffer, (size_t) n);

        // The head ends at the first blank line; body bytes may already have arrived in the same
        // read.
        if (head.toString().contains ("\r\n\r\n"))
            break;
    }

    const auto received = head.toString();
    const auto requestLine = received.upToFirstOccurrenceOf ("\r\n", false, false);
    const auto target = requestLine.fromFirstOccurrenceOf (" ", false, false)
                                   .upToFirstOccurrenceOf (" ", false, false);

    Request request;
    request.method = requestLine.upToFirstOccurrenceOf (" ", false, false);
    request.path = target.upToFirstOccurrenceOf ("?", false, false);
    request.head = received.upToFirstOccurrenceOf ("\r\n\r\n", false, false);

    // The part of the body that came with the head, then the rest.
    const auto headBytes = (size_t) request.head.getNumBytesAsUTF8() + 4;
    juce::MemoryBlock requestBody;

    // headBytes is the head's UTF-8 length plus four for the blank line; with a 120-byte head and
    // 150 bytes read, the last 26 are body.
    if (head.getSize() > headBytes)
        requestBody.append (static_cast<const char*> (head.getData()) + headBytes, head.getSize() - headBytes);

    // A client that waits for permission before sending its body is told to continue; 25 is the
    // byte length of that line with its blank line.
    if (headerValue (request.head, "Expect").equalsIgnoreCase ("100-continue"))
        writeToClient (socket, "HTTP/1.1 100 Continue\r\n\r\n", 25);

    // A missing or unparseable Content-Length reads as 0 and a negative one is clamped to 0, so
    // then no body is read.
    const auto contentLength = (size_t) juce::jmax (0, headerValue (request.head, "Content-Length").getIntValue());

    while (requestBody.getSize() < contentLength && ! thread.threadShouldExit())
    {
        if (juce::Time::getMillisecondCounter() - started > 5000)
            break;

        const auto ready = socket.waitUntilReady (true, 50);

        if (ready < 0)
            break;

        if (ready == 0)
            continue;

        char buffer[1024];
        // Reads no more than the bytes still owed, so nothing past the body is consumed.
        const auto n = socket.read (buffer, (int) juce::jmin (sizeof (buffer), contentLength - requestBody.getSize()), false);

        if (n <= 0)
            break;

        requestBody.append (buffer, (size_t) n);
    }

    request.body = requestBody.toString();

    const auto answer = answerFor (request);

    if (answer.hang)
    {
        ++hangingCount;

        // Polls every 20 ms, so either the server's release or a stop request ends the hang.
        while (! thread.threadShouldExit() && ! releaseHanging.wait (20))
        {}

        --hangingCount;
        return;
    }

    if (answer.delayMs > 0)
    {
        // The delay runs in 5 ms sleeps, so a stop request can cut it short.
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) answer.delayMs;

        while (! thread.threadShouldExit() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (5);
    }

    // A dropped request gets only the close in run.
    if (answer.drop)
        return;

    // rawBody wins whenever it has bytes, so arbitrary bytes go out unchanged; otherwise body is
    // sent as UTF-8.
    const auto body = answer.rawBody.isEmpty() ? answer.body.toStdString() : std::string (static_cast<const char*> (answer.rawBody.getData()), answer.rawBody.getSize());
    juce::String response;
    // Content-Length is the body's byte count, and Connection: close tells the client the socket
    // ends after this one answer.
    response << "HTTP/1.1 " << answer.status << " " << reasonPhrase (answer.status) << "\r\n"
             << "Content-Type: " << answer.contentType << "; charset=utf-8\r\n"
             << "Content-Length: " << (int) body.size() << "\r\n"
             << "Connection: close\r\n\r\n";

    const auto headText = response.toStdString();
    writeToClient (socket, headText.data(), (int) headText.size());

    if (! body.empty())
        writeToClient (socket, body.data(), (int) body.size());
}
