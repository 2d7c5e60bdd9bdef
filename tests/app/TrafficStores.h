#pragma once

#include "activators/ActivatorRoster.h"
#include "alerts/AlertPlayer.h"
#include "logs/HunterLog.h"
#include "spots/SpottedActivators.h"
#include "wsjtx/DataMessageHistory.h"
#include "wsjtx/InstanceFollower.h"
#include "wsjtx/RadioStatus.h"

/** The fresh stores WsjtxTraffic decides with, wired as the main component wires them, around a clock
    that reads now (which the owner sets). Tests and benchmarks derive from it and add the traffic
    object last, so that it goes first. */
struct TrafficStores
{
    TrafficStores (juce::int64 startTime, juce::ValueTree settingsTree)
        : now (startTime), settings (std::move (settingsTree)) {}

    Clock clock() { return [this] { return now; }; }

    juce::int64 now;
    juce::ValueTree settings;
    ActivatorRoster roster;
    HunterLog hunterLog;
    RadioStatus radio;
    DataMessageHistory history;
    InstanceFollower follower { radio, nullptr };
    SpottedActivators spotted;
    AlertPlayer alerts { settings, roster, hunterLog, radio, clock() };
};
