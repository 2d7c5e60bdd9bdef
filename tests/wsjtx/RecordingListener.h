/*
 * Implements every WSJTXInterface::Listener slot by appending a Call to a log. Each Call holds the
 * slot name, the header id, one field of the record, the sender's address and port, the current
 * thread, and this listener. Several listeners can share one log and lock, which gives a single
 * ordered record across all of them, and onCall lets a test act inside a slot before the call is
 * stored.
 */
#pragma once

#include "support/TestHelpers.h"
#include "wsjtx/WSJTXInterface.h"

#include <functional>

#include <vector>

/** A WSJT-X listener for tests: records every call (slot, record, sender, thread) under a lock. */
class RecordingListener final : public WSJTXInterface::Listener
{
public:
    struct Call
    {
        juce::String slot;
        juce::String id;               // the header's id, to tell senders apart
        juce::String detail;           // a field of the record that shows it was decoded
        juce::String address;
        int port = 0;
        juce::Thread* thread = nullptr;
        const RecordingListener* listener = nullptr;
    };

    // Null arguments fall back to the listener's own log and lock; a shared log and lock must
    // outlive every listener that uses them.
    explicit RecordingListener (std::vector<Call>* sharedLog = nullptr, juce::CriticalSection* sharedLock = nullptr)
        : log (sharedLog != nullptr ? sharedLog : &ownLog), lock (sharedLock != nullptr ? sharedLock : &ownLock) {}

    void heartbeatReceived (const WSJTXHeartbeat& m, const juce::String& a, int p) override   { add ("heartbeat", m.header, m.version, a, p); }
    void statusReceived (const WSJTXStatus& m, const juce::String& a, int p) override         { add ("status", m.header, m.dxCall, a, p); }
    void decodeReceived (const WSJTXDecode& m, const juce::String& a, int p) override         { add ("decode", m.header, m.message, a, p); }
    void clearReceived (const WSJTXHeader& m, const juce::String& a, int p) override          { add ("clear", m, {}, a, p); }
    void qsoLoggedReceived (const WSJTXQSOLogged& m, const juce::String& a, int p) override   { add ("qsoLogged", m.header, m.dxCall, a, p); }
    void loggedADIFReceived (const WSJTXLoggedADIF& m, const juce::String& a, int p) override { add ("loggedADIF", m.header, m.adifText.substring (0, 12), a, p); }
    void wsprDecodeReceived (const WSJTXHeader& m, const juce::String& a, int p) override     { add ("wsprDecode", m, {}, a, p); }

    std::vector<Call> getCalls() const
    {
        const juce::ScopedLock sl (*lock);
        // Returns a copy, so the caller can inspect it while the receive thread keeps appending.
        return *log;
    }

    size_t size() const
    {
        const juce::ScopedLock sl (*lock);
        return log->size();
    }

    bool waitForCalls (size_t count, int timeoutMs = 3000) const
    {
        // Polls size, taking the lock each time, until at least count calls are logged or the
        // timeout passes.
        return testhelpers::waitUntil ([&] { return size() >= count; }, timeoutMs);
    }

    /** Called inside every slot, on the receive thread, before the call is logged. */
    std::function<void (const Call&)> onCall;

private:
    void add (const char* slot, const WSJTXHeader& header, const juce::String& detail, const juce::String& address, int port)
    {
        Call call { slot, header.id, detail, address, port, juce::Thread::getCurrentThread(), this };

        // onCall runs before the lock is taken, so a hook that blocks does not stall getCalls or
        // size on other threads.
        if (onCall)
            onCall (call);

        const juce::ScopedLock sl (*lock);
        log->push_back (call);
    }

    std::vector<Call> ownLog;
    juce::CriticalSection ownLock;
    std::vector<Call>* log;
    juce::CriticalSection* lock;
};
