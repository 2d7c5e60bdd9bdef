#pragma once

#include "activators/ActivatorRoster.h"
#include "activators/SpotHighlighting.h"
#include "activators/SpotSources.h"
#include "alerts/AlertPlayer.h"
#include "alerts/AlertSoundDevice.h"
#include "app/CardList.h"
#include "app/CoalescedCall.h"
#include "app/ContactRecorder.h"
#include "app/DetailPanelHost.h"
#include "app/KeyCommands.h"
#include "app/RespotDialogHost.h"
#include "app/StatusStrip.h"
#include "app/WsjtxTraffic.h"
#include "logs/HunterLog.h"
#include "logs/HunterLogFiles.h"
#include "logs/TimestampedLogger.h"
#include "settings/SettingsDefaults.h"
#include "settings/ValueTreeKeeper.h"
#include "ui/BasicWindow.h"
#include "ui/DelayedCall.h"
#include "ui/KeyboardFocusGrabber.h"
#include "ui/SkarvelLAF.h"
#include "ui/StatusField.h"
#include "ui/TooltipsOnHover.h"
#include "wsjtx/CallsignHighlighter.h"
#include "wsjtx/DataMessageHistory.h"
#include "wsjtx/InstanceFollower.h"
#include "wsjtx/RadioStatus.h"
#include "wsjtx/WSJTXInterface.h"

