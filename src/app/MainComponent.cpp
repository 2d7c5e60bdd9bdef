/*
 * Builds every subsystem in member order, wires them together with hooks and lambdas, then
 * connects the WSJT-X link and starts a one-second tick. Events from the receive thread and the
 * fetch threads arrive through the hooks made here and reach the message thread either as
 * coalesced calls or as posts guarded by a SafePointer. Settings changes fan out, property by
 * property, to the parts they affect, and key presses go first to an open re-spot dialog, then to
 * the key table. The destructor undoes the setup, stopping the receive thread before any listener
 * is removed.
 */
#include "app/MainComponent.h"

#include "app/StatusTexts.h"
#include "logs/SystemReport.h"
#include "radio/Bands.h"
#include "activators/WebLinks.h"
#include "settings/SettingsIds.h"
#include "settings/SettingsWindow.h"
#include "ui/GuiClass.h"
#include "wsjtx/DecodedTextParser.h"

namespace
{
    // Interval of timerCallback(), which runs the day check, the roster purge, the instance expiry
    // and the status strip's tick.
    constexpr int tickIntervalMs = 1000;
    // Started from the constructor, so the settings window opens from a timer callback and not
    // while this component is still being built.
    constexpr int openSettingsDelayMs = 100;

    // Painted behind everything and also used as the settings button's colour, so the button
    // blends into the background.
    const juce::Colour backgroundColour { 0xff303030 };
}
//==============================================================================
MainComponent::MainComponent() : MainComponent (Options {}) {}

