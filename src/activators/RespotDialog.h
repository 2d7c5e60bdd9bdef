#pragma once

#include "spots/PotaRespotter.h"
#include "ui/SkarvelLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** The small dialog that confirms a re-spot on POTA: the activator, park, frequency in kHz and mode to
    post, an editable comment, and "Spot" / "Cancel" (Return posts, Escape cancels). It posts nothing
    itself: a press hands the request, with the comment as edited, to onSpot, once; the owner then
    reports back with showPosting() and showOutcome().

    Laid over the whole main window by RespotDialogHost, which owns it; the panel sits in the middle
    and the window around it is dimmed. Message thread only.
*/
class RespotDialog final : public juce::Component
{
public:
    explicit RespotDialog (const RespotRequest& request);
    ~RespotDialog() override;

    /** The operator confirmed: the request with the comment as edited. Called once per press; a press
        while a post is running, or without the operator's callsign, calls nothing. */
    std::function<void (const RespotRequest&)> onSpot;

    /** The operator cancelled (the Cancel button or Escape). */
    std::function<void()> onCancel;

    /** Presses "Spot", as Return does. */
    void spot();

    /** Presses "Cancel", as Escape does. */
    void cancel();

    /** The post is on its way: both stay disabled until showOutcome(). */
    void showPosting();

    /** Shows a message under the comment (the service's refusal, or a rule that kept the spot back) and
        lets the operator try again. */
    void showOutcome (const juce::String& text);

    //==============================================================================
    const RespotRequest& getRequest() const noexcept   { return request; }
    juce::TextEditor& getCommentEditor() noexcept       { return commentEditor; }
    juce::Label& getMessageLabel() noexcept             { return messageLabel; }
    /** The text shown for one field: "Activator", "Park", "Frequency" or "Mode". */
    juce::String getFieldText (const juce::String& name) const;
    juce::TextButton& getSpotButton() noexcept          { return spotButton; }
    juce::TextButton& getCancelButton() noexcept        { return cancelButton; }

    /** The size of the dialog's panel, centred in its bounds (the rest of which it dims). */
    static constexpr int preferredWidth = 420, preferredHeight = 330;

    /** Where the panel lies: centred, at most the preferred size. */
    juce::Rectangle<int> getPanelBounds() const;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void visibilityChanged() override;

private:
    RespotRequest request;
    bool posting = false;

    juce::SharedResourcePointer<SkarvelLAF> laf;
    juce::Label titleLabel, commentLabel, messageLabel;
    juce::OwnedArray<juce::Label> fieldNames, fieldValues;
    juce::TextEditor commentEditor;
    juce::TextButton spotButton { "Spot" }, cancelButton { "Cancel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RespotDialog)
};
