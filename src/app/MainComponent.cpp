#include "app/MainComponent.h"

#include "app/StatusTexts.h"
#include "logs/AdifDocument.h"
#include "logs/AdifExport.h"
#include "logs/RunningLogbook.h"
#include "logs/SystemReport.h"
#include "radio/Bands.h"
#include "activators/WebLinks.h"
#include "settings/SettingsDefaults.h"
#include "settings/SettingsIds.h"
#include "settings/SettingsWindow.h"
#include "ui/GuiClass.h"
#include "wsjtx/DecodedTextParser.h"

namespace
{
    constexpr juce::int64 msPerDay = 86400000;
    constexpr int tickIntervalMs = 1000;
    constexpr int openSettingsDelayMs = 100;

    const juce::Colour backgroundColour { 0xff303030 };

    juce::int64 utcDayNumber (juce::int64 nowMs)
    {
        return nowMs / msPerDay;
    }

    /** The operator's report of an activator's signal: the one sent in the latest contact logged with it
        today, else the SNR of its latest decoded line ("-12", "+05"); empty when neither is known. */
    juce::String operatorReport (const std::map<juce::String, juce::String>& reportsSent,
                                 const std::vector<DecodedMessage>& messages, const juce::String& callsign)
    {
        if (const auto sent = reportsSent.find (callsign); sent != reportsSent.end() && sent->second.isNotEmpty())
            return sent->second;

        if (messages.empty() || messages.back().snr <= -999)
            return {};

        const auto snr = messages.back().snr;
        return (snr < 0 ? "-" : "+") + juce::String (std::abs (snr)).paddedLeft ('0', 2);
    }

}

//==============================================================================
MainComponent::MainComponent() : MainComponent (Options {}) {}

