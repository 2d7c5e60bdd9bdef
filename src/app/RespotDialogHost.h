#pragma once

#include "activators/RespotDialog.h"
#include "radio/Clock.h"
#include "spots/PotaRespotter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ActivatorRoster;
class ContactRecorder;
class DataMessageHistory;

//==============================================================================
/** Opens the re-spot dialog over the main window for an activator spotted in a park, posts what the
    operator confirms and shows the answer: a refusal in the dialog, anything else in place of the radio
    field's text once the dialog has closed. Return and Escape reach the open dialog wherever the focus is.

    Owned by the main component, whose window the dialog covers. Message thread only; the post's answer
    arrives there too.
*/
class RespotDialogHost final
{
public:
    RespotDialogHost (juce::Component& window, juce::ValueTree settings, ActivatorRoster& roster,
                      DataMessageHistory& history, const ContactRecorder& contacts, Clock clock,
                      const juce::String& potaServiceUrl);
    ~RespotDialogHost();

    /** Shows the answer of a post once no dialog waits for it (the radio field). */
    std::function<void (const juce::String& text)> showAnswer;

    /** Opens the dialog for this callsign when its latest spot is in a park; false (and nothing opens) otherwise. */
    bool open (const juce::String& callsign);

    /** Closes the open dialog, if any. */
    void close();

    /** Lets the open dialog answer Return and Escape; false when there is none or the key is not its. */
    bool keyPressed (const juce::KeyPress& key);

    /** Lays the open dialog over the whole window, in front. */
    void layOut();

    /** The open dialog, or nullptr. */
    RespotDialog* getDialog() const noexcept      { return dialog.get(); }

private:
    void post (const RespotRequest& request);

    juce::Component& window;
    juce::ValueTree settings;
    ActivatorRoster& roster;
    DataMessageHistory& history;
    const ContactRecorder& contacts;
    const Clock clock;
    PotaRespotter respotter;
    std::unique_ptr<RespotDialog> dialog, closedDialog;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RespotDialogHost)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RespotDialogHost)
};
