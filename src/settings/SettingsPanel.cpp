/*
 * Builds the settings panel in section order, each row bound to one property of the live settings
 * tree through valueOf or a ValueTreePropertyWithDefault. Rows are made with new and handed to
 * addSection, after which the PropertyPanel base owns and deletes them. The sound rows' play
 * buttons call the SoundPreview given to the constructor, and the shared look and feel is set on
 * the panel for its whole life.
 */
#include "settings/SettingsPanel.h"

#include "logs/RunningLogbook.h"
#include "settings/AudioFilePathPropertyComponent.h"
#include "settings/LogFilesPropertyComponent.h"
#include "settings/NumericTextPropertyComponent.h"
#include "settings/SettingsIds.h"
#include "ui/GuiClass.h"
#include "radio/Callsigns.h"

namespace
{
    /** Long enough for special-event and compound calls ("GB100RSGB", "VE3ABC/P", "EA8/DL1ABC/P"). */
    constexpr int maxCallsignLength = 13;

    /** Typed in either case; stored in upper case. */
    const char* const callsignCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/";

    // buttonText, empty by default, is the label on the toggle button itself, while name is the
    // row's caption on the left.
    juce::PropertyComponent* toggle (const juce::Value& value, const juce::String& name,
                                     const juce::String& buttonText = {})
    {
        return new juce::BooleanPropertyComponent (value, name, buttonText);
    }
}

//==============================================================================
SettingsPanel::SettingsPanel (const juce::ValueTree& settingsTree, SoundPreview soundsToUse)
    : settings (settingsTree), sounds (std::move (soundsToUse))
{
    setGuiClass (*this, "settingsPanel");
    setLookAndFeel (&laf.get());

    // Each addSection appends below the last, so this call order is the top-to-bottom order of the
    // sections.
    addUserInfo();
    addConnection();
    addBehaviour();
    addSpots();
    addHunting();
    addAudibleAlerts();
    addAlertTypes();
    addLogging();
    addForwarding();
}

SettingsPanel::~SettingsPanel()
{
    // Deletes the rows first, then drops the look and feel before the laf member is released after
    // this body, so no component still refers to it then.
    clear();
    setLookAndFeel (nullptr);
}

void SettingsPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff303030));
}

// No undo manager is passed, so edits cannot be undone; a row on an absent property reads void and
// creates the property when it first writes.
juce::Value SettingsPanel::valueOf (const juce::Identifier& setting)
{
    return settings.getPropertyAsValue (setting, nullptr);
}

//==============================================================================
void SettingsPanel::addUserInfo()
{
    // The callsign row stores text through normalisedCallsign, the step applySettingsDefaults also
    // applies to the file's value; 10 characters fit a coordinate such as -123.45678, and the
    // choice values 0 and 1 are those of measurementSystem.
    addSection ("User Info", {
        new FilteredTextPropertyComponent (valueOf (SettingsIds::userCallsign), "Callsign", maxCallsignLength,
                                           callsignCharacters, normalisedCallsign),
        new NumericTextPropertyComponent (valueOf (SettingsIds::userLat), "Latitude", 10, true, true),
        new NumericTextPropertyComponent (valueOf (SettingsIds::userLon), "Longitude", 10, true, true),
        new juce::ChoicePropertyComponent (valueOf (SettingsIds::measurementSystem), "Distance Units",
                                           { "Imperial", "Metric" }, { 0, 1 }),
    });
}

void SettingsPanel::addConnection()
{
    addSection ("WSJT-X Connection", {
        new NumericTextPropertyComponent (valueOf (SettingsIds::udpAddress), "UDP Address", 15, true, false),
        new NumericTextPropertyComponent (valueOf (SettingsIds::udpPort), "UDP Port", 5, false, false),
    });
}

void SettingsPanel::addBehaviour()
{
    addSection ("WSJT-X Behavior", {
        toggle (valueOf (SettingsIds::highlightSpots), "Highlight Spots"),
        toggle (valueOf (SettingsIds::clearWindowsOnFreqChange), "Auto Erase on Freq Change"),
    });
}

