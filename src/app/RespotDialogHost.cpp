/*
 * Opens a re-spot dialog over the window for a callsign whose latest roster spot is a POTA spot,
 * and posts what it confirms through the PotaRespotter. A closed dialog is kept in closedDialog
 * until the next message. The post's answer reaches the host and the asking dialog only through
 * weak references, since either may be gone when it arrives.
 */
#include "app/RespotDialogHost.h"

#include "activators/ActivatorRoster.h"
#include "app/ContactRecorder.h"
#include "settings/SettingsIds.h"
#include "wsjtx/DataMessageHistory.h"

namespace
{
    /** The operator's report of an activator's signal: the one sent in the latest contact logged with it
        today, else the SNR of its latest decoded line ("-12", "+05"); empty when neither is known. */
    juce::String operatorReport (const juce::String& reportSent, const std::vector<DecodedMessage>& messages)
    {
        if (reportSent.isNotEmpty())
            return reportSent;

        // An SNR of -999 or lower counts as unknown, as does an empty history.
        if (messages.empty() || messages.back().snr <= -999)
            return {};

        const auto snr = messages.back().snr;
        // The sign is always written and the magnitude is padded to two digits: -7 gives "-07", 0
        // gives "+00" and 12 gives "+12".
        return (snr < 0 ? "-" : "+") + juce::String (std::abs (snr)).paddedLeft ('0', 2);
    }
}

RespotDialogHost::RespotDialogHost (juce::Component& windowToCover, juce::ValueTree settingsTree,
                                    ActivatorRoster& rosterToRead, DataMessageHistory& historyToRead,
                                    const ContactRecorder& contactsToAsk, Clock clockToUse,
                                    const juce::String& potaServiceUrl)
    : window (windowToCover),
      settings (settingsTree),
      roster (rosterToRead),
      history (historyToRead),
      contacts (contactsToAsk),
      clock (std::move (clockToUse)),
      respotter (potaServiceUrl)
{
}

RespotDialogHost::~RespotDialogHost() = default;

//==============================================================================
bool RespotDialogHost::open (const juce::String& callsign)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto record = roster.lookUp (callsign);

    // No record, an invalid spot or a spot from another program opens nothing.
    if (! record.has_value() || ! record->spot.isValid() || (int) record->spot[SpotIds::program] != SpotProgram::pota)
        return false;

    // Any dialog already open is closed first, so only one is shown at a time.
    close();
    dialog = std::make_unique<RespotDialog> (
        RespotRequest::fromSpot (record->spot, settings[SettingsIds::userCallsign].toString(),
                                 operatorReport (contacts.getReportSent (callsign), history.messagesFrom (callsign))));
    dialog->onSpot = [this] (const RespotRequest& request) { post (request); };
    dialog->onCancel = [this] { close(); };
    window.addAndMakeVisible (*dialog);
    layOut();
    return true;
}

void RespotDialogHost::close()
{
    if (dialog == nullptr)
        return;

    // The dialog may be closing from inside one of its own callbacks: it goes with the next message.
    dialog->setVisible (false);
    // Moving it here replaces, and so destroys at once, any earlier dialog still waiting for its
    // deferred delete.
    closedDialog = std::move (dialog);

    juce::MessageManager::callAsync ([safeThis = juce::WeakReference<RespotDialogHost> (this)]
    {
        // If the host is gone by then, its own destruction has already deleted the dialog with
        // closedDialog.
        if (safeThis != nullptr)
            safeThis->closedDialog.reset();
    });
}

bool RespotDialogHost::keyPressed (const juce::KeyPress& key)
{
    return dialog != nullptr && dialog->keyPressed (key);
}

void RespotDialogHost::layOut()
{
    if (dialog == nullptr)
        return;

    dialog->setBounds (window.getLocalBounds());
    dialog->toFront (true);
}

//==============================================================================
void RespotDialogHost::post (const RespotRequest& request)
{
    // The answer goes to the dialog that asked, if it is still open; otherwise to the radio field.
    juce::WeakReference<RespotDialogHost> safeThis (this);
    // The SafePointer goes null if this dialog is deleted before the answer comes.
    juce::Component::SafePointer<RespotDialog> asking (dialog.get());

    const auto refusal = respotter.post (request, clock(), [safeThis, asking] (const PotaRespotter::Outcome& outcome)
    {
        if (safeThis == nullptr)
            return;

        // Only the dialog that asked gets the answer, and only while it is still the current one.
        // After a close, or after a new dialog has been opened, the answer goes to showAnswer.
        const auto dialogOpen = asking != nullptr && asking == safeThis->dialog.get();

        if (dialogOpen && ! outcome.accepted)
        {
            asking->showOutcome (outcome.text);
            return;
        }

        if (dialogOpen)
            safeThis->close();

        if (safeThis->showAnswer)
            safeThis->showAnswer (outcome.text);
    });

    // An empty refusal means the post went out, and its answer comes through the callback.
    if (refusal.isEmpty())
        return;

    juce::Logger::writeToLog ("POTA re-spot of " + request.activator + " not posted: " + refusal);

    // Here the open dialog is the one whose onSpot called post.
    if (dialog != nullptr)
        dialog->showOutcome (refusal);
}
