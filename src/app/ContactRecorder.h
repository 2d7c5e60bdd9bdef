#pragma once

#include "logs/ContactForwarder.h"
#include "logs/LogSaveLocation.h"
#include "radio/Clock.h"
#include "wsjtx/WSJTXQSOLogged.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>

class HunterLog;
class SpotSources;

//==============================================================================
/** What becomes of each contact WSJT-X logs: a contact with a spotted activator marks it worked today in
    the hunter's log; its Logged ADIF is written as a file of its own with the summit or park added, appended
    to the running logbook and forwarded to the operator's logger (which gets every contact, with a
    reference where there is one). It also remembers the report sent to each station today.

    Owned by the main component, which hands it the contacts the receive thread posted. Message thread
    only (the save dialog is modal).
*/
class ContactRecorder final
{
public:
    /** The contact files go to contactFolder, through the save dialog chooser (the program gives NativeSaveDialog). */
    ContactRecorder (juce::ValueTree settings, SpotSources& spots, HunterLog& hunterLog, Clock clock,
                     LogSaveLocation::Chooser chooser, const juce::File& contactFolder);

    /** Called when what was worked today may differ: the hunter's log took in a contact, or a UTC day began. */
    std::function<void()> onWorkedChanged;

    //==============================================================================
    /** A QSO Logged message: remembers the report sent, and marks a spotted activator worked today. */
    void contactLogged (const WSJTXQSOLogged& qso);

    /** A Logged ADIF message: the contact's own file, the running logbook and the operator's logger. */
    void adifLogged (const juce::String& adifText);

    /** Once the UTC day of now (ms since the epoch) is a new one, forgets the references exported and the
        reports sent (they belong to the day) and calls onWorkedChanged. The owner calls this every second. */
    void checkDay (juce::int64 now);

    //==============================================================================
    /** The report sent in the latest contact logged today with this callsign; empty when none. */
    juce::String getReportSent (const juce::String& callsign) const;

    /** The running logbook file the next contact goes to: the setting's path (a bare name lies beside
        the contact files), or "Skarvel hunter log.adi" beside the contact files. */
    juce::File getRunningLogFile() const;

    /** The references whose contact files were written today. */
    const juce::StringArray& getExportedReferences() const noexcept   { return exportedReferences; }

private:
    void appendToRunningLog (const juce::ValueTree& document);
    void forward (const juce::String& adifText);
    void workedChanged() const;

    juce::ValueTree settings;
    SpotSources& spots;
    HunterLog& hunterLog;
    const Clock clock;
    juce::int64 currentDay;
    LogSaveLocation saveLocation;
    const juce::File contactFolder;
    ContactForwarder forwarder;

    juce::StringArray exportedReferences;
    std::map<juce::String, juce::String> reportsSent;   ///< per callsign, in the latest contact logged today

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContactRecorder)
};
