/*
 * Builds outbound web links from spots, callsigns and settings, and opens them. Every value that
 * comes from data passes through percentEncode. slashesAreSafe decides whether a summit reference
 * may keep its slashes. makePskReporterUrl picks a map centre from the settings, the roster or a
 * grid. openWebLink is the only place that launches a browser, and it refuses anything without the
 * https scheme and a host.
 */
#include "activators/WebLinks.h"

#include "activators/ActivatorRoster.h"
#include "radio/Location.h"
#include "settings/SettingsIds.h"
#include "spots/SpotRecord.h"
#include "radio/Callsigns.h"
#include "wsjtx/RadioStatus.h"

namespace
{
    juce::String https (const char* host, const char* path)
    {
        return juce::String ("https://") + host + path;
    }

    /** A summit reference keeps its "/" (the summit page's path has association and region as
        segments), unless a segment is empty, "." or "..", which would walk the path elsewhere. */
    bool slashesAreSafe (const juce::String& reference)
    {
        for (const auto& segment : juce::StringArray::fromTokens (reference, "/", {}))
            if (segment.isEmpty() || segment == "." || segment == "..")
                return false;

        return true;
    }
}

//==============================================================================
juce::String percentEncode (const juce::String& text, bool keepSlashes)
{
    static constexpr const char* hexDigits = "0123456789ABCDEF";

    juce::String encoded;
    // Each byte can become at most three characters, so this reserves the worst case.
    encoded.preallocateBytes (text.getNumBytesAsUTF8() * 3);

    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const auto byte = static_cast<unsigned char> (*p);

        // The byte < 0x80 test keeps non-ASCII letters out, so each byte of a multi-byte UTF-8
        // character is escaped, e.g. é (C3 A9) becomes %C3%A9.
        if (juce::CharacterFunctions::isLetterOrDigit (static_cast<char> (byte)) && byte < 0x80)
        {
            encoded << static_cast<char> (byte);
        }
        else if (byte == '-' || byte == '.' || byte == '_' || byte == '~' || (keepSlashes && byte == '/'))
        {
            encoded << static_cast<char> (byte);
        }
        else
        {
            // High nibble, then low nibble: '/' (0x2F) without keepSlashes becomes %2F.
            encoded << '%' << hexDigits[byte >> 4] << hexDigits[byte & 0x0f];
        }
    }

    return encoded;
}

juce::String makeQrzUrl (const juce::String& callsign)
{
    return https (WebLinkHosts::qrz, "/db/") + percentEncode (baseCallsign (callsign), false);
}

juce::String makeLocationUrl (const juce::ValueTree& spot)
{
    const auto reference = spot[SpotIds::locationCode].toString();

    switch (static_cast<int> (spot[SpotIds::program]))
    {
        case SpotProgram::sota:
            // A reference with an empty, "." or ".." segment loses its slashes as well, so it
            // stays a single path segment.
            return https (WebLinkHosts::sotaSummits, "/en/summit/") + percentEncode (reference, slashesAreSafe (reference));

        case SpotProgram::pota:
            return https (WebLinkHosts::potaParks, "/#/park/") + percentEncode (reference, false);

        default:
            return {};
    }
}

juce::String makePskReporterUrl (const juce::String& callsign, const juce::ValueTree& settings,
                                 int minutes, bool txOnly,
                                 const ActivatorRoster& roster, const juce::String& dxGrid)
{
    // Roster coordinates and the user's position are encoded like any other text before they go
    // into the query.
    const auto value = [] (const juce::var& v) { return percentEncode (v.toString(), true); };

    auto url = https (WebLinkHosts::pskReporter, "/pskmap?preset");
    url << "&callsign=" << percentEncode (callsign, true);

    if (txOnly)
        url << "&txrx=tx";

    // timerange is in seconds: 30 minutes gives 1800; the multiply is done in 64 bits so large
    // minute counts cannot overflow int.
    url << "&timerange=" << juce::String (static_cast<juce::int64> (minutes) * 60)
        << "&hidelight=1"
        << "&distunit=" << (static_cast<int> (settings[SettingsIds::measurementSystem]) != 0 ? "km" : "miles")
        << "&hideunrec=1&blankifnone=1";

    // Both sides are normalised before comparing, and only the operator's own call is centred on
    // the position in the settings.
    if (normalisedCallsign (callsign) != normalisedCallsign (settings[SettingsIds::userCallsign].toString()))
    {
        juce::String centre;

        {
            // The roster lock is held only while the record's coordinates are read.
            const juce::ScopedLock sl (roster.getLock());

            if (auto* record = roster.find (callsign); record != nullptr && record->spot.isValid())
                centre = value (record->spot[SpotIds::latitude]) + "," + value (record->spot[SpotIds::longitude]);
        }

        if (centre.isEmpty() && dxGrid.isNotEmpty())
        {
            const auto position = gridToLatLon (dxGrid);
            // Grid positions are rounded to one decimal place.
            centre = juce::String (position.first, 1) + "," + juce::String (position.second, 1);
        }

        if (centre.isNotEmpty())
            url << "&mapCenter=" << centre << ",4";
    }
    else
    {
        url << "&mapCenter=" << value (settings[SettingsIds::userLat]) << "," << value (settings[SettingsIds::userLon]) << ",4";
    }

    return url;
}

juce::String makePskReporterUrl (const juce::String& callsign, const juce::ValueTree& settings,
                                 int minutes, bool txOnly)
{
    // The shared roster and radio status are looked up on each call instead of being passed in.
    const juce::SharedResourcePointer<ActivatorRoster> roster;
    const juce::SharedResourcePointer<RadioStatus> radioStatus;

    return makePskReporterUrl (callsign, settings, minutes, txOnly, *roster, radioStatus->getLastStatus().dxGrid);
}

bool openWebLink (const juce::String& url)
{
    const juce::URL link (url);

    // Both checks are needed: a string can start with the https scheme and still yield no domain.
    if (! url.startsWith ("https://") || link.getDomain().isEmpty())
    {
        juce::Logger::writeToLog ("Web link not opened: \"" + url + "\" is not an https link");
        return false;
    }

    return link.launchInDefaultBrowser();
}
