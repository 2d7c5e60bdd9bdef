#pragma once

#include "wsjtx/WSJTXHeader.h"

/** A Status (type 1) as received from WSJT-X: the radio's and the program's state. Plain value, any thread. */
struct WSJTXStatus
{
    WSJTXHeader header;
    juce::uint64 dialFrequency = 0;        /**< radio dial frequency in Hz */
    juce::String mode;                     /**< mode name, e.g. "FT8" */
    juce::String dxCall;
    juce::String report;
    juce::String txMode;
    bool txEnabled = false;
    bool transmitting = false;
    bool decoding = false;
    juce::uint32 rxDF = 0;                 /**< receive audio offset in Hz */
    juce::uint32 txDF = 0;                 /**< transmit audio offset in Hz */
    juce::String deCall;
    juce::String deGrid;
    juce::String dxGrid;
    bool txWatchdog = false;
    juce::String subMode;
    bool fastMode = false;
    juce::uint8 specialOperationMode = 0;
    juce::uint32 frequencyTolerance = 0;   /**< Hz */
    juce::uint32 trPeriod = 0;             /**< seconds */
    juce::String configurationName;
    juce::String txMessage;                /**< empty when the sender did not include it */
};
