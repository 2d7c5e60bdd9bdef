#include "app/WineRepaintTimer.h"

WineRepaintTimer::WineRepaintTimer()
{
    if (isRunningUnderWine())
        startTimer (intervalMs);
}

WineRepaintTimer::~WineRepaintTimer()
{
    stopTimer();
}

bool WineRepaintTimer::isRunningUnderWine()
{
   #if JUCE_WINDOWS
    static const bool underWine = []
    {
        juce::DynamicLibrary ntdll ("ntdll.dll");
        return ntdll.getFunction ("wine_get_version") != nullptr;
    }();

    return underWine;
   #else
    return false;
   #endif
}

void WineRepaintTimer::timerCallback()
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->performAnyPendingRepaintsNow();
}
