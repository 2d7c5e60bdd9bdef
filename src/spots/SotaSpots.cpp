#include "spots/SotaSpots.h"

#include "radio/Modes.h"
#include "spots/SpotFields.h"

namespace
{
    void copyPosition (juce::ValueTree& spot, const juce::ValueTree& summit)
    {
        spot.setProperty (SpotIds::latitude,   summit[SummitIds::latitude],  nullptr);
        spot.setProperty (SpotIds::longitude,  summit[SummitIds::longitude], nullptr);
        spot.setProperty (SpotIds::gridSquare, summit[SummitIds::locator],   nullptr);
    }
}

//==============================================================================
SotaSpots::SotaSpots (juce::ValueTree settingsTree, const juce::String& serviceUrl)
    : SpotterBase ("FetchSotaSpotsThread", std::move (settingsTree)),
      epochUrl (serviceUrl + "/api/spots/epoch"),
      spotsUrl (serviceUrl + "/api/spots/10/all/data"),
      summits (serviceUrl)
{
    summits.addActionListener (this);
}

SotaSpots::~SotaSpots()
{
    // The fetch thread asks the summit lookup about every spot: it must end before the lookup goes.
    stopFetching();
    summits.removeActionListener (this);
}

juce::URL SotaSpots::getSpotsUrl() const
{
    return spotsUrl;
}

//==============================================================================
void SotaSpots::run()
{
    const auto marker = fetchText (epochUrl);

    if (fetchShouldStop())
        return;

    if (marker.isEmpty())
    {
        juce::Logger::writeToLog ("Could not access " + programName (getProgram())
                                  + " API - no internet connection, or server down?");
        return;
    }

    if (marker == lastEpoch)
        return;

    // Remember the marker only once its list has been read, so that a failed list fetch is
    // tried again at the next poll rather than waiting for the next change.
    if (fetchSpots())
        lastEpoch = marker;
}

void SotaSpots::actionListenerCallback (const juce::String& summitCode)
{
    // A failed fetch is filed under the empty code, and is no summit: there is no position to
    // hand out, whether the failure left an invalid record or an error object.
    if (summitCode.isEmpty())
        return;

    const auto summit = summits.lookup (summitCode);

    if (! summit.isValid())
        return;

    for (auto spot : getSpots())
        if (spot[SpotIds::locationCode].toString() == summitCode)
            copyPosition (spot, summit);
}

//==============================================================================
juce::int64 SotaSpots::readSpotTime (const juce::DynamicObject& object) const
{
    return parseTimeStamp (object.getProperty ("timeStamp").toString());
}

juce::int64 SotaSpots::parseTimeStamp (const juce::String& text) const
{
    auto t = text;

    if (t.endsWithIgnoreCase ("Z"))
        t = t.dropLastCharacters (1);

    return SpotFields::dateTimeFromTokens (t.trim(), "-T:.");
}

juce::int64 SotaSpots::frequencyHzFromMHz (const juce::var& mhz)
{
    const auto single = static_cast<float> (static_cast<double> (mhz));
    const float hz = single * 1000000.0f;
    return SpotFields::truncateToInt64 (static_cast<double> (hz));
}

juce::String SotaSpots::normaliseMode (const juce::DynamicObject& object)
{
    const auto mode = object.getProperty ("mode").toString();

    for (auto* kept : { "FT8", "FT4", "RTTY", "SSTV", "JS8" })
        if (mode == kept)
            return mode;

    if (mode != "DATA")
        return {};

    const auto comments = object.getProperty ("comments").toString();

    for (auto* named : { "FT8", "FT4", "JS8", "RTTY", "SSTV" })
        if (comments.contains (named))
            return named;

    // Known dial frequencies name the mode. Whole hertz in 64 bits, so that frequencies above
    // 2.1 GHz (and nonsense values) cannot overflow.
    const auto& frequency = object.getProperty ("frequency");
    const auto hz = SpotFields::truncateToInt64 (static_cast<double> (frequency) * 1000000.0);
    const auto code = modeCodeFromFrequency (hz);

    if (code != 0)
        return modeNameFromCode (code);

    return "DATA on " + frequency.toString();
}

juce::ValueTree SotaSpots::parseSpot (const juce::DynamicObject& object)
{
    juce::ValueTree spot (SpotIds::spot);

    spot.setProperty (SpotIds::spotId,        SpotFields::readWholeNumber (object.getProperty ("id")), nullptr);
    spot.setProperty (SpotIds::program,       SpotProgram::sota, nullptr);
    spot.setProperty (SpotIds::time,          readSpotTime (object), nullptr);
    spot.setProperty (SpotIds::activator,     object.getProperty ("activatorCallsign").toString(), nullptr);
    spot.setProperty (SpotIds::spotter,       object.getProperty ("callsign").toString(), nullptr);
    spot.setProperty (SpotIds::frequency,     frequencyHzFromMHz (object.getProperty ("frequency")), nullptr);
    spot.setProperty (SpotIds::mode,          normaliseMode (object), nullptr);
    spot.setProperty (SpotIds::comments,      object.getProperty ("comments").toString(), nullptr);
    spot.setProperty (SpotIds::locationCode,  object.getProperty ("summitCode").toString(), nullptr);
    spot.setProperty (SpotIds::locationName,  object.getProperty ("summitName").toString(), nullptr);
    spot.setProperty (SpotIds::locationExtra, object.getProperty ("points").toString(), nullptr);

    const auto isQRT = object.getProperty ("type").toString() == "QRT"
                        || spot[SpotIds::comments].toString().contains ("QRT");
    spot.setProperty (SpotIds::isQRT, isQRT, nullptr);

    // A spot without a reference has no summit to ask about (the empty code only ever holds
    // what a failed fetch left).
    const auto code = spot[SpotIds::locationCode].toString();

    if (code.isNotEmpty())
    {
        const auto summit = summits.lookup (code);

        if (summit.isValid())
            copyPosition (spot, summit);
    }

    return spot;
}