// Members are built in declaration order, not in this list's order: link comes before follower and
// spotSources, and traffic comes after the coalesced calls its hooks trigger. Empty clock,
// openLink, openFile and copyToClipboard options are replaced by the system versions.
MainComponent::MainComponent (const Options& options)
    : settingsKeeper (SettingsIds::SKARVEL_SETTINGS, options.settingsFile),
      clock (options.clock ? options.clock : systemClock()),
      link (options.udpRetryIntervalMs),
      spotSources (settingsKeeper.tree, *roster, options.sotaServiceUrl, options.potaServiceUrl, clock, makeSpotHooks()),
      statusStrip (*radioStatus, *lookAndFeel),
      cards (settingsKeeper.tree, *roster, *hunterLog, *radioStatus, spotSources, clock),
      details (*this, settingsKeeper.tree, ActivatorDetail::Model { *roster, *history, *radioStatus, *hunterLog, clock }),
      contacts (settingsKeeper.tree, spotSources, *hunterLog, clock, options.logSaveChooser, options.logSaveFolder),
      respots (*this, settingsKeeper.tree, *roster, *history, contacts, clock, options.potaServiceUrl),
      logger ("Skarvel", options.logFolder),
      alertPlayer (settingsKeeper.tree, *roster, *hunterLog, *radioStatus, clock),
      highlights (*highlighter, follower, *radioStatus, spotSources, *hunterLog, settingsKeeper.tree, clock),
      traffic (*history, *roster, follower, spotSources.getSpotted(), alertPlayer, *radioStatus, clock, makeTrafficHooks()),
      openLink (options.openLink ? options.openLink : [] (const juce::String& url) { openWebLink (url); }),
      openFile (options.openFile ? options.openFile : [] (const juce::File& file) { file.startAsProcess(); }),
      copyToClipboard (options.copyToClipboard ? options.copyToClipboard
                                               : [] (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); })
{
    // From here on every log line of the program goes to the log file.
    juce::Logger::setCurrentLogger (&logger);

    // The session starts now: only what WSJT-X decodes from here on counts as this session's.
    history->markCleared (clock());

    // A load error is only logged: the program goes on with whatever the keeper holds, and the
    // defaults below fill in what is missing.
    if (settingsKeeper.getLoadError().isNotEmpty())
        juce::Logger::writeToLog (settingsKeeper.getLoadError());

    auto& settings = settingsKeeper.tree;
    // The defaults go in before anything below reads the tree, such as the callsign check and the
    // UDP address and port.
    applySettingsDefaults (settings);
    setLookAndFeel (&*lookAndFeel);

    if (settings[SettingsIds::userCallsign].toString().isEmpty())
        openSettingsLater.start (openSettingsDelayMs, [this] { openSettingsWindow(); });

    // The highlighter sends its colours through this link; the destructor sets it back to nullptr.
    highlighter->setInterface (&link);
    setSize (710, 750);

    // The strip pulls decode counts from traffic when it asks, and counting starts only once its
    // graph is ready.
    statusStrip.takeDecodes = [this] { return traffic.takeDecodesToCount(); };
    statusStrip.onGraphReady = [this] { traffic.startCountingDecodes(); };
    statusStrip.onBandSummaryDue = [this] { updateBandSummary(); };
    // Picking an instance pins it in the follower, and the follower's result goes to
    // traffic.followChanged(), as the tick does with the result of expire().
    statusStrip.onInstancePicked = [this] (const juce::String& id) { traffic.followChanged (follower.pin (id), false); };
    // A change of the online value reaches valueChanged(), which tells traffic when the radio went
    // offline.
    radioStatus->online.addListener (this);
    addAndMakeVisible (statusStrip);
    addAndMakeVisible (statusStrip.getBandSummary());
    updateBandSummary();

    cards.onFilterToggled = [this] { requestHighlights (true); };
    cards.getStack().onSelect = [this] (const juce::String& dxCall, const juce::String& dxGrid) { link.sendConfigure (dxCall, dxGrid); };
    cards.addTo (*this);

    // A reply from the detail panel goes to WSJT-X as a reply to that CQ decode; the link and
    // clipboard functions are set here, before any show() copies them.
    details.onReply = [this] (const WSJTXDecode& cq) { link.sendReply (cq); };
    details.openLink = openLink;
    details.copyToClipboard = copyToClipboard;
    details.onRespot = [this] { openRespotDialog(); };

    setGuiClass (settingsButton, "settingsButton");
    settingsButton.setColour (juce::TextButton::buttonColourId, backgroundColour);
    settingsButton.onClick = [this] { openSettingsWindow(); };
    addAndMakeVisible (settingsButton);

    setGuiClass (versionButton, "noButton");
    versionButton.setButtonText (juce::String ("v") + SKARVEL_APPLICATION_VERSION + " de Skarvel");
    versionButton.onClick = [this] { openLink (utcClockPage); };
    addAndMakeVisible (versionButton);

    soundDevice.open (options.openAudioDevice);
    fillKeyTable();

    contacts.onWorkedChanged = [this] { showHunterLogChange(); };
    respots.showAnswer = [this] (const juce::String& text) { statusStrip.getRadioField().setText (text, false); };

    // The listeners and the link start only after every callback above is set, so the first
    // settings change or datagram finds everything wired.
    settings.addListener (this);
    // The operator's logs are read from the myLogs setting now, and again whenever that property
    // changes.
    myLogs.setFiles (HunterLogFiles::pathsFromSetting (settings[SettingsIds::myLogs].toString()));
    spotSources.listenToSourcesInUse();
    link.addListener (this);
    // A failed listen shows at once through showListenProblem() and is retried by the link at its
    // interval.
    link.connect ((int) settings[SettingsIds::udpPort], settings[SettingsIds::udpAddress].toString());
    showListenProblem();
    startTimer (tickIntervalMs);
    prepareDecodedTextParser();
}

MainComponent::~MainComponent()
{
    // Every colour goes from every window while the socket is still open: stopping the link shuts it.
    highlighter->clearEverywhere();

    // The receive thread calls into this object: it stops before anything here goes away, and only
    // then is this listener taken off the link (taking it off waits for a call in progress).
    link.stop();
    link.removeListener (this);
    setLookAndFeel (nullptr);

    // A settings window still open is closed here, before the tree and the alert player it was
    // given go away.
    closeSettingsWindow (settingsWindow);

    // The logger is a member, so it stops being the current logger before it is destroyed.
    juce::Logger::setCurrentLogger (nullptr);

    // The tick and the settings and online listeners stop, so none of their callbacks reaches
    // members being destroyed.
    stopTimer();
    settingsKeeper.tree.removeListener (this);
    radioStatus->online.removeListener (this);
    highlighter->setInterface (nullptr);
}

