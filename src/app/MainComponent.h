#pragma once

#include "activators/ActivatorCardStack.h"
#include "activators/ActivatorDetail.h"
#include "activators/ActivatorRoster.h"
#include "activators/RespotDialog.h"
#include "alerts/AlertPlayer.h"
#include "ui/BasicWindow.h"
#include "app/CoalescedCall.h"
#include "logs/ContactForwarder.h"
#include "app/KeyCommands.h"
#include "app/StatusStrip.h"
#include "app/WsjtxTraffic.h"
#include "logs/HunterLog.h"
#include "logs/HunterLogFiles.h"
#include "logs/LogSaveLocation.h"
#include "logs/TimestampedLogger.h"
#include "settings/SettingsDefaults.h"
#include "settings/ValueTreeKeeper.h"
#include "spots/PotaRespotter.h"
#include "spots/PotaSpots.h"
#include "spots/SotaSpots.h"
#include "spots/SpottedActivators.h"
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

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>

//==============================================================================
/** The main window's content and the hub of the program: it owns every subsystem, composes the
    window (status strip, cards, detail panel, buttons), runs the one-second tick, and routes WSJT-X
    traffic, spots, settings, keys and buttons to the objects that handle them.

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
    void applyCardFilter()                                   { cardRebuild.trigger(); }

    /** Recomputes the band summary (coalesced; any thread). */
    void updateBandSummary()                                 { bandSummaryUpdate.trigger(); }

    /** Listens to the active spot sources only, feeds their spots to the roster and fetches at once. */
    void registerSpotSources();

    /** Makes every active spot source fetch at once. */
    void refreshSpotSources();

    /** Brings the colours in the followed instance's window up to date with the spots, now: the activators
        spotted on its dial frequency and mode and its DX call, none worked today, nothing when highlighting is
        off; colours in the window of an instance no longer followed are taken away. */
    void highlightSpottedActivators();

    /** Opens the settings window, or brings the open one to the front. */
    void openSettingsWindow();

    /** Opens the re-spot dialog for the activator the detail panel shows, when it was spotted in a park;
        false (and nothing opens) otherwise. */
    bool openRespotDialog();

    /** The running logbook file the next contact goes to: the setting's path (a bare name lies beside
        the contact files), or "Skarvel hunter log.adi" beside the contact files. */
    juce::File getRunningLogFile() const;

    //==============================================================================
    /** For tests and diagnostics: the parts an operator sees and the link. */
    WSJTXInterface& getLink() noexcept                       { return link; }
    juce::ValueTree& getSettings() noexcept                  { return settingsKeeper.tree; }
    SotaSpots& getSotaSpots() noexcept                       { return sotaSpots; }
    PotaSpots& getPotaSpots() noexcept                       { return potaSpots; }
    ActivatorCardStack& getCardStack() noexcept              { return cardStack; }
    ActivatorDetail* getDetailPanel() noexcept               { return detailPanel.get(); }
    StatusStrip& getStatusStrip() noexcept                   { return statusStrip; }
    StatusField& getClockField() noexcept               { return statusStrip.getClockField(); }
    StatusField& getRadioField() noexcept               { return statusStrip.getRadioField(); }
    StatusField& getCountdownField() noexcept           { return statusStrip.getCountdownField(); }
    ScrollingGraph<int>& getGraph() noexcept                 { return statusStrip.getGraph(); }
    juce::Label& getBandSummary() noexcept                   { return statusStrip.getBandSummary(); }
    LedVector& getLinkIndicator() noexcept                   { return statusStrip.getLinkIndicator(); }
    juce::ToggleButton& getFilterToggle() noexcept           { return filterToggle; }
    juce::ComboBox& getInstanceSelector() noexcept           { return statusStrip.getInstanceSelector(); }
    juce::Viewport& getCardViewport() noexcept               { return cardViewport; }
    BasicWindow* getSettingsWindow() const noexcept          { return settingsWindow.getComponent(); }
    RespotDialog* getRespotDialog() noexcept                 { return respotDialog.get(); }

    AlertPlayer& getAlertPlayer() noexcept                   { return alertPlayer; }
    const juce::StringArray& getExportedReferences() const noexcept { return exportedReferences; }

    /** How many times the cards were rebuilt (bursts of requests are folded into one). */
    int getNumCardRebuilds() const noexcept                  { return numCardRebuilds; }

    /** Runs the one-second tick now (message thread). */
    void tick()                                              { timerCallback(); }

    /** The page the version button opens. */
    static constexpr const char* utcClockPage = "https://time.is/UTC";