//==============================================================================
/** The main window's content and the hub of the program: it owns every subsystem, composes the
    window (status strip, cards, detail panel, buttons), runs the one-second tick, and routes WSJT-X
    traffic, spots, settings, keys and buttons to the objects that handle them: WsjtxTraffic decides
    about each datagram, SpotSources feeds the roster from the spot services, CardList and
    DetailPanelHost show the activators, SpotHighlighting colours WSJT-X's window, ContactRecorder
    keeps the logged contacts and RespotDialogHost re-spots parks.

    Owned by the main window. Message thread only, except the seven WSJT-X listener slots, which run
    on the link's receive thread and only forward to WsjtxTraffic; it hands every change of a
    component to the message thread through the coalesced calls and posts set up here.
*/
class MainComponent final : public juce::Component,
                            public WSJTXInterface::Listener,
                            private juce::Timer,
                            private juce::ValueTree::Listener,
                            private juce::Value::Listener
{
public:
    /** Where the program finds its peers and files. The defaults are the real ones; tests and the
        demo build point them at 127.0.0.1 and a folder of their own. */
    struct Options
    {
        juce::String sotaServiceUrl = SotaSpots::defaultServiceUrl;
        juce::String potaServiceUrl = PotaSpots::defaultServiceUrl;
        juce::File settingsFile = getSettingsFile();
        juce::File logFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
        juce::File logSaveFolder = LogSaveLocation::getDefaultFolder();
        LogSaveLocation::Chooser logSaveChooser;    ///< empty: the native save dialog
        bool openAudioDevice = true;                ///< false in tests: no sound card is touched
        int udpRetryIntervalMs = WSJTXInterface::defaultRetryIntervalMs;   ///< how often a failed listen is retried

        /** The time in ms since 1970 UTC (the system clock when empty). */
        Clock clock;
        /** Opens a web page (https only; the system's browser when empty). */
        std::function<void (const juce::String& url)> openLink;
        /** Opens a file with the system's default application (when empty). */
        std::function<void (const juce::File&)> openFile;
        /** Puts text on the system clipboard (when empty). */
        std::function<void (const juce::String&)> copyToClipboard;
    };

    MainComponent();
    explicit MainComponent (const Options& options);
    ~MainComponent() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    //==============================================================================
    void heartbeatReceived (const WSJTXHeartbeat& h, const juce::String& a, int p) override  { traffic.heartbeatReceived (h, a, p); }
    void statusReceived (const WSJTXStatus& s, const juce::String& a, int p) override       { traffic.statusReceived (s, a, p); }
    void decodeReceived (const WSJTXDecode& d, const juce::String&, int) override           { traffic.decodeReceived (d); }
    void clearReceived (const WSJTXHeader&, const juce::String&, int) override              { traffic.clearReceived(); }
    void qsoLoggedReceived (const WSJTXQSOLogged& q, const juce::String&, int) override     { traffic.qsoLoggedReceived (q); }
    void loggedADIFReceived (const WSJTXLoggedADIF& l, const juce::String&, int) override   { traffic.loggedAdifReceived (l.adifText); }
    void wsprDecodeReceived (const WSJTXHeader&, const juce::String&, int) override         { traffic.wsprDecodeReceived(); }

    //==============================================================================
    /** Rebuilds the cards with the current filter (coalesced; any thread). */
    void applyCardFilter()                                   { cards.rebuildSoon(); }

    /** Recomputes the band summary (coalesced; any thread). */
    void updateBandSummary()                                 { bandSummaryUpdate.trigger(); }

    /** Opens the settings window, or brings the open one to the front. */
    void openSettingsWindow();

    /** Opens the re-spot dialog for the activator the detail panel shows, when it was spotted in a park;
        false (and nothing opens) otherwise. */
    bool openRespotDialog();

    /** The running logbook file the next contact goes to (see ContactRecorder). */
    juce::File getRunningLogFile() const                     { return contacts.getRunningLogFile(); }

    //==============================================================================
    /** For tests and diagnostics: the parts an operator sees and the link. */
    WSJTXInterface& getLink() noexcept                       { return link; }
    juce::ValueTree& getSettings() noexcept                  { return settingsKeeper.tree; }
    SotaSpots& getSotaSpots() noexcept                       { return spotSources.getSota(); }
    PotaSpots& getPotaSpots() noexcept                       { return spotSources.getPota(); }
    ActivatorCardStack& getCardStack() noexcept              { return cards.getStack(); }
    ActivatorDetail* getDetailPanel() noexcept               { return details.getPanel(); }
    StatusStrip& getStatusStrip() noexcept                   { return statusStrip; }
    StatusField& getClockField() noexcept               { return statusStrip.getClockField(); }
    StatusField& getRadioField() noexcept               { return statusStrip.getRadioField(); }
    StatusField& getCountdownField() noexcept           { return statusStrip.getCountdownField(); }
    ScrollingGraph<int>& getGraph() noexcept                 { return statusStrip.getGraph(); }
    juce::Label& getBandSummary() noexcept                   { return statusStrip.getBandSummary(); }
    LedVector& getLinkIndicator() noexcept                   { return statusStrip.getLinkIndicator(); }
    juce::ToggleButton& getFilterToggle() noexcept           { return cards.getFilterToggle(); }
    juce::ComboBox& getInstanceSelector() noexcept           { return statusStrip.getInstanceSelector(); }
    juce::Viewport& getCardViewport() noexcept               { return cards.getViewport(); }
    BasicWindow* getSettingsWindow() const noexcept          { return settingsWindow.getComponent(); }
    RespotDialog* getRespotDialog() noexcept                 { return respots.getDialog(); }

    AlertPlayer& getAlertPlayer() noexcept                   { return alertPlayer; }
    const juce::StringArray& getExportedReferences() const noexcept { return contacts.getExportedReferences(); }

    /** How many times the cards were rebuilt (bursts of requests are folded into one). */
    int getNumCardRebuilds() const noexcept                  { return cards.getNumRebuilds(); }

    /** Runs the one-second tick now (message thread). */
    void tick()                                              { timerCallback(); }

    /** The page the version button opens. */
    static constexpr const char* utcClockPage = "https://time.is/UTC";

private:
    //==============================================================================
    void timerCallback() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueChanged (juce::Value&) override;

    void fillKeyTable();
    WsjtxTraffic::Hooks makeTrafficHooks();
    SpotSources::Hooks makeSpotHooks();

    void handleFrequencyChange (juce::int64 previousDialFrequency, bool followsAnother);
    void handleDxCallChange();
    void showListenProblem();
    void showInstances();
    void requestHighlights (bool clearFirst);
    void showHunterLogChange();
    void post (std::function<void (MainComponent&)> work);

    //==============================================================================
    ValueTreeKeeper settingsKeeper;
    Clock clock;

    juce::SharedResourcePointer<SkarvelLAF> lookAndFeel;
    juce::SharedResourcePointer<RadioStatus> radioStatus;
    juce::SharedResourcePointer<CallsignHighlighter> highlighter;
    juce::SharedResourcePointer<ActivatorRoster> roster;
    juce::SharedResourcePointer<DataMessageHistory> history;
    juce::SharedResourcePointer<HunterLog> hunterLog;

    WSJTXInterface link;   // built with the retry interval of the options
    InstanceFollower follower { *radioStatus, &link };
    SpotSources spotSources;

    StatusStrip statusStrip;
    CardList cards;
    DetailPanelHost details;
    juce::TextButton settingsButton { "SETTINGS" };
    juce::TextButton versionButton;
    ContactRecorder contacts;
    RespotDialogHost respots;
    KeyboardFocusGrabber focusGrabber { *this, 250 };
    DelayedCall openSettingsLater;   // with no callsign yet, the settings open once the window shows
    juce::Component::SafePointer<BasicWindow> settingsWindow;
    TooltipsOnHover tooltips { *this };
    TimestampedLogger logger;
    AlertSoundDevice soundDevice;
    AlertPlayer alertPlayer;
    KeyCommands keys;
    SpotHighlighting highlights;

    //==============================================================================
    // How the receive thread's requests reach the message thread, folded per burst.
    CoalescedCall bandSummaryUpdate { [this] { statusStrip.showBandSummary (spotSources.countSpotsByBand(), spotSources.getProgramNames()); } };
    CoalescedCall spottedUpdate { [this] { spotSources.updateSpotted(); } };
    CoalescedCall highlightUpdate { [this] { highlights.update(); } };
    CoalescedCall instanceSelectorUpdate { [this] { showInstances(); } };
    CoalescedCall hunterLogUpdate { [this] { showHunterLogChange(); } };
    WsjtxTraffic traffic;

    // The operator's own logs, read on a thread of their own; stopped before the calls it triggers go.
    HunterLogFiles myLogs { *hunterLog, [this] { hunterLogUpdate.trigger(); } };

    std::function<void (const juce::String&)> openLink;
    std::function<void (const juce::File&)> openFile;
    std::function<void (const juce::String&)> copyToClipboard;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MainComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
