#pragma once

#include <juce_core/juce_core.h>

/** The message types of the WSJT-X UDP protocol, in the protocol's numbering. Plain values, any thread. */
enum class WSJTXMessageType : juce::uint32
{
    Heartbeat           = 0,
    Status              = 1,
    Decode              = 2,
    Clear               = 3,
    Reply               = 4,
    QSOLogged           = 5,
    Close               = 6,
    Replay              = 7,
    HaltTx              = 8,
    FreeText            = 9,
    WSPRDecode          = 10,
    Location            = 11,
    LoggedADIF          = 12,
    HighlightCallsign   = 13,
    SwitchConfiguration = 14,
    Configure           = 15,
    AnnotationInfo      = 16
};

/** The protocol's name of a message type number ("Heartbeat", "Status" ...), or "Unknown" for any other number. */
inline juce::String getMessageTypeName (juce::uint32 type)
{
    static const char* const names[] = { "Heartbeat", "Status", "Decode", "Clear", "Reply", "QSOLogged", "Close",
                                         "Replay", "HaltTx", "FreeText", "WSPRDecode", "Location", "LoggedADIF",
                                         "HighlightCallsign", "SwitchConfiguration", "Configure", "AnnotationInfo" };

    return type < (juce::uint32) juce::numElementsInArray (names) ? juce::String (names[type])
                                                                    : juce::String ("Unknown");
}