MainComponent::MainComponent (const Options& options)
    : settingsKeeper (SettingsIds::SKARVEL_SETTINGS, options.settingsFile),
      clock (options.clock ? options.clock : systemClock()),
      currentDay (utcDayNumber (clock())),
      lastRosterPurge (clock()),
      link (options.udpRetryIntervalMs),
      sotaSpots (settingsKeeper.tree, options.sotaServiceUrl, clock),
      potaSpots (settingsKeeper.tree, options.potaServiceUrl, clock),
      statusStrip (*radioStatus, *lookAndFeel),
      cardStack (settingsKeeper.tree, *roster, *hunterLog, clock),
      logSaveLocation (options.logSaveChooser, options.logSaveFolder),
      contactFileFolder (options.logSaveFolder),
      respotter (options.potaServiceUrl),
      logger ("Skarvel", options.logFolder),
      alertPlayer (settingsKeeper.tree, *roster, *hunterLog, *radioStatus, clock),
      traffic (*history, *roster, follower, spottedActivators, alertPlayer, *radioStatus, clock, makeTrafficHooks()),
      openLink (options.openLink ? options.openLink : [] (const juce::String& url) { openWebLink (url); }),
      openFile (options.openFile ? options.openFile : [] (const juce::File& file) { file.startAsProcess(); }),
      copyToClipboard (options.copyToClipboard ? options.copyToClipboard
                                               : [] (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); })
{
    // From here on every log line of the program goes to the log file.
    juce::Logger::setCurrentLogger (&logger);

    // The session starts now: only what WSJT-X decodes from here on counts as this session's.
    history->markCleared (clock());

    if (settingsKeeper.getLoadError().isNotEmpty())
        juce::Logger::writeToLog (settingsKeeper.getLoadError());

    auto& settings = settingsKeeper.tree;
    applySettingsDefaults (settings);
    setLookAndFeel (&*lookAndFeel);

    if (settings[SettingsIds::userCallsign].toString().isEmpty())
        openSettingsLater.start (openSettingsDelayMs, [this] { openSettingsWindow(); });

    highlighter->setInterface (&link);
    setSize (710, 750);

    statusStrip.takeDecodes = [this] { return traffic.takeDecodesToCount(); };
    statusStrip.onGraphReady = [this] { traffic.startCountingDecodes(); };
    statusStrip.onBandSummaryDue = [this] { updateBandSummary(); };
    statusStrip.getInstanceSelector().onChange = [this] { pinSelectedInstance(); };
    radioStatus->online.addListener (this);
    addAndMakeVisible (statusStrip);
    addAndMakeVisible (statusStrip.getBandSummary());
    updateBandSummary();

    setGuiClass (filterToggle, "controls");
    filterToggle.setEnabled (false);
    filterToggle.onClick = [this] { applyCardFilter(); requestHighlights (true); };
    addAndMakeVisible (filterToggle);

    cardStack.onSelect = [this] (const juce::String& dxCall, const juce::String& dxGrid) { link.sendConfigure (dxCall, dxGrid); };
    cardViewport.setViewedComponent (&cardStack, false);
    cardViewport.setScrollBarsShown (false, false, true, false);
    addAndMakeVisible (cardViewport);

    setGuiClass (settingsButton, "settingsButton");
    settingsButton.setColour (juce::TextButton::buttonColourId, backgroundColour);
    settingsButton.onClick = [this] { openSettingsWindow(); };
    addAndMakeVisible (settingsButton);

    setGuiClass (versionButton, "noButton");
    versionButton.setButtonText (juce::String ("v") + SKARVEL_APPLICATION_VERSION + " de Skarvel");
    versionButton.onClick = [this] { openLink (utcClockPage); };
    addAndMakeVisible (versionButton);

    if (options.openAudioDevice)
    {
        const auto error = audioDeviceManager.initialiseWithDefaultDevices (0, 2);

        if (error.isNotEmpty())
            juce::Logger::writeToLog ("AudioDeviceManager initialization error: " + error);
    }

    audioDeviceManager.addAudioCallback (&*soundOutput);
    fillKeyTable();

    settings.addListener (this);
    myLogs.setFiles (HunterLogFiles::pathsFromSetting (settings[SettingsIds::myLogs].toString()));
    registerSpotSources();
    link.addListener (this);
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

    closeSettingsWindow (settingsWindow);

    audioDeviceManager.removeAudioCallback (&*soundOutput);
    juce::Logger::setCurrentLogger (nullptr);

    stopTimer();
    settingsKeeper.tree.removeListener (this);
    radioStatus->online.removeListener (this);

    for (auto* source : listenedSources)
        source->getSpots().removeListener (this);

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
    hooks.dialFrequencyChanged = [this] (juce::int64 previous, bool followsAnother)
    {
        post ([previous, followsAnother] (MainComponent& mc) { mc.handleFrequencyChange (previous, followsAnother); });
    };
    hooks.dxCallChanged = [this] (const juce::String& previous) { post ([previous] (MainComponent& mc) { mc.handleDxCallChange (previous); }); };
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
    hooks.instancesChanged = [this] { instanceSelectorUpdate.trigger(); };
    // The spot stores and the contacts list belong to the message thread.
    hooks.qsoLogged = [this] (const WSJTXQSOLogged& qso) { post ([qso] (MainComponent& mc) { mc.recordLoggedContact (qso); }); };
    hooks.adifLogged = [this] (const juce::String& text) { post ([text] (MainComponent& mc) { mc.exportAdif (text); }); };
    return hooks;
}

