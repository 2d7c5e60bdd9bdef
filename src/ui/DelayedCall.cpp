/*
 * Runs a stored function once after a one-shot timer fires.
 */
#include "ui/DelayedCall.h"

#include <utility>

DelayedCall::~DelayedCall()
{
    stopTimer();
}

void DelayedCall::start (int delayMs, std::function<void()> function)
{
    callback = std::move (function);
    startTimer (delayMs);
}

void DelayedCall::timerCallback()
{
    stopTimer();

    // Emptied before the call, so the function may call start() again.
    if (auto function = std::exchange (callback, nullptr))
        function();
}