void SettingsPanel::addSpots()
{
    // Maximum Age stores the minutes themselves, 30 to 120, the unit that maxSpotAge holds.
    addSection ("Spots", {
        toggle (valueOf (SettingsIds::includePotaSpots), "Include POTA"),
        new juce::ChoicePropertyComponent (valueOf (SettingsIds::maxSpotAge), "Maximum Age",
                                           { "30 minutes", "1 hour", "1.5 hours", "2 hours" }, { 30, 60, 90, 120 }),
        toggle (valueOf (SettingsIds::hideQRT), "Hide QRT Spots"),
    });
}

void SettingsPanel::addHunting()
{
    // The wildcard names both cases of each extension so that .ADI files are offered where
    // matching is case-sensitive.
    addSection ("Hunting", {
        new LogFilesPropertyComponent (valueOf (SettingsIds::myLogs), "My Logs", "*.adi;*.adif;*.ADI;*.ADIF"),
        toggle (valueOf (SettingsIds::neededFirst), "Needed spots first"),
        toggle (valueOf (SettingsIds::onlyNeededSpots), "Show only needed spots"),
    });
}

void SettingsPanel::addAudibleAlerts()
{
    addSection ("Audible Alerts", {
        toggle (valueOf (SettingsIds::muteAll), "Mute All"),
        toggle (valueOf (SettingsIds::muteIfWorked), "Mute Worked Activators"),
    });
}

void SettingsPanel::addAlertTypes()
{
    // Each alert type gets its enable row and, as its second line, its sound row (named " ").
    const AlertType order[] = { AlertType::selectedActivatorHeard, AlertType::selectedActivatorQSY,
                                AlertType::selectedActivatorQRT, AlertType::anyActivatorHeard,
                                AlertType::callingMe, AlertType::txWatchdog, AlertType::newActivator,
                                AlertType::neededReference };

    // Collected first so all sixteen rows, two per type, go into one section in the order of the
    // array above.
    juce::Array<juce::PropertyComponent*> rows;

    for (auto type : order)
    {
        rows.add (toggle (valueOf (alertEnableSetting (type)), alertName (type), "Enable"));

        // While no file is set this reads the built-in sound's name, so the row gets the default
        // without it being written to the tree.
        const juce::ValueTreePropertyWithDefault soundFile (settings, alertSoundFileSetting (type), nullptr,
                                                            builtInSoundName (type));
        // Copied out so the lambda holds the function itself rather than this panel.
        auto playBuiltIn = sounds.playBuiltInSound;

        rows.add (new AudioFilePathPropertyComponent (soundFile, " ", sounds.playFile,
                                                      [playBuiltIn, type]
                                                      {
                                                          // A preview built without a built-in player leaves
                                                          // the button silent instead of calling an empty
                                                          // std::function, which would throw.
                                                          if (playBuiltIn != nullptr)
                                                              playBuiltIn (type);
                                                      }));
    }

    addSection ("Alert Types", rows);
}

void SettingsPanel::addLogging()
{
    // Empty, the file lies beside the contact files; its name is shown dimmed as the default.
    auto* file = new FilePathPropertyComponent (juce::ValueTreePropertyWithDefault (settings, SettingsIds::runningLogFile,
                                                                                    nullptr, runningLogbookFileName),
                                                "Running Log File", "*.adi", {});
    file->allowNewFile();

    addSection ("Logging", {
        toggle (valueOf (SettingsIds::runningLogEnabled), "Running Log", "Append Every Contact"),
        file,
    });
}

void SettingsPanel::addForwarding()
{
    // Both address rows take only digits and dots, so a host name cannot be typed; the id row
    // takes any single-line text up to 32 characters.
    addSection ("Forward Contacts", {
        toggle (valueOf (SettingsIds::forwardContacts), "Forward Contacts", "Send To Logger"),
        new NumericTextPropertyComponent (valueOf (SettingsIds::forwardAddress), "Logger Address", 15, true, false),
        new NumericTextPropertyComponent (valueOf (SettingsIds::forwardPort), "Logger Port", 5, false, false),
        new juce::TextPropertyComponent (valueOf (SettingsIds::forwardId), "Send As Id", 32, false),
    });
}
