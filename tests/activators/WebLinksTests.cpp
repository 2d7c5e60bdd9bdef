/*
 * Tests the web-link helpers: percentEncode, the QRZ page of a callsign's base part, summit and
 * park pages, PSK Reporter map links built from settings, the roster and WSJT-X's DX grid, and
 * openWebLink, which opens only https links. Many cases put query, fragment or path characters
 * into callsigns, references and coordinates, and check that they come out percent-encoded and can
 * neither add a parameter nor leave the intended path. The last PSK Reporter test uses the shared
 * roster and radio status instead of passing them in.
 */
#include "support/CapturingLogger.h"
#include "support/TestHelpers.h"

#include "activators/ActivatorRoster.h"
#include "activators/WebLinks.h"
#include "settings/SettingsIds.h"
#include "spots/SpotRecord.h"
#include "wsjtx/RadioStatus.h"

namespace
{
    juce::ValueTree makeSpot (int program, const juce::String& activator, const juce::String& reference)
    {
        // A minimal spot holding only what the link builders read: program, activator and
        // reference.
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::program, program, nullptr);
        spot.setProperty (SpotIds::activator, activator, nullptr);
        spot.setProperty (SpotIds::locationCode, reference, nullptr);
        return spot;
    }

    /** The parts of a link that a value must never change. */
    void expectHostAndNoQuery (const juce::String& link, const juce::String& prefix)
    {
        EXPECT_TRUE (link.startsWith (prefix)) << link;
        const auto rest = link.substring (prefix.length());
        // Any of these characters left raw after the prefix would start a query, fragment, user
        // part, port or a second word; encoded as %xx they pass.
        EXPECT_FALSE (rest.containsAnyOf ("?&=#@: ")) << link;
    }
}

TEST (WebLinks, percentEncodeKeepsOnlyUnreservedCharacters)
{
    // Unreserved characters (letters, digits, '-', '.', '_' and '~') pass unchanged.
    EXPECT_EQ (percentEncode ("Q1AAA-9._~", false), "Q1AAA-9._~");
    // The second argument decides '/': true keeps it, false encodes it as %2F.
    EXPECT_EQ (percentEncode ("QQ/ZZ-123", true), "QQ/ZZ-123");
    EXPECT_EQ (percentEncode ("QQ/ZZ-123", false), "QQ%2FZZ-123");
    // '%' and '+' are encoded as well, so an already encoded value cannot pass through as its
    // decoded form.
    EXPECT_EQ (percentEncode ("a b&c=d?e#f%g+h", true), "a%20b%26c%3Dd%3Fe%23f%25g%2Bh");
    // A character outside ASCII is encoded byte by byte from its UTF-8 form, in upper-case hex.
    EXPECT_EQ (percentEncode (juce::String (juce::CharPointer_UTF8 ("\xc3\x96")), false), "%C3%96");
    EXPECT_EQ (percentEncode ({}, false), "");
}

TEST (WebLinks, qrzPageOfTheBaseCallsign)
{
    // The prefix and suffix around the base callsign are dropped, leaving only the base call in
    // the path.
    EXPECT_EQ (makeQrzUrl ("EA8/N0CALL/P"), "https://www.qrz.com/db/N0CALL");
    EXPECT_EQ (makeQrzUrl ("Q1AAA/P"), "https://www.qrz.com/db/Q1AAA");
    EXPECT_EQ (makeQrzUrl ("Q1AAA"), "https://www.qrz.com/db/Q1AAA");

    // Each of these would change the link if passed raw; the helper checks only the prefix and the
    // raw characters.
    for (auto callsign : { "Q1AAA?x=1", "Q1AAA#top", "@evil.example", "Q1AAA&a=b", "..%2F.." })
        expectHostAndNoQuery (makeQrzUrl (callsign), "https://www.qrz.com/db/");
}

