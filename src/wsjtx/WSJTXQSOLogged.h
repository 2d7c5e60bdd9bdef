#pragma once

#include "wsjtx/WSJTXHeader.h"

/** A QSO Logged (type 5) as received from WSJT-X. Plain value, any thread. */
struct WSJTXQSOLogged
{
    WSJTXHeader header;
    juce::int64 dateTimeOff = 0;      /**< ms since 1970-01-01 00:00 UTC */
    juce::String dxCall;
    juce::String dxGrid;
    juce::uint64 txFrequency = 0;     /**< Hz */
    juce::String mode;
    juce::String reportSent;
    juce::String reportReceived;
    juce::String txPower;
    juce::String comments;
    juce::String name;
    juce::int64 dateTimeOn = 0;       /**< ms since 1970-01-01 00:00 UTC */
    juce::String operatorCall;
    juce::String myCall;
    juce::String myGrid;
    juce::String exchangeSent;
    juce::String exchangeReceived;
    juce::String adifPropagationMode;
};