WsjtxTraffic::Hooks MainComponent::makeTrafficHooks()
{
    // Called on the receive thread: each only triggers a coalesced call or posts work.
    WsjtxTraffic::Hooks hooks;
    hooks.radioFieldChanged = [this] { statusStrip.radioChanged(); };
    hooks.cardsChanged = [this] { applyCardFilter(); };
    hooks.decodesToCount = [this] { statusStrip.decodesCounted(); };
    hooks.transmittingChanged = [this] { post ([] (MainComponent& mc) { mc.statusStrip.transmittingChanged(); }); };
    // The previous frequency and the follow flag are captured by value, because the post runs
    // later on the message thread.
    hooks.dialFrequencyChanged = [this] (juce::int64 previous, bool followsAnother)
    {
        post ([previous, followsAnother] (MainComponent& mc) { mc.handleFrequencyChange (previous, followsAnother); });
    };
    // The new call is not passed on: handleDxCallChange() reads it from the radio status when the
    // post runs.
    hooks.dxCallChanged = [this] (const juce::String&) { post ([] (MainComponent& mc) { mc.handleDxCallChange(); }); };
    hooks.instanceCameBack = [this] (const juce::String& id)
    {
        // Whatever its window still shows of ours is taken away before it is coloured again.
        post ([id] (MainComponent& mc)
        {
            mc.highlighter->clear (id);
            mc.requestHighlights (false);
        });
    };
    hooks.highlightsToRedo = [this] { post ([] (MainComponent& mc) { mc.requestHighlights (true); }); };
    // Changes to the instance list fold into one showInstances() per burst.
    hooks.instancesChanged = [this] { instanceSelectorUpdate.trigger(); };
    // The spot stores and the contacts list belong to the message thread.
    hooks.qsoLogged = [this] (const WSJTXQSOLogged& qso) { post ([qso] (MainComponent& mc) { mc.contacts.contactLogged (qso); }); };
    hooks.adifLogged = [this] (const juce::String& text) { post ([text] (MainComponent& mc) { mc.contacts.adifLogged (text); }); };
    return hooks;
}

SpotSources::Hooks MainComponent::makeSpotHooks()
{
    SpotSources::Hooks hooks;

    // The alerts compare with what the roster held before this spot.
    hooks.spotArriving = [this] (const juce::ValueTree& spot) { alertPlayer.alertForSpot (spot); };

    // On a fetch thread when spots are pruned: each only triggers a coalesced call.
    hooks.changed = [this] (SpotSources::Change change)
    {
        // A new spot on the dial is coloured, a QRT spot or one elsewhere takes its activator's colour away.
        highlightUpdate.trigger();
        spottedUpdate.trigger();

        if (change != SpotSources::Change::replaced)
            updateBandSummary();

        if (change == SpotSources::Change::added)
            applyCardFilter();
    };
    return hooks;
}

