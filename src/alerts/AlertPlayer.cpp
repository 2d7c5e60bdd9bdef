/*
 * Plays alert sounds for decodes, spots and radio status, and can be called from the decode thread
 * as well as the message thread. Settings are copied into a Snapshot under snapshotLock whenever
 * the settings tree changes, so other threads read a consistent copy instead of the tree.
 * playAlert is the single gate: it checks the mute and enable flags, enforces a minimum interval
 * per type under lastPlayedLock, and sounds a user file or a built-in resource. When called off
 * the message thread, it posts that work to the message thread. alertForDecode, alertForSpot and
 * alertForStatus decide which type, if any, applies.
 */
#include "alerts/AlertPlayer.h"

#include "activators/ActivatorRoster.h"
#include "logs/HunterLog.h"
#include "settings/SettingsIds.h"
#include "spots/SpotRecord.h"
#include "radio/Callsigns.h"
#include "wsjtx/RadioStatus.h"

#include <BinaryData.h>

//==============================================================================
AlertPlayer::AlertPlayer (const juce::ValueTree& settingsTree, ActivatorRoster& rosterToUse,
                          const HunterLog& hunterLogToUse, const RadioStatus& radioStatusToUse, Clock clockToUse)
    : settings (settingsTree),
      roster (rosterToUse),
      hunterLog (hunterLogToUse),
      radioStatus (radioStatusToUse),
      clock (clockToUse ? std::move (clockToUse) : systemClock()),
      startTime (clock())
{
    formats.registerBasicFormats();
    // The snapshot is filled before the listener is attached, so readers never see default values
    // after construction.
    refreshSnapshot();
    settings.addListener (this);

    // Make the weak-reference master now, on the message thread, so that other threads only copy it.
    const juce::WeakReference<AlertPlayer> prime (this);
    juce::ignoreUnused (prime);
}

AlertPlayer::~AlertPlayer()
{
    settings.removeListener (this);
}

//==============================================================================
AlertPlayer::Snapshot AlertPlayer::getSnapshot() const
{
    // Returns a copy, so callers go on reading it after the lock is released.
    const juce::ScopedLock sl (snapshotLock);
    return snapshot;
}

void AlertPlayer::refreshSnapshot()
{
    JUCE_ASSERT_MESSAGE_THREAD

    Snapshot fresh;
    fresh.muteAll          = static_cast<bool> (settings[SettingsIds::muteAll]);
    fresh.muteIfWorked     = static_cast<bool> (settings[SettingsIds::muteIfWorked]);
    fresh.includePotaSpots = static_cast<bool> (settings[SettingsIds::includePotaSpots]);
    fresh.userCallsign     = normalisedCallsign (settings[SettingsIds::userCallsign].toString());

    for (int i = 0; i < numAlertTypes; ++i)
    {
        const auto type = static_cast<AlertType> (i);
        fresh.enabled[i] = static_cast<bool> (settings[alertEnableSetting (type)]);
        fresh.soundFiles[i] = settings[alertSoundFileSetting (type)].toString();
    }

    const juce::ScopedLock sl (snapshotLock);
    snapshot = fresh;
}

void AlertPlayer::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // Changes in child trees of the settings are ignored; only properties of the settings node
    // itself are re-read.
    if (tree == settings)
        refreshSnapshot();
}

void AlertPlayer::valueTreeRedirected (juce::ValueTree&)
{
    // A redirected tree may hold entirely different values, so everything is re-read.
    refreshSnapshot();
}

//==============================================================================
bool AlertPlayer::playAlert (AlertType type)
{
    // Out-of-range types are rejected before they can index enabled or soundFiles.
    if (! isValidAlertType (type))
        return false;

    const auto current = getSnapshot();
    const auto index = static_cast<int> (type);

    if (current.muteAll || ! current.enabled[index])
        return false;

    {
        const juce::ScopedLock sl (lastPlayedLock);
        const auto now = clock();
        const auto last = lastPlayed.find (type);

        // A clock set back is no reason to stay silent: only a start within the last 5 s counts.
        if (last != lastPlayed.end())
        {
            const auto elapsed = now - last->second;

            // With the last start at 10,000 ms and now at 12,000 ms, elapsed is 2,000 and the
            // alert is dropped if minimumIntervalMs is larger; at now 9,000 the negative elapsed
            // lets it play.
            if (elapsed >= 0 && elapsed < minimumIntervalMs)
                return false;
        }

        // The time is recorded before anything sounds, so an alert whose sound cannot be played
        // still counts toward the interval.
        lastPlayed[type] = now;
    }

    const auto path = current.soundFiles[index];

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        soundAlert (type, path);
    }
    else
    {
        // Opening and decoding a sound file is work for the message thread, never the caller's.
        const juce::WeakReference<AlertPlayer> weakThis (this);

        juce::MessageManager::callAsync ([weakThis, type, path]
        {
            // The weak reference makes the queued call do nothing if the player was destroyed
            // before it ran.
            if (auto* player = weakThis.get())
                player->soundAlert (type, path);
        });
    }

    // True once the alert is accepted, whether it sounds now or later on the message thread.
    return true;
}

void AlertPlayer::soundAlert (AlertType type, const juce::String& path)
{
    // A relative, missing or empty path falls back to the built-in sound for the type.
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
        playFile (juce::File (path));
    else
        startSound (type);
}

void AlertPlayer::playBuiltInSound (AlertType type)
{
    JUCE_ASSERT_MESSAGE_THREAD

    startSound (type);
}