void MainComponent::fillKeyTable()
{
    keys.addKey (juce::KeyPress::backspaceKey, [this] { return link.sendClear(), true; });
    keys.addKey (juce::KeyPress::deleteKey,    [this] { return link.sendClear(), true; });
    keys.addKey (juce::KeyPress::spaceKey, [this]
    {
        filterToggle.setToggleState (! filterToggle.getToggleState(), juce::dontSendNotification);
        applyCardFilter();
        requestHighlights (true);
        return true;
    });
    keys.addKey (juce::KeyPress::upKey,   [this] { return cardStack.selectAdjacent (0), true; });
    keys.addKey (juce::KeyPress::downKey, [this] { return cardStack.selectAdjacent (1), true; });

    keys.addCharacter (',', [this] { return openSettingsWindow(), true; });
    keys.addCharacter ('S', [this] { return alertPlayer.playBuiltInSound (AlertType::txWatchdog), true; });
    keys.addCharacter ('U', [this] { return openFile (settingsKeeper.getFile()), true; });
    keys.addCharacter ('L', [this] { return openFile (logger.getLogFile()), true; });
    keys.addCharacter ('R', [this] { return refreshSpotSources(), true; });
    keys.addCharacter ('P', [this] { return openRespotDialog(); });
    keys.addCharacter ('I', [this] { return copyToClipboard (systemReportClipboardText (buildSystemReport())), true; });

    keys.addCharacter ('M', [this]
    {
        const auto myCall = settingsKeeper.tree[SettingsIds::userCallsign].toString();

        if (myCall.isEmpty())
            return false;

        openLink (makePskReporterUrl (myCall, settingsKeeper.tree, 30, true));
        return true;
    }, KeyCommands::Shift::required);

    keys.addCharacter ('M', [this]
    {
        if (detailPanel != nullptr)
            openLink (makePskReporterUrl (detailPanel->getCallsign(), settingsKeeper.tree, 15, false));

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
    auto inner = getLocalBounds().reduced (10);
    statusStrip.setBounds (inner.removeFromTop (90));
    inner.removeFromTop (10);

    auto bottom = inner.removeFromBottom (30);
    settingsButton.setBounds (bottom.removeFromRight (75).withTrimmedTop (5).withTrimmedBottom (5));
    versionButton.setBounds (bottom.removeFromRight (100));
    statusStrip.getBandSummary().setBounds (bottom);

    auto left = inner.removeFromLeft (256);
    inner.removeFromLeft (10);

    filterToggle.setBounds (left.removeFromTop (30));
    cardViewport.setBounds (left.withTrimmedTop (5).withTrimmedBottom (5));
    // Any change of bounds makes the stack lay itself out and set its own height from its cards.
    cardStack.setBounds (cardStack.getX(), cardStack.getY(), 256, 0);

    if (detailPanel != nullptr)
    {
        if (detailPanel->getParentComponent() != this)
            addAndMakeVisible (*detailPanel);

        detailPanel->setVisible (true);
        detailPanel->setBounds (inner);
    }

    if (respotDialog != nullptr)
    {
        respotDialog->setBounds (getLocalBounds());
        respotDialog->toFront (true);
    }
}

bool MainComponent::keyPressed (const juce::KeyPress& key)
{
    // Return and Escape answer an open re-spot dialog, wherever the focus is.
    if (respotDialog != nullptr && respotDialog->keyPressed (key))
        return true;

    return keys.perform (key);
}

//==============================================================================
void MainComponent::timerCallback()
{
    const auto now = clock();

    if (const auto day = utcDayNumber (now); day != currentDay)
    {
        // Worked marks belong to the UTC day.
        currentDay = day;
        exportedReferences.clear();
        reportsSent.clear();
        showHunterLogChange();
    }

    // Idle activators leave the roster every 15 minutes of the program's clock (at once when it was set back).
    if (now < lastRosterPurge || now - lastRosterPurge >= ActivatorRoster::purgeIntervalMs)
    {
        lastRosterPurge = now;
        roster->purge (now);
    }

    // A program silent for 16 s drops out; spots age past the maximum without any event.
    traffic.followChanged (follower.expire (now), false);
    showListenProblem();
    highlightUpdate.trigger();

    statusStrip.tick (now);
}

void MainComponent::post (std::function<void (MainComponent&)> work)
{
    juce::Component::SafePointer<MainComponent> safeThis (this);

    juce::MessageManager::callAsync ([safeThis, work = std::move (work)]
    {
        if (safeThis != nullptr)
            work (*safeThis);
    });
}

//==============================================================================
void MainComponent::recordLoggedContact (const WSJTXQSOLogged& qso)
{
    reportsSent[qso.dxCall] = qso.reportSent.trim();

    auto spot = sotaSpots.getLatestSpot (qso.dxCall);

    if (! spot.isValid())
        spot = potaSpots.getLatestSpot (qso.dxCall);

    if (! spot.isValid())
        return;

    hunterLog->addContact (qso.dxCall, qso.dateTimeOff, (juce::int64) qso.txFrequency, qso.mode,
                           (int) spot[SpotIds::program], spot[SpotIds::locationCode].toString());
    showHunterLogChange();
}

void MainComponent::showHunterLogChange()
{
    applyCardFilter();
    highlightUpdate.trigger();   // worked today: no longer coloured

    if (detailPanel != nullptr)
        detailPanel->refresh();
}

void MainComponent::refreshSpottedActivators()
{
    spottedActivators.update (getActiveSpotSources(),
                              (int) settingsKeeper.tree.getProperty (SettingsIds::maxSpotAge, SettingsDefaults::maxSpotAge));
}

//==============================================================================
void MainComponent::rebuildCards()
{
    const auto status = radioStatus->getLastStatus();

    CardFilter filter;

    if (filterToggle.getToggleState())
    {
        filter.band = bandNameForFrequency ((juce::int64) status.dialFrequency, false);
        filter.mode = status.mode;
    }

    for (auto* source : getActiveSpotSources())
        filter.programs.add (source->getProgram());

    filter.onlyNeeded = (bool) settingsKeeper.tree[SettingsIds::onlyNeededSpots];

    cardStack.rebuild (roster->copyRecords(), filter, status);
    ++numCardRebuilds;

    // Keep the selected card in view; without one the view stays where the operator left it (the
    // viewport keeps it within the stack's new height).
    const auto selected = cardStack.getSelectedIndex();

    if (selected < 0)
        return;

    const auto slot = cardStack.cardHeight;
    const auto top = selected * slot;
    const auto viewY = cardViewport.getViewPositionY();

    if (top < viewY)
        cardViewport.setViewPosition (0, top);
    else if (top > viewY + cardViewport.getHeight() - slot)
        cardViewport.setViewPosition (0, top + slot - cardViewport.getHeight());
}

void MainComponent::showBandSummary()
{
    const auto hideQRT = (bool) settingsKeeper.tree[SettingsIds::hideQRT];
    std::map<juce::String, int> counts;

    for (auto* source : getActiveSpotSources())
        for (const auto& [band, count] : source->countSpotsByBand (hideQRT))
            counts[band] += count;

    statusStrip.showBandSummary (counts, getActiveProgramNames());
}

juce::Array<SpotterBase*> MainComponent::getActiveSpotSources()
{
    juce::Array<SpotterBase*> sources { &sotaSpots };

    if ((bool) settingsKeeper.tree[SettingsIds::includePotaSpots])
        sources.add (&potaSpots);

    return sources;
}

juce::StringArray MainComponent::getActiveProgramNames()
{
    juce::StringArray names;

    for (auto* source : getActiveSpotSources())
        names.add (programName (source->getProgram()));

    return names;
}

void MainComponent::registerSpotSources()
{
    for (auto* source : listenedSources)
        source->getSpots().removeListener (this);

    listenedSources = getActiveSpotSources();

    for (auto* source : listenedSources)
    {
        source->getSpots().addListener (this);

        for (const auto& spot : source->getSpots())
            roster->updateFromSpot (spot);

        source->refresh();
    }

    refreshSpottedActivators();
}

void MainComponent::refreshSpotSources()
{
    for (auto* source : getActiveSpotSources())
        source->refresh();
}

//==============================================================================
void MainComponent::requestHighlights (bool clearFirst)
{
    clearHighlightsFirst = clearHighlightsFirst || clearFirst;
    highlightUpdate.trigger();
}

void MainComponent::highlightSpottedActivators()
{
    const auto followed = follower.getFollowedId();
    const auto online = radioStatus->instances.getOnline();
    const auto clearFirst = std::exchange (clearHighlightsFirst, false);

    // Colours stay only in the window of the program followed; one that went quiet keeps its book
    // until it is heard again.
    for (const auto& instance : online)
        if (instance.id != followed)
            highlighter->clear (instance.id);

    if (followed.isEmpty())
        return;

    HighlightBook::Styles wanted;

    if ((bool) settingsKeeper.tree[SettingsIds::highlightSpots])
    {
        const auto status = radioStatus->getLastStatus();
        juce::StringArray spotted, worked;

        for (auto* source : getActiveSpotSources())
        {
            for (const auto& spot : source->getSpotsOn ((juce::int64) status.dialFrequency, status.mode, clock()))
            {
                const auto activator = spot[SpotIds::activator].toString();
                spotted.addIfNotAlreadyThere (activator);

                if (hunterLog->needFor (spot, clock()) == Need::workedToday)
                    worked.addIfNotAlreadyThere (activator);
            }
        }

        wanted = HighlightBook::wanted (spotted, status.dxCall, worked);
    }

    highlighter->apply (followed, wanted, clearFirst);
}

//==============================================================================
void MainComponent::showListenProblem()
{
    const auto problem = link.getListenProblem();

    if (problem == shownListenProblem)
        return;

    shownListenProblem = problem;
    statusStrip.showListenProblem (problem.isNotEmpty() ? listenProblemField() : juce::String(),
                                   problem.isNotEmpty() ? "Cannot listen for WSJT-X: " + problem + "; trying again every "
                                                            + juce::String (juce::jmax (1, link.getRetryIntervalMs() / 1000)) + " s"
                                                        : juce::String());
    traffic.radioWentOffline();
}

juce::String MainComponent::listenProblemField() const
{
    const auto& settings = settingsKeeper.tree;
    return listenProblemText (settings[SettingsIds::udpAddress].toString(), (int) settings[SettingsIds::udpPort]);
}

void MainComponent::showInstanceSelector()
{
    const auto online = radioStatus->instances.getOnline();
    const auto pinned = radioStatus->instances.getPinnedId();
    auto& selector = statusStrip.getInstanceSelector();

    selector.clear (juce::dontSendNotification);
    selector.addItem ("Auto: " + follower.getFollowedId(), 1);

    for (size_t i = 0; i < online.size(); ++i)
    {
        selector.addItem (online[i].id, (int) i + 2);

        if (online[i].id == pinned)
            selector.setSelectedId ((int) i + 2, juce::dontSendNotification);
    }

    if (selector.getSelectedId() == 0)
        selector.setSelectedId (1, juce::dontSendNotification);

    const auto show = online.size() > 1;

    if (show != selector.isVisible())
    {
        selector.setVisible (show);
        statusStrip.resized();
    }

    // The history lines and the detail panel name the instance only while there is more than one.
    if (detailPanel != nullptr)
    {
        detailPanel->refresh();
        detailPanel->updateMessageHistoryDisplay();
    }
}

void MainComponent::pinSelectedInstance()
{
    auto& selector = statusStrip.getInstanceSelector();
    const auto id = selector.getSelectedId();
    const auto pinned = id > 1 ? selector.getItemText (selector.indexOfItemId (id)) : juce::String();

    traffic.followChanged (follower.pin (pinned), false);
    juce::Logger::writeToLog (pinned.isEmpty() ? juce::String ("Following the most recently active WSJT-X instance")
                                               : "Following the WSJT-X instance \"" + pinned + "\"");
}

void MainComponent::handleFrequencyChange (juce::int64 previousDialFrequency, bool followsAnother)
{
    const auto dial = (juce::int64) radioStatus->getLastStatus().dialFrequency;

    if (dial > 0)
        filterToggle.setEnabled (true);

    // Following another program is no change of frequency in any window.
    if (previousDialFrequency != 0 && ! followsAnother && (bool) settingsKeeper.tree[SettingsIds::clearWindowsOnFreqChange])
        link.sendClear();

    statusStrip.dialFrequencyChanged (previousDialFrequency, followsAnother);
    applyCardFilter();

    // Another band, or another program's window: every colour goes, then the new ones come.
    requestHighlights (followsAnother
                        || bandNameForFrequency (previousDialFrequency, false) != bandNameForFrequency (dial, false));
}

void MainComponent::handleDxCallChange (const juce::String& previousDxCall)
{
    juce::ignoreUnused (previousDxCall);   // the highlight book knows what to take away
    requestHighlights (false);

    const auto dx = radioStatus->getDxCall();

    if (dx.isEmpty())
    {
        detailPanel.reset();
        return;
    }

    if (roster->lookUp (dx).has_value())
    {
        detailPanel = std::make_unique<ActivatorDetail> (dx, settingsKeeper.tree,
                                                         ActivatorDetail::Model { *roster, *history, *radioStatus, *hunterLog, clock });
        detailPanel->onReply = [this] (const WSJTXDecode& cq) { link.sendReply (cq); };
        detailPanel->openLink = openLink;
        detailPanel->copyToClipboard = copyToClipboard;
        detailPanel->onRespot = [this] { openRespotDialog(); };
    }
    else
    {
        detailPanel.reset();
    }

    applyCardFilter();
    resized();
}

//==============================================================================
void MainComponent::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (radioStatus->online) && ! (bool) value.getValue())
        traffic.radioWentOffline();
}

void MainComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == settingsKeeper.tree)
    {
        settingChanged (property);
    }
    else if (tree.hasType (SpotIds::spot))
    {
        roster->updateFromSpot (tree);
        spottedUpdate.trigger();
        highlightUpdate.trigger();
    }
}

void MainComponent::settingChanged (const juce::Identifier& property)
{
    if (property == SettingsIds::includePotaSpots)
    {
        registerSpotSources();
        applyCardFilter();
        updateBandSummary();
        requestHighlights (true);
    }
    else if (property == SettingsIds::highlightSpots)
    {
        highlightSpottedActivators();
    }
    else if (property == SettingsIds::maxSpotAge || property == SettingsIds::hideQRT)
    {
        spottedUpdate.trigger();
        refreshSpotSources();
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
        link.connect ((int) settingsKeeper.tree[SettingsIds::udpPort],
                      settingsKeeper.tree[SettingsIds::udpAddress].toString());
        showListenProblem();
    }
}

void MainComponent::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    if (parent.hasType (SpotIds::spots) && child.hasType (SpotIds::spot))
        spotAdded (child);
}

void MainComponent::spotAdded (const juce::ValueTree& spot)
{
    // The alerts compare with what the roster held before this spot.
    alertPlayer.alertForSpot (spot);

    // A new spot on the dial is coloured, a QRT spot or one elsewhere takes its activator's colour away.
    highlightUpdate.trigger();

    roster->updateFromSpot (spot);
    spottedUpdate.trigger();
    updateBandSummary();
    applyCardFilter();
}

