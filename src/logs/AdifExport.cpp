#include "logs/AdifExport.h"

#include "logs/AdifDocument.h"
#include "radio/TimeFunctions.h"

namespace
{
    namespace Fields
    {
        const juce::Identifier call     { "call" };
        const juce::Identifier sotaRef  { "sota_ref" };
        const juce::Identifier comment  { "comment" };
        const juce::Identifier sig      { "SIG" };
        const juce::Identifier sigInfo  { "SIG_INFO" };
        const juce::Identifier potaRef  { "POTA_REF" };
    }

    juce::ValueTree findLatestSpot (const juce::String& call, const SpotterBase& sotaSpots, const SpotterBase& potaSpots)
    {
        if (call.isEmpty())
            return {};

        if (auto spot = sotaSpots.getLatestSpot (call); spot.isValid())
            return spot;

        return potaSpots.getLatestSpot (call);
    }

    /** The name under which the record holds the field, in whatever case it was logged (ADIF field
        names ignore case); a null identifier when the record lacks it. */
    juce::Identifier loggedName (const juce::ValueTree& record, const juce::Identifier& field)
    {
        for (int i = 0; i < record.getNumProperties(); ++i)
            if (record.getPropertyName (i).toString().equalsIgnoreCase (field.toString()))
                return record.getPropertyName (i);

        return {};
    }

    /** Adds what the spot knows to the logged contact, never taking anything away from it: an empty
        value is not written, and a field the operator logged with a value keeps it (an empty one is
        filled where it stands). */
    void addField (juce::ValueTree& record, const juce::Identifier& field, const juce::String& value)
    {
        if (value.trim().isEmpty())
            return;

        const auto logged = loggedName (record, field);

        if (logged.isNull())
            record.setProperty (field, value, nullptr);
        else if (record[logged].toString().trim().isEmpty())
            record.setProperty (logged, value, nullptr);
    }

    void addReference (juce::ValueTree& record, const juce::ValueTree& spot)
    {
        const auto reference = spot[SpotIds::locationCode].toString();

        switch ((int) spot[SpotIds::program])
        {
            case SpotProgram::sota:
                addField (record, Fields::sotaRef, reference);
                addField (record, Fields::comment, spot[SpotIds::mode].toString());
                break;

            case SpotProgram::pota:
                addField (record, Fields::sig, "POTA");
                addField (record, Fields::sigInfo, reference);
                addField (record, Fields::potaRef, reference);
                break;

            default:
                break;
        }
    }
}

juce::String makeAdifFileName (juce::int64 nowMs, const juce::String& reference)
{
    return (formatUtc (nowMs, "%Y-%m-%d-%H%M") + "--" + reference + ".adi").replace ("/", "-");
}

juce::String exportLoggedAdif (const juce::String& adifText,
                               const SpotterBase& sotaSpots,
                               const SpotterBase& potaSpots,
                               LogSaveLocation& saveLocation,
                               juce::StringArray& exportedReferences,
                               juce::int64 nowMs,
                               const std::function<void (const juce::String&)>& onWritten)
{
    for (const auto& problem : checkAdif (adifText))
        juce::Logger::writeToLog ("Logged ADIF: " + problem);

    auto document = readAdif (adifText);
    auto record = document.getChildWithName (AdifIds::record);
    const auto spot = findLatestSpot (record[Fields::call].toString(), sotaSpots, potaSpots);

    if (! spot.isValid())
        return noSpotForCallsignText;

    addReference (record, spot);

    const auto reference = spot[SpotIds::locationCode].toString();
    exportedReferences.add (reference);

    const auto path = saveLocation.chooseSaveFile ("Select the save location", makeAdifFileName (nowMs, reference));

    if (path.isEmpty())
        return {};

    // The line ends are written as CR LF here rather than converted on writing, so that a line break
    // inside a value stays exactly as many characters as its declared length says.
    const juce::File file (path);
    file.create();

    const auto text = writeAdif (document, "\r\n");

    if (! file.replaceWithText (text, false, false, nullptr))
    {
        const auto failure = "Could not write the ADIF file " + path;
        juce::Logger::writeToLog (failure);
        return failure;
    }

    if (onWritten != nullptr)
        onWritten (text);

    return {};
}