std::optional<juce::int64> AlertPlayer::getLastPlayed (AlertType type) const
{
    const juce::ScopedLock sl (lastPlayedLock);
    const auto last = lastPlayed.find (type);
    return last != lastPlayed.end() ? std::optional<juce::int64> (last->second) : std::nullopt;
}

//==============================================================================
std::optional<AlertType> AlertPlayer::alertForDecode (const juce::String& sender, const juce::String& receiver,
                                                      const juce::String& messageText, bool spotted)
{
    const auto current = getSnapshot();
    const auto enabled = [&current] (AlertType type) { return current.enabled[static_cast<int> (type)]; };

    const auto sound = [this] (AlertType type)
    {
        playAlert (type);
        return std::optional<AlertType> (type);
    };

    const auto& myCall = current.userCallsign;

    // A call addressed to the user wins over every other check, muteIfWorked included.
    if (myCall.isNotEmpty() && receiver == myCall && enabled (AlertType::callingMe))
        return sound (AlertType::callingMe);

    // When the sender was worked today, none of the alerts below are played.
    if (current.muteIfWorked)
    {
        // The roster's copy of the spot's facts: the spot tree itself belongs to the message thread.
        const auto record = roster.lookUp (sender);

        if (record.has_value() && record->spot.isValid()
             && hunterLog.needFor (record->needQuery, clock()) == Need::workedToday)
            return std::nullopt;
    }

    // Checks run in priority order: the selected DX call, then any spotted activator, then a CQ
    // naming an active program.
    if (sender == radioStatus.getDxCall() && enabled (AlertType::selectedActivatorHeard))
        return sound (AlertType::selectedActivatorHeard);

    if (spotted && enabled (AlertType::anyActivatorHeard))
        return sound (AlertType::anyActivatorHeard);

    juce::Array<int> activePrograms { SpotProgram::sota };

    if (current.includePotaSpots)
        activePrograms.add (SpotProgram::pota);

    // E.g. with POTA included, text starting "CQ POTA" sounds anyActivatorHeard even when the
    // sender is not spotted.
    for (auto program : activePrograms)
        if (messageText.startsWith ("CQ " + programName (program)))
            return sound (AlertType::anyActivatorHeard);

    return std::nullopt;
}

void AlertPlayer::alertForSpot (const juce::ValueTree& spot)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto activator = spot[SpotIds::activator].toString();
    // The roster's copy of this activator, compared below with the incoming spot.
    const auto record = roster.lookUp (activator);
    const auto isQRT = static_cast<bool> (spot[SpotIds::isQRT]);
    const auto dxCall = radioStatus.getLastStatus().dxCall;

    if (dxCall.isNotEmpty() && activator == dxCall)
    {
        if (isQRT)
        {
            playAlert (AlertType::selectedActivatorQRT);
        }
        else if (record.has_value())
        {
            const auto previous = record->getSpotFrequency();
            // A spot without a frequency tells nothing about a move.
            const auto current = spotFrequencyHz (spot);

            // Example: a previous 14,062,000 Hz and a current 14,063,500 Hz differ by 1,500 Hz,
            // which alerts only if that exceeds qsyThresholdHz.
            if (previous >= 1 && current >= 1 && std::abs (previous - current) > qsyThresholdHz)
                playAlert (AlertType::selectedActivatorQSY);
        }
    }

    // An activator counts as new only when the roster holds no valid spot for it.
    const auto alreadySpotted = record.has_value() && record->spot.isValid();
    const auto postedThisRun = spot.hasProperty (SpotIds::time)
                                && static_cast<juce::int64> (spot[SpotIds::time]) >= startTime;

    if (! alreadySpotted && ! isQRT && postedThisRun)
        playAlert (AlertType::newActivator);

    if (! isQRT && hunterLog.needFor (spot, clock()) == Need::newReference)
    {
        // The reference is trimmed and upper-cased, so spellings that differ only in case or
        // surrounding spaces make the same pair.
        const std::pair<juce::String, juce::String> pair { activator, spot[SpotIds::locationCode].toString().trim().toUpperCase() };

        // The pair is remembered only if the alert played, so a muted or rate-limited alert can
        // still sound later.
        if (neededAlerted.count (pair) == 0 && playAlert (AlertType::neededReference))
            neededAlerted.insert (pair);
    }
}

void AlertPlayer::alertForStatus (const WSJTXStatus& status)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (status.txWatchdog)
        playAlert (AlertType::txWatchdog);
}

//==============================================================================
void AlertPlayer::startSound (AlertType type)
{
    // Types without a built-in resource play nothing.
    auto* resource = builtInSoundResource (type);

    if (resource == nullptr)
        return;

    int size = 0;
    auto* data = BinaryData::getNamedResource (resource, size);

    if (data == nullptr || size <= 0)
        return;

    // The stream does not copy the embedded data, which BinaryData keeps for the whole program.
    startSound (std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (
        std::make_unique<juce::MemoryInputStream> (data, (size_t) size, false))));
}

void AlertPlayer::startSound (std::unique_ptr<juce::AudioFormatReader> reader)
{
    soundOutput->play (std::move (reader));
}

void AlertPlayer::playFile (const juce::File& file)
{
    JUCE_ASSERT_MESSAGE_THREAD

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
    {
        // Plays nothing; said once per file so that a repeating alert does not fill the log.
        const juce::ScopedLock sl (lastPlayedLock);

        if (! undecodableFiles.contains (file.getFullPathName()))
        {
            undecodableFiles.add (file.getFullPathName());
            juce::Logger::writeToLog ("Alert sound file could not be decoded: " + file.getFullPathName());
        }

        return;
    }

    startSound (std::move (reader));
}