void MainComponent::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    // Pruning runs on a fetch thread that holds the message-manager lock: only ask for updates here.
    if (parent.hasType (SpotIds::spots))
    {
        spottedUpdate.trigger();
        updateBandSummary();
        highlightUpdate.trigger();
    }
}

//==============================================================================
void MainComponent::exportAdif (const juce::String& adifText)
{
    const auto addToHunterLog = [this] (const juce::String& written)
    {
        hunterLog->addAdif (written);
        showHunterLogChange();
    };

    auto forwarded = false;
    const auto failure = exportLoggedAdif (adifText, sotaSpots, potaSpots, logSaveLocation, exportedReferences,
                                           clock(), addToHunterLog, [this, &forwarded] (const juce::ValueTree& document)
                                           {
                                               appendToRunningLog (document);
                                               forwardContact (writeAdif (document));
                                               forwarded = true;
                                           });

    // A contact with a station nobody spotted has no reference to add: say so, since no file follows.
    if (failure == juce::String (noSpotForCallsignText))
        juce::Logger::writeToLog (noSpotForCallsignText);

    // The operator's logger hears only from us: it gets every contact, with a reference where there is one.
    if (! forwarded)
        forwardContact (adifText);
}

juce::File MainComponent::getRunningLogFile() const
{
    const auto path = settingsKeeper.tree[SettingsIds::runningLogFile].toString().trim();
    return contactFileFolder.getChildFile (path.isNotEmpty() ? path : juce::String (runningLogbookFileName));
}

