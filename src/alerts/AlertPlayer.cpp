#include "alerts/AlertPlayer.h"

#include "activators/ActivatorRoster.h"
#include "activators/LoggedContacts.h"
#include "settings/SettingsIds.h"
#include "spots/SpotRecord.h"
#include "wsjtx/RadioStatus.h"

#include <BinaryData.h>

namespace
{
    juce::int64 systemClock() { return juce::Time::currentTimeMillis(); }
}

//==============================================================================
AlertPlayer::AlertPlayer (const juce::ValueTree& settingsTree, ActivatorRoster& rosterToUse,
                          LoggedContacts& contactsToUse, const RadioStatus& radioStatusToUse, Clock clockToUse)
    : settings (settingsTree),
      roster (rosterToUse),
      contacts (contactsToUse),
      radioStatus (radioStatusToUse),
      clock (clockToUse ? std::move (clockToUse) : Clock (systemClock)),
      startTime (clock())
{
    formats.registerBasicFormats();
}

AlertPlayer::~AlertPlayer() = default;

//==============================================================================
bool AlertPlayer::playAlert (AlertType type)
{
    // On the message thread this lock is already ours; elsewhere it gives up when the thread stops.
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());

    if (! mml.lockWasGained())
        return false;

    if (readFlag (SettingsIds::muteAll))
        return false;

    if (! isValidAlertType (type) || ! readFlag (alertEnableSetting (type)))
        return false;

    {
        const juce::ScopedLock sl (lastPlayedLock);
        const auto now = clock();
        const auto last = lastPlayed.find (type);

        // A clock set back is no reason to stay silent: only a start within the last 5 s counts.
        if (last != lastPlayed.end())
        {
            const auto elapsed = now - last->second;

            if (elapsed >= 0 && elapsed < minimumIntervalMs)
                return false;
        }

        lastPlayed[type] = now;
    }

    const auto path = settings[alertSoundFileSetting (type)].toString();

    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
        playFile (juce::File (path));
    else
        startSound (type);

    return true;
}

void AlertPlayer::playBuiltInSound (AlertType type)
{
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
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());

    if (! mml.lockWasGained())
        return std::nullopt;

    const auto sound = [this] (AlertType type)
    {
        playAlert (type);
        return std::optional<AlertType> (type);
    };

    const auto myCall = settings[SettingsIds::userCallsign].toString();

    if (myCall.isNotEmpty() && receiver == myCall && readFlag (SettingsIds::callingMeEnable))
        return sound (AlertType::callingMe);

    if (readFlag (SettingsIds::muteIfWorked))
    {
        const auto record = roster.lookUp (sender);

        if (record.has_value() && record->spot.isValid()
             && contacts.hasContact (sender, record->getLocationCode()))
            return std::nullopt;
    }

    if (sender == radioStatus.getLastStatus().dxCall && readFlag (SettingsIds::selectedActivatorHeardEnable))
        return sound (AlertType::selectedActivatorHeard);

    if (spotted && readFlag (SettingsIds::anyActivatorHeardEnable))
        return sound (AlertType::anyActivatorHeard);

    juce::Array<int> activePrograms { SpotProgram::sota };

    if (readFlag (SettingsIds::includePotaSpots))
        activePrograms.add (SpotProgram::pota);

    for (auto program : activePrograms)
        if (messageText.startsWith ("CQ " + programName (program)))
            return sound (AlertType::anyActivatorHeard);

    return std::nullopt;
}

void AlertPlayer::alertForSpot (const juce::ValueTree& spot)
{
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());

    if (! mml.lockWasGained())
        return;

    const auto activator = spot[SpotIds::activator].toString();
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

            if (previous >= 1 && current >= 1 && std::abs (previous - current) > qsyThresholdHz)
                playAlert (AlertType::selectedActivatorQSY);
        }
    }

    const auto alreadySpotted = record.has_value() && record->spot.isValid();
    const auto postedThisRun = spot.hasProperty (SpotIds::time)
                                && static_cast<juce::int64> (spot[SpotIds::time]) >= startTime;

    if (! alreadySpotted && ! isQRT && postedThisRun)
        playAlert (AlertType::newActivator);
}

void AlertPlayer::alertForStatus (const WSJTXStatus& status)
{
    if (status.txWatchdog)
        playAlert (AlertType::txWatchdog);
}

//==============================================================================
bool AlertPlayer::readFlag (const juce::Identifier& setting) const
{
    return setting.isValid() && static_cast<bool> (settings[setting]);
}

void AlertPlayer::startSound (AlertType type)
{
    auto* resource = builtInSoundResource (type);

    if (resource == nullptr)
        return;

    int size = 0;
    auto* data = BinaryData::getNamedResource (resource, size);

    if (data == nullptr || size <= 0)
        return;

    startSound (std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (
        std::make_unique<juce::MemoryInputStream> (data, (size_t) size, false))));
}

void AlertPlayer::startSound (std::unique_ptr<juce::AudioFormatReader> reader)
{
    if (reader != nullptr)
        soundPlayer->play (reader.release(), true);
}

void AlertPlayer::playFile (const juce::File& file)
{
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
