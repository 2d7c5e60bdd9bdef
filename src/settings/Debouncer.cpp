#include "settings/Debouncer.h"

Debouncer::Debouncer (int quietInterval, int maxDelay)
    : quietIntervalMs (quietInterval), maxDelayMs (maxDelay)
{
}

Debouncer::~Debouncer()
{
    stopTimer (quietTimerId);
    stopTimer (maxDelayTimerId);
}

void Debouncer::trigger()
{
    startTimer (quietTimerId, quietIntervalMs);

    if (maxDelayMs > 0 && ! isTimerRunning (maxDelayTimerId))
        startTimer (maxDelayTimerId, maxDelayMs);
}

void Debouncer::timerCallback (int)
{
    stopTimer (quietTimerId);
    stopTimer (maxDelayTimerId);
    debounced();
}
