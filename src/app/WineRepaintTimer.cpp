/*
 * Under Wine only, a timer flushes every native window's pending repaints on each tick; outside
 * Wine it never starts.
 */
#include "app/WineRepaintTimer.h"

#include "logs/SystemReport.h"

WineRepaintTimer::WineRepaintTimer()
{
    if (isRunningUnderWine())
        startTimer (intervalMs);
}

WineRepaintTimer::~WineRepaintTimer()
{
    stopTimer();
}

void WineRepaintTimer::timerCallback()
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->performAnyPendingRepaintsNow();
}
