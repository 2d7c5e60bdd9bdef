/*
 * Builds the re-spot confirmation panel from one request: fixed name/value label rows, a comment
 * editor, a message line and two buttons. Return, Escape and the buttons all funnel into spot()
 * and cancel(). spot() refuses while a post runs or without a spotter, switches to the posting
 * state, then hands a copy of the request to onSpot; showOutcome() undoes that state. Layout and
 * painting both work from getPanelBounds(), the centred panel.
 */
#include "activators/RespotDialog.h"

namespace
{
    // Panel layout sizes, in pixels.
    constexpr int margin = 16;
    constexpr int rowHeight = 30;
    constexpr int nameWidth = 130;
    constexpr int buttonWidth = 110;

    const juce::Colour panelColour     { 0xff555555 };
    const juce::Colour highlightColour { 0xffffa500 };
    const juce::Colour dimTextColour   { 0xffc8c8c8 };
    const juce::Colour messageColour   { 0xffffd27f };
    const juce::String noCallsignText  { "Set your callsign in the settings to spot" };
}

//==============================================================================
RespotDialog::RespotDialog (const RespotRequest& requestToShow)
    : request (requestToShow)
{
    setWantsKeyboardFocus (true);

    titleLabel.setText ("RE-SPOT ON POTA", juce::dontSendNotification);
    titleLabel.setFont (laf->displayFont.withHeight (30.0f));
    titleLabel.setColour (juce::Label::textColourId, highlightColour);
    addAndMakeVisible (titleLabel);

    // Frequency shows in kHz only when positive; a zero frequency, like an empty mode, shows
    // "unknown".
    const std::pair<const char*, juce::String> fields[] = {
        { "Activator", request.activator },
        { "Park",      request.reference },
        { "Frequency", request.frequencyHz > 0 ? frequencyKhzText (request.frequencyHz) + " kHz" : juce::String ("unknown") },
        { "Mode",      request.mode.isNotEmpty() ? request.mode : juce::String ("unknown") },
    };

    for (const auto& [name, value] : fields)
    {
        // Names and values are parallel arrays, so index i of one matches index i of the other;
        // getFieldText relies on that pairing.
        auto* nameLabel = fieldNames.add (new juce::Label (name, name));
        nameLabel->setFont (laf->displayFont.withHeight (20.0f));
        nameLabel->setColour (juce::Label::textColourId, dimTextColour);
        addAndMakeVisible (nameLabel);

        auto* valueLabel = fieldValues.add (new juce::Label (name, value));
        valueLabel->setFont (laf->displayFont.withHeight (24.0f));
        valueLabel->setColour (juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible (valueLabel);
    }

    commentLabel.setText ("Comment", juce::dontSendNotification);
    commentLabel.setFont (laf->displayFont.withHeight (20.0f));
    commentLabel.setColour (juce::Label::textColourId, dimTextColour);
    addAndMakeVisible (commentLabel);

    // The font first: it applies to text inserted after it.
    commentEditor.setFont (laf->messageFont.withHeight (20.0f));
    commentEditor.setText (request.comments, false);
    // The comment is capped at 100 characters of typed input.
    commentEditor.setInputRestrictions (100);
    commentEditor.setSelectAllWhenFocused (false);
    // Return and Escape in the editor reach the same spot() and cancel() as keyPressed and the
    // buttons.
    commentEditor.onReturnKey = [this] { spot(); };
    commentEditor.onEscapeKey = [this] { cancel(); };
    addAndMakeVisible (commentEditor);

    messageLabel.setFont (laf->displayFont.withHeight (18.0f));
    messageLabel.setColour (juce::Label::textColourId, messageColour);
    messageLabel.setJustificationType (juce::Justification::topLeft);
    messageLabel.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (messageLabel);

    spotButton.setColour (juce::TextButton::buttonColourId, highlightColour);
    spotButton.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    spotButton.onClick = [this] { spot(); };
    addAndMakeVisible (spotButton);

    cancelButton.onClick = [this] { cancel(); };
    addAndMakeVisible (cancelButton);

    // Without the operator's callsign there is no spotter to name: nothing can be posted.
    if (request.spotter.isEmpty())
    {
        spotButton.setEnabled (false);
        messageLabel.setText (noCallsignText, juce::dontSendNotification);
    }

    // Setting the size lays out the children through resized().
    setSize (preferredWidth, preferredHeight);
}

RespotDialog::~RespotDialog() = default;

juce::String RespotDialog::getFieldText (const juce::String& name) const
{
    // A linear match on the name label's text; an unknown name returns an empty string.
    for (int i = 0; i < fieldNames.size(); ++i)
        if (fieldNames[i]->getText() == name)
            return fieldValues[i]->getText();

    return {};
}

//==============================================================================
void RespotDialog::spot()
{
    // Every path in lands here (Return, the button, callers), so this one check stops a post while
    // posting or without a spotter.
    if (posting || request.spotter.isEmpty())
        return;

    auto edited = request;
    // Trimmed, so "  great signal " posts as "great signal"; the stored request keeps its original
    // comment.
    edited.comments = commentEditor.getText().trim();

    // Disabled before the owner hears of it, so a second press (or a Return held down) posts nothing.
    showPosting();

    if (onSpot != nullptr)
        onSpot (edited);
}

void RespotDialog::cancel()
{
    // With no handler, cancelling does nothing.
    if (onCancel != nullptr)
        onCancel();
}

void RespotDialog::showPosting()
{
    posting = true;
    spotButton.setEnabled (false);
    commentEditor.setReadOnly (true);
    messageLabel.setText ("Posting the spot...", juce::dontSendNotification);
}

void RespotDialog::showOutcome (const juce::String& text)
{
    posting = false;
    // Spot comes back only with an operator callsign, matching the constructor's rule.
    spotButton.setEnabled (request.spotter.isNotEmpty());
    commentEditor.setReadOnly (false);
    messageLabel.setText (text, juce::dontSendNotification);
}

//==============================================================================
bool RespotDialog::keyPressed (const juce::KeyPress& key)
{
    // Catches keys when the dialog itself, not the editor, has focus.
    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        spot();
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }

    return false;
}