TEST (WebLinks, summitAndParkPages)
{
    struct Case { int program; const char* reference; const char* link; };

    const Case cases[] = {
        { SpotProgram::sota, "QQ/ZZ-123",      "https://www.sotadata.org.uk/en/summit/QQ/ZZ-123" },
        { SpotProgram::pota, "QQ-0001",        "https://pota.app/#/park/QQ-0001" },
        { 2,                 "QQ/ZZ-123",      "" },
        { SpotProgram::sota, "QQ/ZZ-1?x=1#y",  "https://www.sotadata.org.uk/en/summit/QQ/ZZ-1%3Fx%3D1%23y" },
        { SpotProgram::sota, "../../admin",    "https://www.sotadata.org.uk/en/summit/..%2F..%2Fadmin" },
        { SpotProgram::sota, "QQ//ZZ-1",       "https://www.sotadata.org.uk/en/summit/QQ%2F%2FZZ-1" },
        { SpotProgram::pota, "QQ-0001/../x",   "https://pota.app/#/park/QQ-0001%2F..%2Fx" },
        { SpotProgram::pota, "QQ-0001 & more", "https://pota.app/#/park/QQ-0001%20%26%20more" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeLocationUrl (makeSpot (c.program, "Q1AAA", c.reference)), juce::String (c.link)) << c.reference;
}

TEST (WebLinks, pskReporterMap)
{
    ActivatorRoster roster;
    juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
    // Settings hold text here, as they do when read back from the file.
    settings.setProperty (SettingsIds::userCallsign, "Q9ZZZ", nullptr);
    settings.setProperty (SettingsIds::userLat, "47.25", nullptr);
    settings.setProperty (SettingsIds::userLon, "-122.5", nullptr);

    const juce::String start = "https://pskreporter.info/pskmap?preset";

    // Units: an absent setting reads imperial.
    EXPECT_TRUE (makePskReporterUrl ("Q1AAA", settings, 15, false, roster, {}).contains ("&distunit=miles&"));

    // The operator's own transmissions, metric.
    settings.setProperty (SettingsIds::measurementSystem, 1, nullptr);
    // The operator's own call with the fourth argument true adds txrx=tx; 30 minutes becomes
    // timerange=1800 seconds; the centre is the operator's own position from the settings, not the
    // DX grid; and 4 is the zoom.
    EXPECT_EQ (makePskReporterUrl ("Q9ZZZ", settings, 30, true, roster, "JN58"),
               start + "&callsign=Q9ZZZ&txrx=tx&timerange=1800&hidelight=1&distunit=km"
                       "&hideunrec=1&blankifnone=1&mapCenter=47.25,-122.5,4");

    // An activator the roster does not hold, no DX grid: no centre.
    const auto noCentre = makePskReporterUrl ("Q1AAA/P", settings, 15, false, roster, {});
    // 15 minutes gives 900 seconds; without txrx and without a known position the mapCenter
    // parameter is left out.
    EXPECT_EQ (noCentre, start + "&callsign=Q1AAA/P&timerange=900&hidelight=1&distunit=km&hideunrec=1&blankifnone=1");

    // The same with WSJT-X's DX grid: its square's centre, one decimal.
    EXPECT_TRUE (makePskReporterUrl ("Q1AAA/P", settings, 15, false, roster, "JN58td").endsWith ("&mapCenter=48.5,11.0,4"));

    // An activator with a spot: the spot's position, even over the DX grid.
    auto spot = makeSpot (SpotProgram::pota, "Q1AAA/P", "QQ-0001");
    spot.setProperty (SpotIds::latitude, 39.5, nullptr);
    spot.setProperty (SpotIds::longitude, -105.25, nullptr);
    roster.updateFromSpot (spot);
    // A spot position in the roster takes precedence over the DX grid.
    EXPECT_TRUE (makePskReporterUrl ("Q1AAA/P", settings, 15, false, roster, "JN58").endsWith ("&mapCenter=39.5,-105.25,4"));

    // A SOTA spot whose summit position is not known yet: empty coordinates.
    roster.updateFromSpot (makeSpot (SpotProgram::sota, "Q2BBB", "QQ/ZZ-001"));
    // The roster holds the activator but no coordinates, so the centre has empty latitude and
    // longitude while keeping the zoom.
    EXPECT_TRUE (makePskReporterUrl ("Q2BBB", settings, 15, false, roster, "JN58").endsWith ("&mapCenter=,,4"));

    // Values from the network or the settings never add parameters.
    auto hostile = makeSpot (SpotProgram::pota, "Q3CCC&txrx=rx", "QQ-0002");
    hostile.setProperty (SpotIds::latitude, "1&callsign=X", nullptr);
    roster.updateFromSpot (hostile);
    const auto link = makePskReporterUrl ("Q3CCC&txrx=rx", settings, 15, false, roster, {});
    // '&' and '=' in the callsign are encoded, so no txrx parameter appears.
    EXPECT_TRUE (link.contains ("&callsign=Q3CCC%26txrx%3Drx&")) << link;
    // The latitude text is encoded too; only the commas between the centre's parts stay raw.
    EXPECT_TRUE (link.contains ("&mapCenter=1%26callsign%3DX,")) << link;
    EXPECT_FALSE (link.contains ("&txrx=rx"));
}

TEST (WebLinks, pskReporterMapFromTheSharedRosterAndRadioStatus)
{
    // The short overload reads the process-wide roster and radio status; holding these pointers
    // keeps those shared instances alive for the test.
    const juce::SharedResourcePointer<ActivatorRoster> roster;
    const juce::SharedResourcePointer<RadioStatus> radioStatus;

    juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
    settings.setProperty (SettingsIds::userCallsign, "Q9ZZZ", nullptr);

    WSJTXStatus status;
    status.dxGrid = "JN58";
    radioStatus->setLastStatus (status);
    // With no spot and no position setting, the centre comes from the last WSJT-X status's DX
    // grid; no measurementSystem still means miles.
    EXPECT_TRUE (makePskReporterUrl ("Q7XXX", settings, 15, false).endsWith ("&distunit=miles&hideunrec=1&blankifnone=1&mapCenter=48.5,11.0,4"));

    auto spot = makeSpot (SpotProgram::pota, "Q7XXX", "QQ-0003");
    spot.setProperty (SpotIds::latitude, -33.5, nullptr);
    spot.setProperty (SpotIds::longitude, 151.25, nullptr);
    roster->updateFromSpot (spot);
    // Once the shared roster has a spot with a position, that position replaces the DX-grid
    // centre.
    EXPECT_TRUE (makePskReporterUrl ("Q7XXX", settings, 15, false).endsWith ("&mapCenter=-33.5,151.25,4"));
}

//==============================================================================
TEST (WebLinks, onlyHttpsLinksAreHandedToTheBrowser)
{
    // A spot of an unknown program has no page (the empty link); nothing else but https is opened.
    for (const auto* url : { "", "http://www.qrz.com/db/Q1AAA", "file:///etc/passwd", "javascript:alert(1)",
                             "https://", "Https://www.qrz.com/db/Q1AAA" })
    {
        SCOPED_TRACE (url);
        testhelpers::CapturingLogger log;
        EXPECT_FALSE (openWebLink (url));
        EXPECT_EQ (log.getLines(), juce::StringArray ("Web link not opened: \"" + juce::String (url) + "\" is not an https link"));
    }
}
