#include "spots/SotaSpots.h"

#include "radio/Modes.h"
#include "spots/SpotFields.h"

namespace
{
    /** Gives the spot its summit's position and locator, as far as the summit record has them: a
        summit without a position leaves the spot without one (never at latitude 0, longitude 0). */
    void copyPosition (juce::ValueTree& spot, const juce::ValueTree& summit)
    {
        double latitude = 0, longitude = 0;

        if (SpotFields::readNumber (summit[SummitIds::latitude], latitude)
             && SpotFields::readNumber (summit[SummitIds::longitude], longitude))
        {
            spot.setProperty (SpotIds::latitude,  latitude,  nullptr);
            spot.setProperty (SpotIds::longitude, longitude, nullptr);
        }

        const auto locator = summit[SummitIds::locator].toString().trim();

        if (locator.isNotEmpty())
            spot.setProperty (SpotIds::gridSquare, locator, nullptr);
    }
}

//==============================================================================
SotaSpots::SotaSpots (juce::ValueTree settingsTree, const juce::String& serviceUrl, Clock clockToUse)
    : SpotterBase ("FetchSotaSpotsThread", std::move (settingsTree), std::move (clockToUse)),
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
    const auto answer = fetchFromService (epochUrl);
    const auto& marker = answer.text;

    if (fetchShouldStop())
        return;

    // A refusal or a failing service says nothing about the spots: no list is asked for until the
    // service answers the marker properly again (the poll period backs off meanwhile).
    if (answer.asksToBackOff() && marker.isNotEmpty())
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
juce::String SotaSpots::readSummitCode (const juce::DynamicObject& object)
{
    // The older answer names the summit within its association ("PM-272", association "I"); the
    // current one gives the whole reference ("I/PM-272"), which is what pages, lookups and logs need.
    const auto code = object.getProperty ("summitCode").toString().trim();
    const auto association = object.getProperty ("associationCode").toString().trim();

    if (code.isNotEmpty() && association.isNotEmpty() && ! code.containsChar ('/'))
        return association + "/" + code;

    return code;
}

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
    double value = 0;

    if (! SpotFields::readNumber (mhz, value))
        return 0;

    const auto single = static_cast<float> (value);
    const float hz = single * 1000000.0f;
    return juce::jmax<juce::int64> (0, SpotFields::truncateToInt64 (static_cast<double> (hz)));
}

juce::String SotaSpots::normaliseMode (const juce::DynamicObject& object)
{
    // The service sends modes in any case ("cw", "Data", "ft8"): they read as their upper-case form.
    const auto mode = object.getProperty ("mode").toString().toUpperCase();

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
    double mhz = 0;

    if (! SpotFields::readNumber (frequency, mhz) || frequencyHzFromMHz (frequency) <= 0)
        return mode;   // no usable frequency: nothing to name the mode by, nor to show

    const auto code = modeCodeFromFrequency (SpotFields::truncateToInt64 (mhz * 1000000.0));

    if (code != 0)
        return modeNameFromCode (code);

    // The frequency as the service sent it: a text as it stands, a number in its shortest form.
    return "DATA on " + (frequency.isString() ? frequency.toString().trim() : SpotFields::shortestText (mhz));
}

juce::ValueTree SotaSpots::parseSpot (const juce::DynamicObject& object)
{
    // Some answers carry a placeholder entry (no activator, no frequency, a notice in the
    // comment): without an activator there is nobody to show, select or log.
    const auto activator = SpotFields::readCallsign (object.getProperty ("activatorCallsign"));

    if (activator.isEmpty())
        return {};

    juce::ValueTree spot (SpotIds::spot);

    spot.setProperty (SpotIds::spotId,        SpotFields::readWholeNumber (object.getProperty ("id")), nullptr);
    spot.setProperty (SpotIds::program,       SpotProgram::sota, nullptr);
    spot.setProperty (SpotIds::time,          readSpotTime (object), nullptr);
    spot.setProperty (SpotIds::activator,     activator, nullptr);
    spot.setProperty (SpotIds::spotter,       object.getProperty ("callsign").toString(), nullptr);

    // A spot with a null, empty or unreadable frequency is kept (the activator was spotted) but
    // has no frequency: it is never taken for 0 Hz.
    if (const auto hz = frequencyHzFromMHz (object.getProperty ("frequency")); hz > 0)
        spot.setProperty (SpotIds::frequency, hz, nullptr);

    spot.setProperty (SpotIds::mode,          normaliseMode (object), nullptr);
    spot.setProperty (SpotIds::comments,      object.getProperty ("comments").toString(), nullptr);
    spot.setProperty (SpotIds::locationCode,  readSummitCode (object), nullptr);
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