void MainComponent::fillKeyTable()
{
    // Each action returns true so the key stops here; the comma operator runs the call, then
    // yields true.
    keys.addKey (juce::KeyPress::backspaceKey, [this] { return link.sendClear(), true; });
    keys.addKey (juce::KeyPress::deleteKey,    [this] { return link.sendClear(), true; });
    keys.addKey (juce::KeyPress::spaceKey, [this] { return cards.toggleFilter(), true; });
    keys.addKey (juce::KeyPress::upKey,    [this] { return cards.getStack().selectAdjacent (0), true; });
    keys.addKey (juce::KeyPress::downKey,  [this] { return cards.getStack().selectAdjacent (1), true; });

    keys.addCharacter (',', [this] { return openSettingsWindow(), true; });
    keys.addCharacter ('S', [this] { return alertPlayer.playBuiltInSound (AlertType::txWatchdog), true; });
    keys.addCharacter ('U', [this] { return openFile (settingsKeeper.getFile()), true; });
    keys.addCharacter ('L', [this] { return openFile (logger.getLogFile()), true; });
    keys.addCharacter ('R', [this] { return spotSources.refresh(), true; });
    // P passes on openRespotDialog()'s result, so with no panel, or no park spot, the key goes on
    // to the parent.
    keys.addCharacter ('P', [this] { return openRespotDialog(); });
    keys.addCharacter ('I', [this] { return copyToClipboard (systemReportClipboardText (buildSystemReport())), true; });

    // Shift+M shows the operator's own call on PSK Reporter and declines without a callsign,
    // letting the key reach the parent.
    keys.addCharacter ('M', [this]
    {
        const auto myCall = settingsKeeper.tree[SettingsIds::userCallsign].toString();

        if (myCall.isEmpty())
            return false;

        openLink (makePskReporterUrl (myCall, settingsKeeper.tree, 30, true));
        return true;
    }, KeyCommands::Shift::required);

    // The two M rows split on Shift, so each press matches one of them; plain M takes the key even
    // with no panel shown.
    keys.addCharacter ('M', [this]
    {
        if (auto* panel = details.getPanel())
            openLink (makePskReporterUrl (panel->getCallsign(), settingsKeeper.tree, 15, false));

        return true;
    }, KeyCommands::Shift::refused);
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void MainComponent::resized()
{
    // With the default 710 px width, inner is 690 px wide, so the detail panel gets 690 - 256 - 10
    // = 424 px.
    auto inner = getLocalBounds().reduced (10);
    statusStrip.setBounds (inner.removeFromTop (90));
    inner.removeFromTop (10);

    auto bottom = inner.removeFromBottom (30);
    settingsButton.setBounds (bottom.removeFromRight (75).withTrimmedTop (5).withTrimmedBottom (5));
    versionButton.setBounds (bottom.removeFromRight (100));
    statusStrip.getBandSummary().setBounds (bottom);

    cards.setBounds (inner.removeFromLeft (256));
    inner.removeFromLeft (10);
    // DetailPanelHost returns at once while no panel is shown, and adds a new panel to this
    // component the first time it is laid out.
    details.setBounds (inner);
    respots.layOut();
}

bool MainComponent::keyPressed (const juce::KeyPress& key)
{
    // Return and Escape answer an open re-spot dialog, wherever the focus is.
    return respots.keyPressed (key) || keys.perform (key);
}

//==============================================================================
void MainComponent::timerCallback()
{
    // One clock reading serves the whole tick, so the day check, purge, expiry and strip all agree
    // on the time.
    const auto now = clock();
    contacts.checkDay (now);

    // Idle activators leave the roster every 15 minutes of the program's clock.
    roster->purgeWhenDue (now);

    // A program silent for 16 s drops out; spots age past the maximum without any event.
    traffic.followChanged (follower.expire (now), false);
    // Rechecked every tick, since the link retries a failed listen on its own.
    showListenProblem();
    highlightUpdate.trigger();

    statusStrip.tick (now);
}

void MainComponent::post (std::function<void (MainComponent&)> work)
{
    // Work posted before destruction becomes a no-op if it runs after this component is gone.
    juce::Component::SafePointer<MainComponent> safeThis (this);

    juce::MessageManager::callAsync ([safeThis, work = std::move (work)]
    {
        if (safeThis != nullptr)
            work (*safeThis);
    });
}

//==============================================================================
void MainComponent::showHunterLogChange()
{
    applyCardFilter();
    highlightUpdate.trigger();   // worked today: no longer coloured
    // The detail panel shows worked status again from the changed log.
    details.refresh();
}

void MainComponent::requestHighlights (bool clearFirst)
{
    // clearFirst is only a flag for the next highlights.update(); both paths go through the
    // coalesced call, so a burst of requests ends in one update.
    if (clearFirst)
        highlights.clearFirstNextTime();

    highlightUpdate.trigger();
}

void MainComponent::showListenProblem()
{
    const auto& settings = settingsKeeper.tree;

    // When the strip's showListenProblem() returns true, traffic is told the radio went offline,
    // as when the online value turns false.
    if (statusStrip.showListenProblem (link.getListenProblem(), settings[SettingsIds::udpAddress].toString(),
                                       (int) settings[SettingsIds::udpPort], link.getRetryIntervalMs()))
        traffic.radioWentOffline();
}

void MainComponent::showInstances()
{
    statusStrip.showInstances (follower.getFollowedId());

    // The history lines and the detail panel name the instance only while there is more than one.
    details.refreshWithHistory();
}

void MainComponent::handleFrequencyChange (juce::int64 previousDialFrequency, bool followsAnother)
{
    const auto dial = (juce::int64) radioStatus->getLastStatus().dialFrequency;
    // The cards learn the new dial first; a previous frequency of 0 never clears WSJT-X's windows
    // below.
    cards.radioTuned (dial);

    // Following another program is no change of frequency in any window.
    if (previousDialFrequency != 0 && ! followsAnother && (bool) settingsKeeper.tree[SettingsIds::clearWindowsOnFreqChange])
        link.sendClear();

    statusStrip.dialFrequencyChanged (previousDialFrequency, followsAnother);
    // For the highlights, going from 14074000 Hz to 7074000 Hz changes the band name, so every
    // colour is cleared first; going from 14074000 to 14080000 stays on one band and only updates.
    applyCardFilter();

    // Another band, or another program's window: every colour goes, then the new ones come.
    requestHighlights (followsAnother
                        || bandNameForFrequency (previousDialFrequency, false) != bandNameForFrequency (dial, false));
}

void MainComponent::handleDxCallChange()
{
    // The highlight book knows what to take away.
    requestHighlights (false);

    const auto dx = radioStatus->getDxCall();
    details.show (dx);

    // With no DX call the panel is already gone, and the cards and layout stay as they are.
    if (dx.isEmpty())
        return;

    applyCardFilter();
    // resized() gives the new panel its area, and it joins the window on that first setBounds().
    resized();
}

//==============================================================================
void MainComponent::valueChanged (juce::Value& value)
{
    // Only a change to false counts; coming back online needs nothing here.
    if (value.refersToSameSourceAs (radioStatus->online) && ! (bool) value.getValue())
        traffic.radioWentOffline();
}

void MainComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Only properties of the settings tree itself are handled; changes in its child trees are
    // ignored.
    if (tree != settingsKeeper.tree)
        return;

    if (property == SettingsIds::includePotaSpots)
    {
        // Including or leaving out POTA changes the services listened to, the cards, the band
        // summary and every colour, which is cleared first.
        spotSources.listenToSourcesInUse();
        applyCardFilter();
        updateBandSummary();
        requestHighlights (true);
    }
    else if (property == SettingsIds::highlightSpots)
    {
        highlights.update();
    }
    else if (property == SettingsIds::maxSpotAge || property == SettingsIds::hideQRT)
    {
        spottedUpdate.trigger();
        // Besides redoing the spotted list, cards, summary and colours, this calls
        // spotSources.refresh(), as the R key does.
        spotSources.refresh();
        applyCardFilter();
        updateBandSummary();
        highlightUpdate.trigger();
    }
    else if (property == SettingsIds::neededFirst || property == SettingsIds::onlyNeededSpots)
    {
        applyCardFilter();
    }
    else if (property == SettingsIds::myLogs)
    {
        myLogs.setFiles (HunterLogFiles::pathsFromSetting (settingsKeeper.tree[SettingsIds::myLogs].toString()));
    }
    else if (property == SettingsIds::udpAddress || property == SettingsIds::udpPort)
    {
        // A new address or port reconnects the link at once, and the strip shows whether listening
        // there failed.
        link.connect ((int) settingsKeeper.tree[SettingsIds::udpPort],
                      settingsKeeper.tree[SettingsIds::udpAddress].toString());
        showListenProblem();
    }
}

//==============================================================================
bool MainComponent::openRespotDialog()
{
    // With no panel shown nothing opens; otherwise respots.open() decides from the panel's
    // callsign.
    return details.getPanel() != nullptr && respots.open (details.getPanel()->getCallsign());
}

void MainComponent::openSettingsWindow()
{
    ::openSettingsWindow (*this, settingsWindow, settingsKeeper.tree, SoundPreview::through (alertPlayer));

    // Tooltips are hooked up only when a settings window exists after the call.
    if (settingsWindow != nullptr)
        tooltips.watch (*settingsWindow);
}
