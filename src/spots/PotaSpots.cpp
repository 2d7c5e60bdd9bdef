/*
 * Reads the POTA service's activator spot list for the spot-source base: it supplies the list URL
 * and the time parsing, and turns each JSON entry into a spot tree. Entries in a mode other than
 * FT8, FT4, PSK31 or DATA, or with no readable activator, give an invalid tree. A spot lacking a
 * usable frequency or a full position gets no such property, never a zero. Coordinates are rounded
 * through single precision before they are stored.
 */
#include "spots/PotaSpots.h"

#include "spots/SpotFields.h"

namespace
{
    /** A coordinate rounded through single precision, as the service's own clients keep it. */
    double singlePrecision (double value)
    {
        // Keeps about seven significant digits, so the same park gives the same stored coordinates
        // every time.
        return static_cast<double> (static_cast<float> (value));
    }
}

//==============================================================================
PotaSpots::PotaSpots (juce::ValueTree settingsTree, const juce::String& serviceUrl, Clock clockToUse)
    : SpotterBase ("FetchPOTASpotsThread", std::move (settingsTree), std::move (clockToUse)),
      spotsUrl (serviceUrl + "/spot/activator")
{
}

PotaSpots::~PotaSpots()
{
    // Stops the thread here, while this object is still whole, so the worker no longer calls
    // parseSpot or the time overrides once it starts going.
    stopFetching();
}

juce::URL PotaSpots::getSpotsUrl() const
{
    return spotsUrl;
}

juce::int64 PotaSpots::readSpotTime (const juce::DynamicObject& object) const
{
    return parseTimeStamp (object.getProperty ("spotTime").toString());
}

juce::int64 PotaSpots::parseTimeStamp (const juce::String& text) const
{
    // The trimmed text is split into date and time fields at '-', 'T' and ':'.
    return SpotFields::dateTimeFromTokens (text.trim(), "-T:");
}

juce::ValueTree PotaSpots::parseSpot (const juce::DynamicObject& object)
{
    // The service sends modes in any case ("ft8"): they read as their upper-case form.
    const auto mode = object.getProperty ("mode").toString().toUpperCase();

    // Compared after upper-casing, so "ft8" and "Ft8" are kept; "CW" or "SSB" give an invalid
    // tree.
    if (mode != "FT8" && mode != "FT4" && mode != "PSK31" && mode != "DATA")
        return {};

    const auto activator = SpotFields::readCallsign (object.getProperty ("activator"));

    if (activator.isEmpty())
        return {};

    juce::ValueTree spot (SpotIds::spot);
    spot.setProperty (SpotIds::spotId,        SpotFields::readWholeNumber (object.getProperty ("spotId")), nullptr);
    spot.setProperty (SpotIds::program,       SpotProgram::pota, nullptr);
    spot.setProperty (SpotIds::time,          readSpotTime (object), nullptr);
    spot.setProperty (SpotIds::activator,     activator, nullptr);
    spot.setProperty (SpotIds::spotter,       object.getProperty ("spotter").toString(), nullptr);

    // kHz, with any fraction dropped; a spot without a usable frequency keeps none (never 0 Hz).
    if (const auto hz = SpotFields::multiplyOrZero (SpotFields::readWholeNumber (object.getProperty ("frequency")), 1000); hz > 0)
        spot.setProperty (SpotIds::frequency, hz, nullptr);

    spot.setProperty (SpotIds::mode,          mode, nullptr);
    spot.setProperty (SpotIds::comments,      object.getProperty ("comments").toString(), nullptr);
    spot.setProperty (SpotIds::locationCode,  object.getProperty ("reference").toString(), nullptr);
    spot.setProperty (SpotIds::locationName,  object.getProperty ("name").toString(), nullptr);
    spot.setProperty (SpotIds::locationExtra, object.getProperty ("locationDesc").toString(), nullptr);

    // Some spot lists carry no position: such a spot gets none, rather than latitude 0, longitude 0.
    double latitude = 0, longitude = 0;

    // Both must read as numbers: a latitude with no longitude leaves the spot without either.
    if (SpotFields::readNumber (object.getProperty ("latitude"), latitude)
         && SpotFields::readNumber (object.getProperty ("longitude"), longitude))
    {
        spot.setProperty (SpotIds::latitude,  singlePrecision (latitude),  nullptr);
        spot.setProperty (SpotIds::longitude, singlePrecision (longitude), nullptr);
    }

    // The six-character locator is stored trimmed, and only when not blank.
    if (const auto grid = object.getProperty ("grid6").toString().trim(); grid.isNotEmpty())
        spot.setProperty (SpotIds::gridSquare, grid, nullptr);

    // Case-sensitive: "QRT" anywhere in the comments marks the spot, "qrt" does not.
    spot.setProperty (SpotIds::isQRT,         spot[SpotIds::comments].toString().contains ("QRT"), nullptr);
    return spot;
}
