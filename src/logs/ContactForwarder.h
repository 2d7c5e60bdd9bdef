#pragma once

#include <juce_core/juce_core.h>

#include <memory>

//==============================================================================
/** Hands each logged contact on to the operator's logger, the way WSJT-X itself would: one "Logged ADIF"
    datagram (schema 2) per contact, sent to the address and port the operator configured (a multicast
    group is allowed), under the id the operator chose.

    Owned by ContactRecorder; message thread (any one thread at a time). The socket is made on the
    first send and kept; it is never bound, so nothing is ever received on it.
*/
class ContactForwarder final
{
public:
    ContactForwarder() = default;

    /** Sends the ADIF text (a header and one record) as one Logged ADIF datagram. Returns false, and
        logs one line saying why, when the address or port is unusable or the datagram could not be sent. */
    bool send (const juce::String& address, int port, const juce::String& id, const juce::String& adifText);

    /** The number of datagrams sent so far. */
    int getNumSent() const noexcept   { return numSent; }

private:
    std::unique_ptr<juce::DatagramSocket> socket;
    int numSent = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContactForwarder)
};
