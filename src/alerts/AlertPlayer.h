#pragma once

#include "radio/Clock.h"

#include "alerts/AlertType.h"
#include "alerts/SoundOutput.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

class ActivatorRoster;
class HunterLog;
class RadioStatus;
struct WSJTXStatus;

//==============================================================================
/** Decides and plays the audible alerts: the mute, enable and 5-second rules, the user's sound file
    or the built-in sound, and the triggers for decodes, spots and WSJT-X status.

    A member of the main component. The decode and status triggers run on the WSJT-X receive
    thread, the spot trigger and playBuiltInSound on the message thread. The receive thread never
    waits for the message thread: it decides from a copy of the alert settings, which this player
    refreshes on the message thread whenever the settings change, from the roster's and the hunter's
    log's own locks, and from the last-played times, which have a lock of their own. Sounds
    are loaded and started on the message thread (a decision made elsewhere is posted there) and
    mixed by the process-wide SoundOutput, which the main component attaches to its audio device and
    which starts nothing while no device runs.
*/
class AlertPlayer final : private juce::ValueTree::Listener
{
public:
    /** Gives the current time in ms since 1970 UTC. */

    /** settings: the settings tree; roster, hunterLog and radioStatus: the shared objects that the
        triggers consult (hunterLog tells worked and needed spots, radioStatus gives WSJT-X's DX call,
        the selected activator); clock: the time source (the system clock when empty). */
    AlertPlayer (const juce::ValueTree& settings, ActivatorRoster& roster, const HunterLog& hunterLog,
                 const RadioStatus& radioStatus, Clock clock = {});
    ~AlertPlayer() override;

    //==============================================================================
    /** Plays the type's sound unless everything is muted, the type is not enabled, or the type
        started a sound less than 5 seconds ago. Plays the user's sound file when the type's setting
        names an existing file, otherwise the built-in sound. Returns true when the alert was
        sounded (and its time recorded), even if no audio device is running to play it. */
    bool playAlert (AlertType type);

    /** Plays the type's built-in sound at once, without any check and without recording the time. */
    void playBuiltInSound (AlertType type);

    //==============================================================================
    /** The alert decision for a decoded message that has a sender; spotted: some active spot source
        reports the sender as spotted. Returns the type that the decision chose (it may still have been
        held back by the mute, enable or 5-second rules), or nothing when no alert applies or the
        thread is stopping. */
    std::optional<AlertType> alertForDecode (const juce::String& sender, const juce::String& receiver,
                                             const juce::String& messageText, bool spotted);

    /** The spot trigger: call on the message thread for each spot added to an active spot store,
        before the roster is updated from it. For the selected activator: QRT, or a move of more
        than 3000 Hz. For an activator that the roster held no spot for, and whose spot was posted
        after this player started (so not one that the first fetch finds on the air): new activator.
        For a spot of a summit or park the operator never worked: needed reference, once per activator
        and reference (a spot that was held back by the mute, enable or 5-second rules may sound later). */
    void alertForSpot (const juce::ValueTree& spot);

    /** The status trigger: WSJT-X's transmit watchdog has tripped. */
    void alertForStatus (const WSJTXStatus& status);

    //==============================================================================
    /** When the type last started a sound, if it ever did. */
    std::optional<juce::int64> getLastPlayed (AlertType type) const;

    /** The shortest time between two sounds of one type. */
    static constexpr juce::int64 minimumIntervalMs = 5000;

    /** A selected activator's spot must move by more than this to count as a QSY. */
    static constexpr juce::int64 qsyThresholdHz = 3000;

private:
    //==============================================================================
    /** The alert settings as the decisions read them. */
    struct Snapshot
    {
        bool muteAll = false, muteIfWorked = false, includePotaSpots = false;
        bool enabled[numAlertTypes] {};
        juce::String soundFiles[numAlertTypes];
        juce::String userCallsign;
    };

    Snapshot getSnapshot() const;
    void refreshSnapshot();
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeRedirected (juce::ValueTree&) override;

    void soundAlert (AlertType type, const juce::String& path);
    void startSound (AlertType type);
    void startSound (std::unique_ptr<juce::AudioFormatReader> reader);
    void playFile (const juce::File& file);

    juce::ValueTree settings;
    ActivatorRoster& roster;
    const HunterLog& hunterLog;
    const RadioStatus& radioStatus;
    Clock clock;
    const juce::int64 startTime;

    juce::SharedResourcePointer<SoundOutput> soundOutput;
    juce::AudioFormatManager formats;

    std::map<AlertType, juce::int64> lastPlayed;
    juce::StringArray undecodableFiles;
    std::set<std::pair<juce::String, juce::String>> neededAlerted;   // message thread
    juce::CriticalSection lastPlayedLock;

    mutable juce::CriticalSection snapshotLock;
    Snapshot snapshot;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AlertPlayer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertPlayer)
};