void MainComponent::appendToRunningLog (const juce::ValueTree& document)
{
    if ((bool) settingsKeeper.tree[SettingsIds::runningLogEnabled])
        appendToRunningLogbook (getRunningLogFile(), document, clock());
}

void MainComponent::forwardContact (const juce::String& adifText)
{
    const auto& settings = settingsKeeper.tree;

    if ((bool) settings[SettingsIds::forwardContacts])
        contactForwarder.send (settings[SettingsIds::forwardAddress].toString(), (int) settings[SettingsIds::forwardPort],
                               settings[SettingsIds::forwardId].toString(), adifText);
}

//==============================================================================
bool MainComponent::openRespotDialog()
{
    if (detailPanel == nullptr)
        return false;

    const auto callsign = detailPanel->getCallsign();
    const auto record = roster->lookUp (callsign);

    if (! record.has_value() || ! record->spot.isValid() || (int) record->spot[SpotIds::program] != SpotProgram::pota)
        return false;

    closeRespotDialog();
    respotDialog = std::make_unique<RespotDialog> (
        RespotRequest::fromSpot (record->spot, settingsKeeper.tree[SettingsIds::userCallsign].toString(),
                                 operatorReport (reportsSent, history->messagesFrom (callsign), callsign)));
    respotDialog->onSpot = [this] (const RespotRequest& request) { postRespot (request); };
    respotDialog->onCancel = [this] { closeRespotDialog(); };
    addAndMakeVisible (*respotDialog);
    resized();
    return true;
}

