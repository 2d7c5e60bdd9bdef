#include "app/MainComponent.h"

#include "app/StatusTexts.h"
#include "logs/AdifDocument.h"
#include "logs/AdifExport.h"
#include "logs/RunningLogbook.h"
#include "logs/SystemReport.h"
#include "radio/Bands.h"
#include "radio/Modes.h"
#include "radio/TimeFunctions.h"
#include "radio/WebLinks.h"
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

    const juce::Colour backgroundColour      { 0xff303030 };
    const juce::Colour statusTextColour      { 0xff90ee90 };
    const juce::Colour linkOnColour          { 0xff32cd32 };
    const juce::Colour linkTransmittingColour { 0xffff0000 };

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

    /** A key's letter or punctuation as the key table compares it: codes 33 to 175 in upper case. */
    juce::juce_wchar keyCharacter (const juce::KeyPress& key)
    {
        const auto code = key.getKeyCode();

        if (code < 33 || code > 175)
            return 0;

        return juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code);
    }
}

//==============================================================================
MainComponent::MainComponent() : MainComponent (Options {}) {}

MainComponent::MainComponent (const Options& options)
    : settingsKeeper (SettingsIds::SKARVEL_SETTINGS, options.settingsFile),
      currentDay (utcDayNumber (options.clock ? options.clock() : juce::Time::currentTimeMillis())),
      link (options.udpRetryIntervalMs),
      sotaSpots (settingsKeeper.tree, options.sotaServiceUrl),
      potaSpots (settingsKeeper.tree, options.potaServiceUrl),
      cardStack (settingsKeeper.tree),
      logSaveLocation (options.logSaveChooser, options.logSaveFolder),
      contactFileFolder (options.logSaveFolder),
      respotter (options.potaServiceUrl),
      logger ("Skarvel", options.logFolder),
      alertPlayer (settingsKeeper.tree, *roster, *hunterLog, *radioStatus, options.clock),
      clock (options.clock ? options.clock : [] { return juce::Time::currentTimeMillis(); }),
      openLink (options.openLink ? options.openLink : [] (const juce::String& url) { openWebLink (url); }),
      openFile (options.openFile ? options.openFile : [] (const juce::File& file) { file.startAsProcess(); }),
      copyToClipboard (options.copyToClipboard ? options.copyToClipboard
                                               : [] (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); })
{
    // From here on every log line of the program goes to the log file.
    juce::Logger::setCurrentLogger (&logger);

    if (settingsKeeper.getLoadError().isNotEmpty())
        juce::Logger::writeToLog (settingsKeeper.getLoadError());

    auto& settings = settingsKeeper.tree;
    applySettingsDefaults (settings);
    setLookAndFeel (&*lookAndFeel);

    if (settings[SettingsIds::userCallsign].toString().isEmpty())
        openSettingsLater.start (openSettingsDelayMs, [this] { openSettingsWindow(); });

    linkSlot->set (&link);
    highlighter->setInterface (&link);
    setSize (710, 750);

    // The link lamp is lit while WSJT-X is heard from.
    linkIndicator.offColour = juce::Colour (0xff555555);
    linkIndicator.onColour = linkOnColour;
    linkIndicator.value = false;
    linkIndicator.value.referTo (radioStatus->online);
    radioStatus->online.addListener (this);
    addAndMakeVisible (linkIndicator);

    for (auto* field : { &clockField, &radioField, &countdownField })
    {
        field->setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
        field->setColour (juce::TextEditor::textColourId, statusTextColour);
        field->setFont (lookAndFeel->displayFont);
        field->applyFontToAllText (lookAndFeel->displayFont);
        field->setIndents (4, 0);
        addAndMakeVisible (*field);
    }

    clockField.setJustification (juce::Justification::centredTop);
    radioField.setJustification (juce::Justification::topLeft);
    countdownField.setJustification (juce::Justification::topRight);
    radioField.setText (offlineText, false);

    // Shown only while more than one program speaks on the link: which one the program follows.
    instanceSelector.setTooltip ("The program Skarvel follows: the one most recently tuned, or the one chosen here");
    instanceSelector.onChange = [this] { pinSelectedInstance(); };
    addChildComponent (instanceSelector);

    addAndMakeVisible (graph);

    setGuiClass (bandSummary, "bandActivitySummary");
    addAndMakeVisible (bandSummary);
    updateBandSummary();

    setGuiClass (filterToggle, "controls");
    filterToggle.setEnabled (false);
    filterToggle.onClick = [this] { applyCardFilter(); requestHighlights (true); };
    addAndMakeVisible (filterToggle);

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
    linkSlot->set (nullptr);
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void MainComponent::resized()
{
    auto inner = getLocalBounds().reduced (10);

    auto row1 = inner.removeFromTop (45);
    clockField.setBounds (row1.withTrimmedTop (5).withTrimmedBottom (5));

    auto row2 = inner.removeFromTop (45).withTrimmedTop (5).withTrimmedBottom (5);
    linkIndicator.setBounds (row2.removeFromLeft (21));
    row2.removeFromLeft (10);
    radioField.setBounds (row2.removeFromLeft (225));
    countdownField.setBounds (row2.removeFromRight (55));

    if (instanceSelector.isVisible())
        instanceSelector.setBounds (row2.removeFromLeft (190).withTrimmedLeft (10));

    graph.setBounds (row2.reduced (10, 0));

    inner.removeFromTop (10);

    auto bottom = inner.removeFromBottom (30);
    settingsButton.setBounds (bottom.removeFromRight (75).withTrimmedTop (5).withTrimmedBottom (5));
    versionButton.setBounds (bottom.removeFromRight (100));
    bandSummary.setBounds (bottom);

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

//==============================================================================
juce::int64 MainComponent::currentTime() const
{
    return clock();
}

void MainComponent::timerCallback()
{
    const auto now = clock();
    clockField.setText (clockText (now), false);

    if (const auto day = utcDayNumber (now); day != currentDay)
    {
        // Worked marks belong to the UTC day.
        currentDay = day;
        exportedReferences.clear();
        reportsSent.clear();
        showHunterLogChange();
    }

    // A program silent for 16 s drops out; spots age past the maximum without any event.
    handleFollowChange (follower.expire (now), false);
    showListenProblem();
    highlightUpdate.trigger();

    const auto status = radioStatus->getLastStatus();
    const auto modeCode = modeCodeFromName (status.mode);
    const auto period = trPeriodMs (modeCode);

    if (period <= 0)
    {
        countdownField.setText ({}, false);
        return;
    }

    countdownField.setText (countdownText (now, period), false);
    const auto intoPeriod = now % period;

    if (intoPeriod < 1000)
    {
        graph.repaint();
        updateBandSummary();
        return;
    }

    const juce::int64 columnStart = modeCode == ModeCode::wspr ? 60000 : 4000;

    if (intoPeriod > columnStart && intoPeriod < columnStart + 1000)
    {
        // Decodes of the period that ends now still count in the old column.
        graphUpdate.flush();

        const auto hz = (juce::int64) status.dialFrequency;
        const auto band = bandNameForFrequency (hz, false);

        if (graph.getNumSeries() == 0 || graph.getLastSeriesLabel() != band)
            graph.addSeries (bandColoursForFrequency (hz).first, band);

        graphHasSeries = true;
        graph.startColumn (false);
    }
}

//==============================================================================
void MainComponent::heartbeatReceived (const WSJTXHeartbeat& heartbeat, const juce::String& address, int port)
{
    radioStatus->markAlive();
    handleFollowChange (follower.heartbeat (heartbeat, address, port, currentTime()), false);
}

void MainComponent::statusReceived (const WSJTXStatus& status, const juce::String& address, int port)
{
    radioStatus->markAlive();

    if (status.txWatchdog)
        alertPlayer.alertForStatus (status);

    handleFollowChange (follower.status (status, address, port, currentTime()), true);
}

void MainComponent::handleFollowChange (const InstanceFollower::Change& change, bool fromStatus)
{
    if (change.radioChanged() || (fromStatus && radioFieldShowsOffline))
    {
        updateRadioField();
        applyCardFilter();
    }

    if (change.transmittingChanged())
        post ([] (MainComponent& mc) { mc.handleTransmittingChange(); });

    if (change.frequencyChanged())
        post ([previousFrequency = (juce::int64) change.previous.dialFrequency, another = change.followsAnother] (MainComponent& mc)
              { mc.handleFrequencyChange (previousFrequency, another); });

    if (change.dxCallChanged())
        post ([previousDxCall = change.previous.dxCall] (MainComponent& mc) { mc.handleDxCallChange (previousDxCall); });

    if (change.cameBack.isNotEmpty())
    {
        // Whatever its window still shows of ours is taken away before it is coloured again.
        post ([id = change.cameBack] (MainComponent& mc)
        {
            mc.highlighter->clear (id);
            mc.requestHighlights (false);
        });
    }
    else if (change.followsAnother && ! change.frequencyChanged())
    {
        post ([] (MainComponent& mc) { mc.requestHighlights (true); });
    }

    if (change.onlineSetChanged || change.followsAnother)
        instanceSelectorUpdate.trigger();
}

void MainComponent::decodeReceived (const WSJTXDecode& decode, const juce::String&, int)
{
    if (graphHasSeries)
    {
        ++pendingGraphIncrements;
        graphUpdate.trigger();
    }

    auto message = parseDecode (decode, currentTime());

    if (message.sender.isEmpty())
        return;

    const auto start = message.decodeTime;
    const auto end = juce::jmax (start, start + transmissionLengthMs (message.modeCode));
    message.dialFrequency = follower.dialFrequencyOf (decode.header.id, start, end);
    message.instance = decode.header.id;

    history->add (message);

    const auto spotted = spottedActivators.isSpotted (message.sender);
    auto refreshNeeded = false;

    if (spotted)
        if (const auto record = roster->lookUp (message.sender))
            refreshNeeded = ! record->heardRecently (currentTime());

    alertPlayer.alertForDecode (message.sender, message.receiver, decode.message, spotted);
    roster->updateFromDecode (decode, message);

    if (refreshNeeded)
        applyCardFilter();
}

void MainComponent::clearReceived (const WSJTXHeader&, const juce::String&, int)
{
    history->markCleared();
}

void MainComponent::qsoLoggedReceived (const WSJTXQSOLogged& qso, const juce::String&, int)
{
    // The spot stores and the contacts list belong to the message thread.
    post ([qso] (MainComponent& mc) { mc.recordLoggedContact (qso); });
}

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

void MainComponent::loggedADIFReceived (const WSJTXLoggedADIF& logged, const juce::String&, int)
{
    post ([text = logged.adifText] (MainComponent& mc) { mc.exportAdif (text); });
}

void MainComponent::wsprDecodeReceived (const WSJTXHeader&, const juce::String&, int)
{
    if (graphHasSeries)
    {
        ++pendingGraphIncrements;
        graphUpdate.trigger();
    }
}

//==============================================================================
void MainComponent::refreshSpottedActivators()
{
    spottedActivators.update (getActiveSpotSources(),
                              (int) settingsKeeper.tree.getProperty (SettingsIds::maxSpotAge, SettingsDefaults::maxSpotAge));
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

void MainComponent::flushGraphIncrements()
{
    if (const auto n = pendingGraphIncrements.exchange (0); n > 0)
        graph.incrementLast (n);
}

//==============================================================================
void MainComponent::applyCardFilter()
{
    cardRebuild.trigger();
}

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

    cardStack.rebuild (roster->copyRecords(), filter, currentTime());
    ++numCardRebuilds;

    // Keep the selected card in view.
    const auto slot = cardStack.cardHeight;
    const auto top = cardStack.getSelectedIndex() * slot;
    const auto viewY = cardViewport.getViewPositionY();

    if (top < viewY)
        cardViewport.setViewPosition (0, juce::jmax (0, top));
    else if (top > viewY + cardViewport.getHeight() - slot)
        cardViewport.setViewPosition (0, top + slot - cardViewport.getHeight());
}

void MainComponent::updateBandSummary()
{
    bandSummaryUpdate.trigger();
}

void MainComponent::showBandSummary()
{
    const auto hideQRT = (bool) settingsKeeper.tree[SettingsIds::hideQRT];
    std::map<juce::String, int> counts;

    for (auto* source : getActiveSpotSources())
        for (const auto& [band, count] : source->countSpotsByBand (hideQRT))
            counts[band] += count;

    bandSummary.setText (bandSummaryText (counts, getActiveProgramNames()), juce::dontSendNotification);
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
            for (const auto& spot : source->getSpotsOn ((juce::int64) status.dialFrequency, status.mode, currentTime()))
            {
                const auto activator = spot[SpotIds::activator].toString();
                spotted.addIfNotAlreadyThere (activator);

                if (hunterLog->needFor (spot, currentTime()) == Need::workedToday)
                    worked.addIfNotAlreadyThere (activator);
            }
        }

        wanted = HighlightBook::wanted (spotted, status.dxCall, worked);
    }

    highlighter->apply (followed, wanted, clearFirst);
}

