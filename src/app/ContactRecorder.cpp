/*
 * Handles each contact on the message thread. A QSO Logged message records the report sent and,
 * when a SOTA or POTA spot exists for the call, adds a contact to the hunter's log. A Logged ADIF
 * message is exported with the spot's reference, and the resulting document is appended to the
 * running logbook and forwarded; when no document comes back, the raw text is forwarded instead.
 * checkDay clears the per-day state, the exported references and the reports sent, when the UTC
 * day changes, and every change to what was worked fires onWorkedChanged.
 */
#include "app/ContactRecorder.h"

#include "activators/SpotSources.h"
#include "logs/AdifDocument.h"
#include "logs/AdifExport.h"
#include "logs/HunterLog.h"
#include "logs/RunningLogbook.h"
#include "settings/SettingsIds.h"

ContactRecorder::ContactRecorder (juce::ValueTree settingsTree, SpotSources& spotSources, HunterLog& hunterLogToMark,
                                  Clock clockToUse, LogSaveLocation::Chooser chooser, const juce::File& contactFileFolder)
    : settings (settingsTree),
      spots (spotSources),
      hunterLog (hunterLogToMark),
      clock (std::move (clockToUse)),
      currentDay (HunterLog::utcDay (clock())),
      saveLocation (std::move (chooser), contactFileFolder),
      contactFolder (contactFileFolder)
{
}

//==============================================================================
void ContactRecorder::contactLogged (const WSJTXQSOLogged& qso)
{
    JUCE_ASSERT_MESSAGE_THREAD

    reportsSent[qso.dxCall] = qso.reportSent.trim();

    // SOTA is checked first; POTA only when SOTA has no valid spot for the call.
    auto spot = spots.getSota().getLatestSpot (qso.dxCall);

    if (! spot.isValid())
        spot = spots.getPota().getLatestSpot (qso.dxCall);

    if (! spot.isValid())
        return;

    // The program and location code come from the spot, not from the WSJT-X message.
    hunterLog.addContact (qso.dxCall, qso.dateTimeOff, (juce::int64) qso.txFrequency, qso.mode,
                          (int) spot[SpotIds::program], spot[SpotIds::locationCode].toString());
    workedChanged();
}

void ContactRecorder::adifLogged (const juce::String& adifText)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto addToHunterLog = [this] (const juce::String& written)
    {
        hunterLog.addAdif (written);
        workedChanged();
    };

    // Set only when the export calls back with a document, which then replaces the raw text for
    // both the running log and the logger.
    auto forwarded = false;
    const auto failure = exportLoggedAdif (adifText, spots.getSota(), spots.getPota(), saveLocation, exportedReferences,
                                           clock(), addToHunterLog, [this, &forwarded] (const juce::ValueTree& document)
                                           {
                                               appendToRunningLog (document);
                                               forward (writeAdif (document));
                                               forwarded = true;
                                           });

    // A contact with a station nobody spotted has no reference to add: say so, since no file follows.
    if (failure == juce::String (noSpotForCallsignText))
        juce::Logger::writeToLog (noSpotForCallsignText);

    // The operator's logger hears only from us: it gets every contact, with a reference where there is one.
    if (! forwarded)
        forward (adifText);
}

void ContactRecorder::checkDay (juce::int64 now)
{
    // The same UTC day the hunter's log marks "worked today" by.
    if (const auto day = HunterLog::utcDay (now); day != currentDay)
    {
        // Any change of day clears the state, backward as well as forward, since only inequality
        // is tested.
        currentDay = day;
        exportedReferences.clear();
        reportsSent.clear();
        workedChanged();
    }
}

void ContactRecorder::workedChanged() const
{
    if (onWorkedChanged)
        onWorkedChanged();
}

//==============================================================================
juce::String ContactRecorder::getReportSent (const juce::String& callsign) const
{
    const auto sent = reportsSent.find (callsign);
    return sent != reportsSent.end() ? sent->second : juce::String();
}

juce::File ContactRecorder::getRunningLogFile() const
{
    // A blank or whitespace-only setting falls back to the default name; getChildFile takes an
    // absolute path as it stands.
    const auto path = settings[SettingsIds::runningLogFile].toString().trim();
    return contactFolder.getChildFile (path.isNotEmpty() ? path : juce::String (runningLogbookFileName));
}

void ContactRecorder::appendToRunningLog (const juce::ValueTree& document)
{
    // The setting is read for each contact, so turning it off stops the appends from the next
    // contact on.
    if ((bool) settings[SettingsIds::runningLogEnabled])
        appendToRunningLogbook (getRunningLogFile(), document, clock());
}

void ContactRecorder::forward (const juce::String& adifText)
{
    // The address, port and id are read on each send, so a change takes effect with the next
    // contact.
    if ((bool) settings[SettingsIds::forwardContacts])
        forwarder.send (settings[SettingsIds::forwardAddress].toString(), (int) settings[SettingsIds::forwardPort],
                        settings[SettingsIds::forwardId].toString(), adifText);
}
