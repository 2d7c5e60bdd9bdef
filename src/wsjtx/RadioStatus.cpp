/*
 * Tracks whether any instance is alive through a juce::Value that changes on the message thread
 * and a silence timer that stops itself once it fires. The followed instance's latest status is
 * kept behind a separate lock.
 */
#include "wsjtx/RadioStatus.h"

RadioStatus::RadioStatus()
    : RadioStatus (defaultOfflineAfterMs)
{
}

RadioStatus::RadioStatus (int offlineAfterMsToUse)
    : online (juce::var (false)), offlineAfterMs (offlineAfterMsToUse)
{
}

RadioStatus::~RadioStatus()
{
    // Both are cancelled so that no pending async update or timer callback reaches a destroyed
    // object.
    cancelPendingUpdate();
    stopTimer();
}

//==============================================================================
void RadioStatus::markAlive()
{
    // juce::Value is not thread-safe, so the change is always made on the message thread.
    if (juce::MessageManager::existsAndIsCurrentThread())
        becomeAlive();
    else
        triggerAsyncUpdate();
}

void RadioStatus::handleAsyncUpdate()
{
    becomeAlive();
}

void RadioStatus::becomeAlive()
{
    online = true;
    // startTimer restarts the countdown, so each sign of life pushes the offline moment a full
    // offlineAfterMs away.
    startTimer (offlineAfterMs);
}

void RadioStatus::timerCallback()
{
    stopTimer();   // the next heartbeat or status starts it again
    online = false;
}

//==============================================================================
void RadioStatus::setLastStatus (const WSJTXStatus& status)
{
    const juce::ScopedLock sl (statusLock);
    lastStatus = status;
}

WSJTXStatus RadioStatus::exchangeLastStatus (const WSJTXStatus& status)
{
    const juce::ScopedLock sl (statusLock);
    // The read and the write happen under one lock, so no other writer can come between them.
    auto previous = lastStatus;
    lastStatus = status;
    return previous;
}

WSJTXStatus RadioStatus::getLastStatus() const
{
    const juce::ScopedLock sl (statusLock);
    return lastStatus;
}

juce::String RadioStatus::getDxCall() const
{
    const juce::ScopedLock sl (statusLock);
    return lastStatus.dxCall;
}