private:
    //==============================================================================
    void timerCallback() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueChanged (juce::Value&) override;

    void settingChanged (const juce::Identifier&);
    void spotAdded (const juce::ValueTree& spot);
    void fillKeyTable();
    WsjtxTraffic::Hooks makeTrafficHooks();

    void rebuildCards();
    void showBandSummary();
    void handleFrequencyChange (juce::int64 previousDialFrequency, bool followsAnother);
    void handleDxCallChange (const juce::String& previousDxCall);
    void exportAdif (const juce::String& adifText);
    void appendToRunningLog (const juce::ValueTree& document);
    void forwardContact (const juce::String& adifText);
    void postRespot (const RespotRequest& request);
    void closeRespotDialog();

    juce::Array<SpotterBase*> getActiveSpotSources();
    juce::StringArray getActiveProgramNames();
    void refreshSpottedActivators();
    void showListenProblem();
    juce::String listenProblemField() const;
    void showInstanceSelector();
    void pinSelectedInstance();
    void requestHighlights (bool clearFirst);
    void recordLoggedContact (const WSJTXQSOLogged& qso);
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

    juce::int64 currentDay;
    juce::int64 lastRosterPurge;   // message thread

    WSJTXInterface link;   // built with the retry interval of the options
    InstanceFollower follower { *radioStatus, &link };
    SotaSpots sotaSpots;
    PotaSpots potaSpots;
    juce::StringArray exportedReferences;

    StatusStrip statusStrip;
    juce::String shownListenProblem;
    juce::ToggleButton filterToggle { "Filter Spots By Current Band + Mode" };
    ActivatorCardStack cardStack;
    juce::Viewport cardViewport;
    std::unique_ptr<ActivatorDetail> detailPanel;
    juce::TextButton settingsButton { "SETTINGS" };
    juce::TextButton versionButton;
    LogSaveLocation logSaveLocation;
    const juce::File contactFileFolder;
    ContactForwarder contactForwarder;
    PotaRespotter respotter;
    std::unique_ptr<RespotDialog> respotDialog, closedRespotDialog;
    std::map<juce::String, juce::String> reportsSent;   ///< per callsign, in the latest contact logged today
    juce::AudioDeviceManager audioDeviceManager;
    juce::SharedResourcePointer<SoundOutput> soundOutput;
    KeyboardFocusGrabber focusGrabber { *this, 250 };
    DelayedCall openSettingsLater;   // with no callsign yet, the settings open once the window shows
    juce::Component::SafePointer<BasicWindow> settingsWindow;
    TooltipsOnHover tooltips { *this };
    TimestampedLogger logger;
    AlertPlayer alertPlayer;
    KeyCommands keys;

    //==============================================================================
    // How the receive thread's requests reach the message thread, folded per burst.
    CoalescedCall cardRebuild { [this] { rebuildCards(); } };
    CoalescedCall bandSummaryUpdate { [this] { showBandSummary(); } };
    CoalescedCall spottedUpdate { [this] { refreshSpottedActivators(); } };
    CoalescedCall highlightUpdate { [this] { highlightSpottedActivators(); } };
    CoalescedCall instanceSelectorUpdate { [this] { showInstanceSelector(); } };
    bool clearHighlightsFirst = false;                 // message thread
    CoalescedCall hunterLogUpdate { [this] { showHunterLogChange(); } };
    SpottedActivators spottedActivators;
    WsjtxTraffic traffic;
    int numCardRebuilds = 0;

    // The operator's own logs, read on a thread of their own; stopped before the calls it triggers go.
    HunterLogFiles myLogs { *hunterLog, [this] { hunterLogUpdate.trigger(); } };

    std::function<void (const juce::String&)> openLink;
    std::function<void (const juce::File&)> openFile;
    std::function<void (const juce::String&)> copyToClipboard;
    juce::Array<SpotterBase*> listenedSources;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MainComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