void MainComponent::postRespot (const RespotRequest& request)
{
    // The answer goes to the dialog that asked, if it is still open; otherwise to the radio field.
    juce::Component::SafePointer<MainComponent> safeThis (this);
    juce::Component::SafePointer<RespotDialog> dialog (respotDialog.get());

    const auto refusal = respotter.post (request, clock(), [safeThis, dialog] (const PotaRespotter::Outcome& outcome)
    {
        if (safeThis == nullptr)
            return;

        const auto dialogOpen = dialog != nullptr && dialog == safeThis->respotDialog.get();

        if (dialogOpen && ! outcome.accepted)
        {
            dialog->showOutcome (outcome.text);
            return;
        }

        if (dialogOpen)
            safeThis->closeRespotDialog();

        safeThis->statusStrip.getRadioField().setText (outcome.text, false);
    });

    if (refusal.isEmpty())
        return;

    juce::Logger::writeToLog ("POTA re-spot of " + request.activator + " not posted: " + refusal);

    if (respotDialog != nullptr)
        respotDialog->showOutcome (refusal);
}

void MainComponent::closeRespotDialog()
{
    if (respotDialog == nullptr)
        return;

    // The dialog may be closing from inside one of its own callbacks: it goes with the next message.
    respotDialog->setVisible (false);
    closedRespotDialog = std::move (respotDialog);
    post ([] (MainComponent& mc) { mc.closedRespotDialog.reset(); });
}

void MainComponent::openSettingsWindow()
{
    ::openSettingsWindow (*this, settingsWindow, settingsKeeper.tree, SoundPreview::through (alertPlayer));

    if (settingsWindow != nullptr)
        tooltips.watch (*settingsWindow);
}
