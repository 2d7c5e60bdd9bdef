/*
 * Sends one contact as a Logged ADIF datagram: it checks the address and port, builds the
 * datagram, refuses one over the size limit, makes the socket on first use, and counts and logs
 * each datagram written whole.
 */
#include "logs/ContactForwarder.h"

#include "logs/AdifDocument.h"
#include "wsjtx/WSJTXCodec.h"

bool ContactForwarder::send (const juce::String& address, int port, const juce::String& id, const juce::String& adifText)
{
    const auto target = address.trim() + ":" + juce::String (port);
    const auto fail = [&target] (const juce::String& why)
    {
        juce::Logger::writeToLog ("Forward Contacts: could not send to " + target + " (" + why + ")");
        return false;
    };

    if (address.trim().isEmpty() || port < 1 || port > 65535)
        return fail ("no address or port");

    const auto datagram = wsjtx::makeLoggedAdif (id, adifText);

    if ((int) datagram.getSize() > wsjtx::maxDatagramSize)
        return fail ("the contact is longer than a WSJT-X datagram may be");

    if (socket == nullptr)
        socket = std::make_unique<juce::DatagramSocket> (false);

    // A write that returns anything but the datagram's full size counts as refused; the count and
    // the log line follow only a full write.
    if (socket->write (address.trim(), port, datagram.getData(), (int) datagram.getSize()) != (int) datagram.getSize())
        return fail ("the datagram was refused");

    ++numSent;
    juce::Logger::writeToLog ("Forward Contacts: " + readAdif (adifText).getChildWithName (AdifIds::record)["call"].toString()
                              + " sent to " + target + " as " + id);
    return true;
}