void RespotDialog::visibilityChanged()
{
    // Focus goes to the comment each time the dialog appears.
    if (isShowing())
        commentEditor.grabKeyboardFocus();
}

juce::Rectangle<int> RespotDialog::getPanelBounds() const
{
    // Shrinks to fit: a 300 x 800 dialog gets a 300 x 330 panel centred vertically.
    return getLocalBounds().withSizeKeepingCentre (juce::jmin (getWidth(), preferredWidth),
                                                   juce::jmin (getHeight(), preferredHeight));
}

void RespotDialog::paint (juce::Graphics& g)
{
    // The window behind is dimmed: the dialog takes every click until it is answered.
    g.fillAll (juce::Colours::black.withAlpha (0.55f));

    const auto bounds = getPanelBounds().toFloat();
    g.setColour (panelColour);
    g.fillRoundedRectangle (bounds, 10.0f);
    g.setColour (highlightColour);
    // Reduced by 1 so the 2-pixel outline sits inside the filled panel.
    g.drawRoundedRectangle (bounds.reduced (1.0f), 10.0f, 2.0f);
}

void RespotDialog::resized()
{
    // Rows are cut from the top, the buttons from the bottom, and the message takes what remains:
    // at full size, 330 less 32 of margin leaves 298; the title and rows take 200, the buttons 34
    // and the gap 4, giving the message 60.
    auto area = getPanelBounds().reduced (margin);

    titleLabel.setBounds (area.removeFromTop (40));
    area.removeFromTop (4);

    for (int i = 0; i < fieldNames.size(); ++i)
    {
        auto row = area.removeFromTop (rowHeight);
        fieldNames[i]->setBounds (row.removeFromLeft (nameWidth));
        fieldValues[i]->setBounds (row);
    }

    area.removeFromTop (6);
    auto commentRow = area.removeFromTop (rowHeight);
    commentLabel.setBounds (commentRow.removeFromLeft (nameWidth));
    commentEditor.setBounds (commentRow);

    auto buttons = area.removeFromBottom (34);
    cancelButton.setBounds (buttons.removeFromRight (buttonWidth));
    buttons.removeFromRight (10);
    spotButton.setBounds (buttons.removeFromRight (buttonWidth));

    area.removeFromTop (4);
    messageLabel.setBounds (area);
}