//==============================================================================
void MainComponent::updateRadioField()
{
    radioFieldShowsOffline = false;
    radioFieldUpdate.trigger();
}

void MainComponent::showRadioField()
{
    const auto status = radioStatus->getLastStatus();
    setRadioFieldText (radioFieldText ((juce::int64) status.dialFrequency, status.mode));
}

void MainComponent::setRadioFieldText (const juce::String& text)
{
    // A longer text (the address and port the link cannot listen on) is set narrower to fit the field.
    auto font = lookAndFeel->displayFont;
    const auto room = (float) juce::jmax (1, radioField.getWidth() - 12);

    if (radioField.getWidth() > 0 && font.getStringWidthFloat (text) > room)
        font.setHeight (font.getHeight() * room / font.getStringWidthFloat (text));

    radioField.setFont (font);
    radioField.setText (text, false);
}

void MainComponent::showListenProblem()
{
    const auto problem = link.getListenProblem();

    if (problem == shownListenProblem)
        return;

    shownListenProblem = problem;
    setRadioFieldText (problem.isNotEmpty() ? listenProblemField() : offlineText);
    radioField.setTooltip (problem.isNotEmpty() ? "Cannot listen for WSJT-X: " + problem + "; trying again every "
                                + juce::String (juce::jmax (1, link.getRetryIntervalMs() / 1000)) + " s" : juce::String());
    radioFieldShowsOffline = true;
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

    instanceSelector.clear (juce::dontSendNotification);
    instanceSelector.addItem ("Auto: " + follower.getFollowedId(), 1);

    for (size_t i = 0; i < online.size(); ++i)
    {
        instanceSelector.addItem (online[i].id, (int) i + 2);

        if (online[i].id == pinned)
            instanceSelector.setSelectedId ((int) i + 2, juce::dontSendNotification);
    }

    if (instanceSelector.getSelectedId() == 0)
        instanceSelector.setSelectedId (1, juce::dontSendNotification);

    const auto show = online.size() > 1;

    if (show != instanceSelector.isVisible())
    {
        instanceSelector.setVisible (show);
        resized();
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
    const auto id = instanceSelector.getSelectedId();
    const auto pinned = id > 1 ? instanceSelector.getItemText (instanceSelector.indexOfItemId (id)) : juce::String();

    handleFollowChange (follower.pin (pinned), false);
    juce::Logger::writeToLog (pinned.isEmpty() ? juce::String ("Following the most recently active WSJT-X instance")
                                               : "Following the WSJT-X instance \"" + pinned + "\"");
}

void MainComponent::handleTransmittingChange()
{
    linkIndicator.onColour = radioStatus->getLastStatus().transmitting ? linkTransmittingColour : linkOnColour;
    linkIndicator.repaint();
}

void MainComponent::handleFrequencyChange (juce::int64 previousDialFrequency, bool followsAnother)
{
    const auto dial = (juce::int64) radioStatus->getLastStatus().dialFrequency;

    if (dial > 0)
        filterToggle.setEnabled (true);

    // Following another program is no change of frequency in any window.
    if (previousDialFrequency != 0 && ! followsAnother)
    {
        if ((bool) settingsKeeper.tree[SettingsIds::clearWindowsOnFreqChange])
            link.sendClear();
    }
    else
    {
        if (graph.getNumSeries() == 0)
            startGraphSeriesForDialFrequency();

        graphHasSeries = graph.getNumSeries() > 0;
        graph.startColumn (true);
    }

    applyCardFilter();

    // Another band, or another program's window: every colour goes, then the new ones come.
    requestHighlights (followsAnother
                        || bandNameForFrequency (previousDialFrequency, false) != bandNameForFrequency (dial, false));
}

void MainComponent::startGraphSeriesForDialFrequency()
{
    const auto hz = (juce::int64) radioStatus->getLastStatus().dialFrequency;
    graph.addSeries (bandColoursForFrequency (hz).first, bandNameForFrequency (hz, false));
}

void MainComponent::handleDxCallChange (const juce::String& previousDxCall)
{
    juce::ignoreUnused (previousDxCall);   // the highlight book knows what to take away
    requestHighlights (false);

    const auto dx = radioStatus->getLastStatus().dxCall;

    if (dx.isEmpty())
    {
        detailPanel.reset();
        return;
    }

    if (roster->lookUp (dx).has_value())
    {
        detailPanel = std::make_unique<ActivatorDetail> (dx, settingsKeeper.tree);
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
    {
        setRadioFieldText (shownListenProblem.isNotEmpty() ? listenProblemField() : offlineText);
        radioFieldShowsOffline = true;
    }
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
                                           currentTime(), addToHunterLog, [this, &forwarded] (const juce::ValueTree& document)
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
        appendToRunningLogbook (getRunningLogFile(), document, currentTime());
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

    const auto refusal = respotter.post (request, currentTime(), [safeThis, dialog] (const PotaRespotter::Outcome& outcome)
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

        safeThis->radioField.setText (outcome.text, false);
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

//==============================================================================
bool MainComponent::keyPressed (const juce::KeyPress& key)
{
    // Return and Escape answer an open re-spot dialog, wherever the focus is.
    if (respotDialog != nullptr && respotDialog->keyPressed (key))
        return true;

    const auto mods = key.getModifiers();
    const auto noModifier = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
    const auto code = key.getKeyCode();

    if (noModifier)
    {
        if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
        {
            link.sendClear();
            return true;
        }

        if (code == juce::KeyPress::spaceKey)
        {
            filterToggle.setToggleState (! filterToggle.getToggleState(), juce::dontSendNotification);
            applyCardFilter();
            requestHighlights (true);
            return true;
        }

        if (code == juce::KeyPress::upKey)    { cardStack.selectAdjacent (0); return true; }
        if (code == juce::KeyPress::downKey)  { cardStack.selectAdjacent (1); return true; }
    }

    switch (keyCharacter (key))
    {
        case ',':
            openSettingsWindow();
            return true;

        case 'S':
            alertPlayer.playBuiltInSound (AlertType::txWatchdog);
            return true;

        case 'U':
            openFile (settingsKeeper.getFile());
            return true;

        case 'L':
            openFile (logger.getLogFile());
            return true;

        case 'R':
            refreshSpotSources();
            return true;

        case 'P':
            return openRespotDialog();

        case 'I':
            copyToClipboard (systemReportClipboardText (buildSystemReport()));
            return true;

        case 'M':
        {
            if (mods.isShiftDown())
            {
                const auto myCall = settingsKeeper.tree[SettingsIds::userCallsign].toString();

                if (myCall.isEmpty())
                    return false;

                openLink (makePskReporterUrl (myCall, settingsKeeper.tree, 30, true));
                return true;
            }

            if (detailPanel != nullptr)
                openLink (makePskReporterUrl (detailPanel->getCallsign(), settingsKeeper.tree, 15, false));

            return true;
        }

        default:
            return false;
    }
}
