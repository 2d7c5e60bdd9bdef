#pragma once

#include <juce_data_structures/juce_data_structures.h>

class ActivatorRoster;

/*  The web pages the program opens in the browser: the QRZ page of a callsign, the SOTA summit or
    POTA park page of a spot, and the PSK Reporter map. Every value taken from a spot, the radio or
    the settings is percent-encoded, so a callsign or reference can never add a query parameter,
    end the path early or change the host or scheme; "/" stays where the site's path expects it.
    The QRZ and location links run on any thread (reading the spot as its owner allows); the PSK
    Reporter link runs on the message thread.
*/
namespace WebLinkHosts
{
    inline constexpr const char* qrz         = "www.qrz.com";
    inline constexpr const char* sotaSummits = "www.sotadata.org.uk";
    inline constexpr const char* potaParks   = "pota.app";
    inline constexpr const char* pskReporter = "pskreporter.info";
}

/** Percent-encodes the UTF-8 bytes of text, keeping only A-Z, a-z, 0-9, "-", ".", "_", "~" and,
    when keepSlashes is true, "/". */
juce::String percentEncode (const juce::String& text, bool keepSlashes);

/** "https://www.qrz.com/db/" + the base callsign (EA8/N0CALL/P gives .../db/N0CALL). */
juce::String makeQrzUrl (const juce::String& callsign);

/** The summit page of a SOTA spot or the park page of a POTA spot; empty for any other program. */
juce::String makeLocationUrl (const juce::ValueTree& spot);

/** The PSK Reporter map of callsign's reception reports over the last minutes, only its own
    transmissions when txOnly. Centred on the operator's position when callsign is the setting
    "userCallsign"; otherwise on the callsign's spot in the shared roster, or else on the DX grid
    that WSJT-X reports, when there is one. Message thread. */
juce::String makePskReporterUrl (const juce::String& callsign, const juce::ValueTree& settings,
                                 int minutes, bool txOnly);

/** The same, with the roster and WSJT-X's DX grid given. */
juce::String makePskReporterUrl (const juce::String& callsign, const juce::ValueTree& settings,
                                 int minutes, bool txOnly,
                                 const ActivatorRoster& roster, const juce::String& dxGrid);

/** Hands a link to the system's default browser, but only an "https://" link with a host; anything
    else (an empty link included) is not opened and leaves one log line. True when handed over.
    Message thread. */
bool openWebLink (const juce::String& url);
