#pragma once

#include "radio/Clock.h"

#include "activators/ActivatorRoster.h"
#include "activators/WebLinks.h"
#include "logs/HunterLog.h"
#include "ui/LabelWithButtons.h"
#include "ui/SkarvelLAF.h"
#include "wsjtx/DataMessageHistory.h"
#include "wsjtx/RadioStatus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

//==============================================================================
/** Everything known about the activator selected in WSJT-X: callsign with copy, QRZ and map buttons,
    reference and summit or park name, distance and direction, why the hunter needs the spot (or that
    it was worked today), last spot and comment, last heard and its transmit period, the "RE-SPOT" button
    of an activator spotted in a park, last CQ with the "REPLY CQ" button, and the messages it sent.

    Created by DetailPanelHost for WSJT-X's DX call and replaced when that call changes. Message
    thread only (it is made, used and destroyed there, so it takes no lock of the message manager).
    It reads the roster, the history and the radio status it is given; its actions go out through
    onReply, copyToClipboard and openLink. It keeps itself current every 30 s and, gathered into one update a moment later, on
    roster changes of its callsign, on new decoded messages and on changes of the operator's position
    or units. Records are read as copies and the history through its own locked accessors; components
    are changed only afterwards, with no lock of the model held.
*/
class ActivatorDetail final : public juce::Component,
                              private juce::MultiTimer,
                              private juce::ChangeListener,
                              private juce::ActionListener,
                              private juce::ValueTree::Listener
{
public:
    /** What the panel reads: the shared stores and the program's clock (ms since 1970 UTC). */
    struct Model
    {
        ActivatorRoster& roster;
        DataMessageHistory& history;
        const RadioStatus& radioStatus;
        const HunterLog& hunterLog;
        Clock clock;
    };

    /** A panel for callsign; settings is the program's settings tree (shared, read at each use). */
    ActivatorDetail (const juce::String& callsign, const juce::ValueTree& settings, const Model& model);
    ~ActivatorDetail() override;

    //==============================================================================
    /** Recomputes every row except the message history and lays the panel out again. Nothing changes
        when the roster has no record of the callsign. */
    void refresh();

    /** Rewrites the message history: the activator's messages, oldest first, under band and mode
        headings; lines addressed to the operator in orange. */
    void updateMessageHistoryDisplay();

    const juce::String& getCallsign() const noexcept   { return callsign; }

    //==============================================================================
    /** Puts a text on the clipboard: the system clipboard unless replaced (tests catch it here). */
    std::function<void (const juce::String&)> copyToClipboard = [] (const juce::String& text)
    {
        juce::SystemClipboard::copyTextToClipboard (text);
    };

    /** Opens a web page: openWebLink (the system's browser, https only) unless replaced. */
    std::function<void (const juce::String&)> openLink = [] (const juce::String& url) { openWebLink (url); };

    /** Where the "REPLY CQ" button sends the activator's last CQ (WSJT-X answers it in the program that decoded it). */
    std::function<void (const WSJTXDecode& cq)> onReply;

    /** The reply action of the "REPLY CQ" button: hands the stored CQ to onReply. */
    void replyToLastCQ();

    /** The action of the "RE-SPOT" button, shown for an activator spotted in a park: the owner opens the
        re-spot dialog for this panel's activator. */
    std::function<void()> onRespot;

    //==============================================================================
    /** The rows, for the main component's tests and this panel's own. */
    LabelWithButtons& getHeader() noexcept              { return header; }
    LabelWithButtons& getReferenceRow() noexcept        { return referenceRow; }
    LabelWithButtons& getLocationNameRow() noexcept     { return locationNameRow; }
    juce::Label& getPositionLabel() noexcept            { return positionLabel; }
    juce::Label& getNeedLabel() noexcept                { return needLabel; }
    juce::Label& getLastSpottedLabel() noexcept         { return lastSpottedLabel; }
    juce::Label& getCommentLabel() noexcept             { return commentLabel; }
    juce::Label& getLastHeardLabel() noexcept           { return lastHeardLabel; }
    juce::Label& getLastCQLabel() noexcept              { return lastCQLabel; }
    juce::TextButton& getReplyButton() noexcept         { return replyButton; }
    juce::TextButton& getRespotButton() noexcept        { return respotButton; }
    juce::TextEditor& getMessageHistory() noexcept      { return messageHistory; }

    /** True when the component is one of the panel's rows right now. */
    bool isShown (const juce::Component& row) const     { return row.getParentComponent() == this; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int refreshIntervalMs = 30000;
    /** Changes that come in a burst within this time make one update. */
    static constexpr int gatherMs = 100;

    static constexpr juce::uint32 historyTextColour = 0xff90ee90;
    static constexpr juce::uint32 highlightColour = 0xffffa500;
    /** The colour of the row saying why a needed spot is needed. */
    static constexpr juce::uint32 neededColour = 0xff32cd32;

private:
    //==============================================================================
    struct Texts;

    std::optional<Texts> computeTexts (const std::vector<DecodedMessage>& messages) const;
    void apply (const Texts&);
    void refreshFrom (const std::vector<DecodedMessage>& messages);
    void showMessages (const std::vector<DecodedMessage>& messages);
    void showRow (juce::Component& row, bool shouldShow);
    void scheduleUpdate (bool messagesToo);

    void timerCallback (int timerId) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void actionListenerCallback (const juce::String& message) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    enum TimerIds { refreshTimer, gatherTimer };

    //==============================================================================
    const juce::String callsign;
    juce::ValueTree settings;

    juce::SharedResourcePointer<SkarvelLAF> laf;
    ActivatorRoster& roster;
    DataMessageHistory& history;
    const RadioStatus& radioStatus;
    const HunterLog& hunterLog;
    Clock clock;

    LabelWithButtons header { {}, {} }, referenceRow { {}, {} }, locationNameRow { {}, {} };
    juce::Label positionLabel, needLabel, lastSpottedLabel, commentLabel, lastHeardLabel, lastCQLabel;
    juce::TextButton replyButton, respotButton;
    juce::TextEditor messageHistory;

    /** What the history editor shows: how many messages and the newest one's time and text. */
    struct ShownMessages
    {
        size_t count = 0;
        juce::int64 newestReceived = -1;
        juce::String newestText;

        bool operator== (const ShownMessages& other) const
        {
            return count == other.count && newestReceived == other.newestReceived && newestText == other.newestText;
        }
    };

    ShownMessages shownMessages;

    /** What a row's buttons copy and open, and the link's tooltip: kept to tell when they must change. */
    struct RowButtons
    {
        juce::String copyText, url, linkTooltip;

        bool operator== (const RowButtons& other) const
        {
            return copyText == other.copyText && url == other.url && linkTooltip == other.linkTooltip;
        }
    };

    std::optional<RowButtons> referenceButtons, locationNameButtons;
    bool messagesPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivatorDetail)
};
