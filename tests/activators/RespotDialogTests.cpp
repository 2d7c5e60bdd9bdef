/*
 * Tests RespotDialog on its own: the fields it fills from a RespotRequest, how a Return key or a
 * direct spot() hands on the trimmed comment only once while a post is pending, how showOutcome
 * turns Spot back on only when a spotter callsign exists, how Escape and other keys are handled,
 * and rendered snapshots. ShownDialog places the dialog over a 710 by 750 look-and-feel parent and
 * records every onSpot and onCancel call so the tests can count them.
 */
#include "support/Snapshot.h"
#include "support/GuiTestHelpers.h"
#include "ui/SkarvelLAFTop.h"

#include "activators/RespotDialog.h"

// The re-spot dialog alone: what it shows, what a press hands on, and how it looks.

namespace
{
    // The spotter defaults to a callsign; an empty one gives the dialog with Spot switched off.
    RespotRequest k1abc (const juce::String& spotter = "Q9OP")
    {
        RespotRequest request;
        request.activator = "K1ABC";
        request.spotter = spotter;
        request.reference = "US-1234";
        // Shown as "7074.5 kHz": the hertz value divided by 1000.
        request.frequencyHz = 7'074'500;
        request.mode = "FT8";
        request.comments = "tnx -12";
        return request;
    }

    /** The dialog over a window-sized look-and-feel parent, its presses recorded. */
    struct ShownDialog
    {
        explicit ShownDialog (const RespotRequest& request) : dialog (request)
        {
            top.setSize (710, 750);
            top.addAndMakeVisible (dialog);
            dialog.setBounds (top.getLocalBounds());
            // The lambdas capture this, so the recorded presses land in this object, which each
            // test keeps in place for the dialog's whole life.
            dialog.onSpot = [this] (const RespotRequest& r) { spotted.push_back (r); };
            dialog.onCancel = [this] { ++cancelled; };
        }

        SkarvelLAFTop top;
        RespotDialog dialog;
        std::vector<RespotRequest> spotted;
        int cancelled = 0;
    };
}

TEST (RespotDialog, showsTheSpotAndHandsOnTheEditedCommentOncePerPress)
{
    ShownDialog shown (k1abc());
    auto& d = shown.dialog;

    EXPECT_EQ (d.getFieldText ("Activator"), "K1ABC");
    EXPECT_EQ (d.getFieldText ("Park"), "US-1234");
    EXPECT_EQ (d.getFieldText ("Frequency"), "7074.5 kHz");
    EXPECT_EQ (d.getFieldText ("Mode"), "FT8");
    EXPECT_EQ (d.getCommentEditor().getText(), "tnx -12");
    // The panel is centred in the parent: (710 − 420) / 2 = 145 and (750 − 330) / 2 = 210.
    EXPECT_EQ (d.getPanelBounds(), juce::Rectangle<int> (145, 210, 420, 330));

    d.getCommentEditor().setText ("  tnx -12, 73  ");
    EXPECT_TRUE (d.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // The second Return is still consumed (true) but adds no request while the first post is
    // pending.
    EXPECT_TRUE (d.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));   // held down: still one
    // A direct call to spot() is refused in the same way, so one request is recorded in all.
    d.spot();
    ASSERT_EQ (shown.spotted.size(), 1u);
    EXPECT_EQ (shown.spotted[0].comments, "tnx -12, 73");
    EXPECT_EQ (shown.spotted[0].activator, "K1ABC");
    // While the post is pending, Spot stays off and the message line says so.
    EXPECT_FALSE (d.getSpotButton().isEnabled());
    EXPECT_EQ (d.getMessageLabel().getText(), "Posting the spot...");

    // A refusal lets the operator try again; Escape cancels.
    d.showOutcome ("POTA refused the spot: Spotter callsign not valid for this park, please check the callsign "
                   "in your settings and the park reference before you spot again");
    // After a refusal Spot is on again, so the operator can retry with the same dialog.
    EXPECT_TRUE (d.getSpotButton().isEnabled());
    snapshot::save (snapshot::render (shown.top), "respot-dialog-refused");

    EXPECT_TRUE (d.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (shown.cancelled, 1);
    // A key the dialog does not handle returns false, so it can pass to the parent.
    EXPECT_FALSE (d.keyPressed (juce::KeyPress ('x')));
}

TEST (RespotDialog, withoutTheOperatorsCallsignSpotIsOffAndSaysWhy)
{
    auto request = k1abc ("");
    // A zero frequency and an empty mode are both shown as "unknown".
    request.frequencyHz = 0;
    request.mode = "";
    ShownDialog shown (request);
    auto& d = shown.dialog;

    EXPECT_FALSE (d.getSpotButton().isEnabled());
    EXPECT_EQ (d.getMessageLabel().getText(), "Set your callsign in the settings to spot");
    EXPECT_EQ (d.getFieldText ("Frequency"), "unknown");
    EXPECT_EQ (d.getFieldText ("Mode"), "unknown");

    d.spot();
    // Return is consumed even though, with Spot off, nothing is handed on.
    EXPECT_TRUE (d.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (shown.spotted.empty());

    // A message for the operator never turns Spot on without a callsign.
    d.showOutcome ("anything");
    EXPECT_FALSE (d.getSpotButton().isEnabled());
    // Renders the dialog itself rather than the parent, unlike the refused snapshot.
    snapshot::save (snapshot::render (d), "respot-dialog-no-callsign");
}
