#include "spots/PotaSpots.h"

#include "spots/SpotFields.h"

namespace
{
    /** A coordinate rounded through single precision, as the service's own clients keep it. */
    double singlePrecision (const juce::var& value)
    {
        return static_cast<double> (static_cast<float> (static_cast<double> (value)));
    }
}

//==============================================================================
PotaSpots::PotaSpots (juce::ValueTree settingsTree, const juce::String& serviceUrl)
    : SpotterBase ("FetchPOTASpotsThread", std::move (settingsTree)),
      spotsUrl (serviceUrl + "/spot/activator")
{
}

PotaSpots::~PotaSpots()
{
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
    return SpotFields::dateTimeFromTokens (text.trim(), "-T:");
}

juce::ValueTree PotaSpots::parseSpot (const juce::DynamicObject& object)
{
    const auto mode = object.getProperty ("mode").toString();

    if (mode != "FT8" && mode != "FT4" && mode != "PSK31" && mode != "DATA")
        return {};

    const auto kHz = SpotFields::readWholeNumber (object.getProperty ("frequency"));

    juce::ValueTree spot (SpotIds::spot);
    spot.setProperty (SpotIds::spotId,        SpotFields::readWholeNumber (object.getProperty ("spotId")), nullptr);
    spot.setProperty (SpotIds::program,       SpotProgram::pota, nullptr);
    spot.setProperty (SpotIds::time,          readSpotTime (object), nullptr);
    spot.setProperty (SpotIds::activator,     object.getProperty ("activator").toString(), nullptr);
    spot.setProperty (SpotIds::spotter,       object.getProperty ("spotter").toString(), nullptr);
    spot.setProperty (SpotIds::frequency,     SpotFields::multiplyOrZero (kHz, 1000), nullptr);
    spot.setProperty (SpotIds::mode,          mode, nullptr);
    spot.setProperty (SpotIds::comments,      object.getProperty ("comments").toString(), nullptr);
    spot.setProperty (SpotIds::locationCode,  object.getProperty ("reference").toString(), nullptr);
    spot.setProperty (SpotIds::locationName,  object.getProperty ("name").toString(), nullptr);
    spot.setProperty (SpotIds::locationExtra, object.getProperty ("locationDesc").toString(), nullptr);
    spot.setProperty (SpotIds::latitude,      singlePrecision (object.getProperty ("latitude")), nullptr);
    spot.setProperty (SpotIds::longitude,     singlePrecision (object.getProperty ("longitude")), nullptr);
    spot.setProperty (SpotIds::gridSquare,    object.getProperty ("grid6").toString(), nullptr);
    spot.setProperty (SpotIds::isQRT,         spot[SpotIds::comments].toString().contains ("QRT"), nullptr);
    return spot;
}
