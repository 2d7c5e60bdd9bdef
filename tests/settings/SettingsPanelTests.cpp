/*
 * Drives SettingsPanel through a fixture that builds it on an empty settings tree under a
 * SkarvelLAFTop, sized to its full content height so every row is laid out and visible. Helpers
 * find rows by name in screen order, the ComboBox inside a choice row, and an alert's sound row as
 * the row just after its enable row. The tests type into rows key by key and commit with Return,
 * or set tree values and run the posted work so the rows catch up. They then check the stored
 * values, the shown text, the text colours and rendered pixels. Sounds go to RecordingSounds, so
 * nothing is played.
 */
#include "settings/SettingsPanelTestSupport.h"
#include "support/Snapshot.h"
#include "support/GuiTestHelpers.h"
#include "ui/SkarvelLAFTop.h"

#include <algorithm>
#include <stdexcept>

#include "settings/AudioFilePathPropertyComponent.h"
#include "settings/LogFilesPropertyComponent.h"
#include "settings/NumericTextPropertyComponent.h"
#include "settings/SettingsIds.h"
#include "settings/SettingsPanel.h"
#include "ui/GuiClass.h"

using namespace settingspaneltest;

namespace
{
    /** The alert types in the order of their rows. */
    const AlertType alertRowOrder[] = { AlertType::selectedActivatorHeard, AlertType::selectedActivatorQSY,
                                        AlertType::selectedActivatorQRT, AlertType::anyActivatorHeard,
                                        AlertType::callingMe, AlertType::txWatchdog, AlertType::newActivator,
                                        AlertType::neededReference };

    // Adds each PropertyComponent found under the component, in child order; it does not look
    // inside a row, so parts nested within a row are never counted as rows.
    void collectRows (juce::Component& component, juce::Array<juce::PropertyComponent*>& rows)
    {
        for (auto* child : component.getChildren())
        {
            // A row ends the search down that branch; any other child, such as a section or a
            // viewport, is searched through.
            if (auto* row = dynamic_cast<juce::PropertyComponent*> (child))
                rows.add (row);
            else
                collectRows (*child, rows);
        }
    }

    /** The brightest pixel of the image inside the area. */
    float maxBrightness (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Starts at 0, so an empty area gives 0.
        float result = 0.0f;

        // The area is in image coordinates; callers map component bounds into the panel's
        // coordinates first.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                result = juce::jmax (result, image.getPixelAt (x, y).getBrightness());

        return result;
    }

    /** The settings panel on a fresh settings tree, shown in full (500 wide, as high as all its rows). */
    class SettingsPanelTest : public ::testing::Test
    {
    protected:
        // The panel is sized once at a width of 500, then given its total content height, so no
        // row is cut off and nothing needs scrolling.
        SettingsPanelTest()
        {
            panel.setSize (500, 800);
            panel.setSize (500, panel.getTotalContentHeight());
            // The backdrop matches the panel's size.
            top.setSize (panel.getWidth(), panel.getHeight());
            // The panel sits inside top, which is how it gets top's look-and-feel, as the first
            // test checks.
            top.addAndMakeVisible (panel);
        }

        /** Every row of the panel, top to bottom. */
        juce::Array<juce::PropertyComponent*> rows()
        {
            // Collected again on every call, so rows added later, such as extra My Logs lines, are
            // found.
            juce::Array<juce::PropertyComponent*> result;
            collectRows (panel, result);
            // collectRows gives child order, not screen order, so the rows are sorted by their top
            // edge in the panel's coordinates; "top to bottom" relies on this.
            std::sort (result.begin(), result.end(), [this] (auto* a, auto* b)
                       { return panel.getLocalPoint (a, juce::Point<int>()).y < panel.getLocalPoint (b, juce::Point<int>()).y; });
            return result;
        }

        /** The drop-down list of a choice row. */
        juce::ComboBox& choice (const juce::String& name)
        {
            // Only the row's direct children are searched.
            for (auto* child : row (name).getChildren())
                if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                    return *box;

            // Throwing ends the test with this message instead of returning a dangling reference.
            throw std::runtime_error (("no choice in " + name).toStdString());
        }

        /** The first row of that name; fails the test when there is none. */
        juce::PropertyComponent& row (const juce::String& name)
        {
            // Only PropertyComponents are searched, so the "Forward Contacts" toggle row is found
            // and not the section of the same name; with duplicate names the higher row wins.
            for (auto* r : rows())
                if (r->getName() == name)
                    return *r;

            throw std::runtime_error (("no row " + name).toStdString());
        }

        /** The sound row of an alert type: the row after its enable row. */
        AudioFilePathPropertyComponent& soundRow (AlertType type)
        {
            // Every sound row is named " ", so sound rows are found by position: the row just
            // below the enable row that carries the alert's name.
            const auto all = rows();

            // Stopping at i + 1 < size keeps the next row in range; if the next row is not a sound
            // row, the search goes on.
            for (int i = 0; i + 1 < all.size(); ++i)
                if (all[i]->getName() == alertName (type))
                    if (auto* sound = dynamic_cast<AudioFilePathPropertyComponent*> (all[i + 1]))
                        return *sound;

            throw std::runtime_error (("no sound row for " + alertName (type)).toStdString());
        }

        void set (const juce::Identifier& id, const juce::var& value)
        {
            // No undo manager: the tree changes directly.
            settings.setProperty (id, value, nullptr);
            // The rows react to the tree asynchronously, so two rounds of posted work run before
            // anything is checked.
            testhelpers::runPostedWork (2);   // the rows hear of it asynchronously
        }

        // Declared before panel, and members are built in declaration order, so the tree and the
        // recorder exist when panel is built from them.
        juce::ValueTree settings { SettingsIds::SKARVEL_SETTINGS };
        RecordingSounds sounds;
        // Declared before panel, so panel is destroyed first while top still exists.
        SkarvelLAFTop top;
        // The panel gets the tree and a SoundPreview whose callbacks write into sounds.
        SettingsPanel panel { settings, sounds.preview() };
        // Holds the files the tests write; it is separate for each test, since each test gets a
        // new fixture.
        testhelpers::TempFolder folder;
    };

    juce::Colour pathColour (FilePathPropertyComponent& row)
    {
        // The text colour of the row's path field; the tests expect red for a path that can't be
        // used and white otherwise.
        return row.getPathField().findColour (juce::TextPropertyComponent::textColourId);
    }
}

//==============================================================================
TEST_F (SettingsPanelTest, showsEverySectionAndRowInOrderAllOpen)
{
    // The nine section headings in their order.
    EXPECT_EQ (panel.getSectionNames(),
               juce::StringArray ({ "User Info", "WSJT-X Connection", "WSJT-X Behavior", "Spots", "Hunting",
                                    "Audible Alerts", "Alert Types", "Logging", "Forward Contacts" }));

    // Every section starts open, which the row list below relies on, since a closed section's rows
    // would be missing.
    for (int i = 0; i < panel.getSectionNames().size(); ++i)
        EXPECT_TRUE (panel.isSectionOpen (i)) << i;

    // The fixed rows down to the mute toggles; the alert rows are added next.
    juce::StringArray expected { "Callsign", "Latitude", "Longitude", "Distance Units",
                                 "UDP Address", "UDP Port",
                                 "Highlight Spots", "Auto Erase on Freq Change",
                                 "Include POTA", "Maximum Age", "Hide QRT Spots",
                                 "My Logs", "Needed spots first", "Show only needed spots",
                                 "Mute All", "Mute Worked Activators" };

    // Each alert type gives two rows: its enable toggle, named after the alert, and a sound row
    // named " ".
    for (auto type : alertRowOrder)
        expected.addArray ({ alertName (type), " " });

    // The last two sections' rows, in order.
    expected.addArray ({ "Running Log", "Running Log File",
                         "Forward Contacts", "Logger Address", "Logger Port", "Send As Id" });

    juce::StringArray names;
    for (auto* r : rows())
        names.add (r->getName());

    // Compares the names of every row, so an added, missing or moved row shows up here.
    EXPECT_EQ (names, expected);
    EXPECT_EQ (alertName (AlertType::newActivator), "New Activator Spotted");
    EXPECT_EQ (alertName (AlertType::neededReference), "Needed Reference Spotted");
    // The panel carries the GUI class "settingsPanel", as getGuiClass reports it.
    EXPECT_EQ (getGuiClass (panel), "settingsPanel");
    // The same look-and-feel object as top's, not a copy.
    EXPECT_EQ (&panel.getLookAndFeel(), &top.laf.get());
}

TEST_F (SettingsPanelTest, numericRowsKeepOnlyTheirCharactersWhenAnEditIsCommitted)
{
    struct Case { const char* row; const juce::Identifier& setting; const char* typed; const char* stored; };
    // Coordinates keep digits, '.' and '-' ("47,5N" is stored as "475"); ports keep digits only
    // ("2,333" as "2333"); addresses keep digits and dots. The characters are all that is checked,
    // so "1.2.3--4" is kept.
    const Case cases[] = {
        { "Latitude",    SettingsIds::userLat,    "47,5N",          "475" },
        { "Latitude",    SettingsIds::userLat,    "-33.8688",       "-33.8688" },
        { "Longitude",   SettingsIds::userLon,    "-122.33",        "-122.33" },
        { "Longitude",   SettingsIds::userLon,    "1.2.3--4",       "1.2.3--4" },   // nothing beyond the characters is checked
        { "UDP Port",    SettingsIds::udpPort,    "-122.33",        "12233" },
        { "UDP Port",    SettingsIds::udpPort,    "2237",           "2237" },
        { "UDP Address", SettingsIds::udpAddress, "192.168.1.20",   "192.168.1.20" },
        { "UDP Address", SettingsIds::udpAddress, "-224.0.0.1 x",   "224.0.0.1" },
        { "Logger Address", SettingsIds::forwardAddress, "239.255.0.1", "239.255.0.1" },
        { "Logger Port",    SettingsIds::forwardPort,    "2,333",       "2333" },
    };

    for (const auto& c : cases)
    {
        // The same row is edited again in later cases; typeInto clears the editor first.
        auto& r = row (c.row);

        // Typed key by key, the characters that do not belong never appear...
        typeInto (r, c.typed);
        // Return commits the edit, and pressReturn then runs the posted work.
        pressReturn (r);

        // Waits up to a second, since the filtered value may be stored asynchronously.
        EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return settings[c.setting].toString() == c.stored; }, 1000))
            << c.row << " typed " << c.typed << " stored " << settings[c.setting].toString();
        // After the commit the row shows the filtered, stored text.
        EXPECT_EQ (dynamic_cast<juce::TextPropertyComponent&> (r).getText(), c.stored) << c.row << " " << c.typed;

        // ... and a value committed whole (pasted, dropped) is filtered once it is stored.
        settings.removeProperty (c.setting, nullptr);
        // The removed property lets the rows catch up, and it means the wait below passes only if
        // this whole-value commit is filtered and stored again.
        testhelpers::runPostedWork (2);
        // Setting the label's text with a synchronous notification commits the whole string at
        // once, with no key filter involved.
        labelOf (r)->setText (c.typed, juce::sendNotificationSync);

        EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return settings[c.setting].toString() == c.stored; }, 1000))
            << c.row << " committed " << c.typed << " stored " << settings[c.setting].toString();
    }

    // The limits: 10 characters for a coordinate, 5 for the port, 15 for the address.
    struct Limit { const char* row; const char* typed; const char* kept; };
    // Each typed text is one character too long: 11 for the latitude, 6 for the port and 16 for
    // the address.
    const Limit limits[] = {
        { "Latitude",    "12345678901",      "1234567890" },
        { "UDP Port",    "123456",           "12345" },
        { "UDP Address", "255.255.255.2555", "255.255.255.255" },
    };

    for (const auto& l : limits)
    {
        // The returned text is what the editor holds, so the extra key was refused while typing,
        // not cut off later.
        EXPECT_EQ (typeInto (row (l.row), l.typed), l.kept) << l.row;
        // Closes each editor by committing it, so no edit is left open when the test ends.
        pressReturn (row (l.row));
    }
}

TEST_F (SettingsPanelTest, theCallsignRowStoresUpToThirteenCharactersInUpperCase)
{
    struct Case { const char* typed; const char* shown; const char* stored; };
    // The editor shows what was typed in its case, but the stored value is in upper case. Blanks,
    // '-', '_' and '.' are refused. 15 typed characters keep the first 13: "VK2/G4ABCDEF/".
    const Case cases[] = {
        { "k9spk",            "k9spk",         "K9SPK" },
        { "GB100RSGB",        "GB100RSGB",     "GB100RSGB" },       // special-event call, 9 characters
        { "gb100rsgb",        "gb100rsgb",     "GB100RSGB" },
        { "ve3abc/p",         "ve3abc/p",      "VE3ABC/P" },
        { " EA8/DL1ABC/P ",   "EA8/DL1ABC/P",  "EA8/DL1ABC/P" },    // blanks cannot be typed
        { "Q1A-B_C.D",        "Q1ABCD",        "Q1ABCD" },
        { "VK2/G4ABCDEF/PX",  "VK2/G4ABCDEF/", "VK2/G4ABCDEF/" },   // 13 characters at most
    };

    // One row for every case; each typeInto selects all and deletes first.
    auto& callsign = row ("Callsign");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // The editor holds the typed characters that were allowed, still in their typed case.
        EXPECT_EQ (typeInto (callsign, c.typed), c.shown);
        pressReturn (callsign);

        // Checked without waiting, so the value is stored by the time pressReturn's posted work
        // has run.
        EXPECT_EQ (settings[SettingsIds::userCallsign].toString(), c.stored);
        // Once committed, the row shows the stored upper-case text rather than what was typed.
        EXPECT_EQ (dynamic_cast<juce::TextPropertyComponent&> (callsign).getText(), c.stored);
    }

    // A value stored whole (pasted, or set while the window is open) is kept the same way.
    labelOf (callsign)->setText ("  q1xyz ", juce::sendNotificationSync);
    // The blanks are trimmed and the letters upper-cased even for a value committed whole; the
    // wait allows for storing later.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return settings[SettingsIds::userCallsign].toString() == "Q1XYZ"; }, 1000))
        << settings[SettingsIds::userCallsign].toString();
}

TEST_F (SettingsPanelTest, rowsShowTheTreeAsItChanges)
{
    // Settings read back from the file hold text.
    set (SettingsIds::userCallsign, "Q9XYZ");
    // Each set runs the posted work, so each row shows its value before the checks below.
    set (SettingsIds::userLat, "51.5");
    // An int is shown in the text row as "2238".
    set (SettingsIds::udpPort, 2238);
    // The text "90" selects the item for 90, which is shown as "1.5 hours".
    set (SettingsIds::maxSpotAge, "90");
    // The text "1" selects the second item, "Metric".
    set (SettingsIds::measurementSystem, "1");
    // The text "1" shows the toggle as on.
    set (SettingsIds::highlightSpots, "1");
    set (SettingsIds::muteAll, true);
    set (SettingsIds::callingMeSoundFile, "/somewhere/ring.wav");

    EXPECT_EQ (dynamic_cast<juce::TextPropertyComponent&> (row ("Callsign")).getText(), "Q9XYZ");
    EXPECT_EQ (dynamic_cast<juce::TextPropertyComponent&> (row ("Latitude")).getText(), "51.5");
    EXPECT_EQ (dynamic_cast<juce::TextPropertyComponent&> (row ("UDP Port")).getText(), "2238");
    EXPECT_EQ (choice ("Maximum Age").getText(), "1.5 hours");
    EXPECT_EQ (choice ("Distance Units").getText(), "Metric");
    EXPECT_TRUE (dynamic_cast<juce::BooleanPropertyComponent&> (row ("Highlight Spots")).getState());
    EXPECT_TRUE (dynamic_cast<juce::BooleanPropertyComponent&> (row ("Mute All")).getState());
    // A sound file setting is shown in its alert's sound row, here the calling-me alert.
    EXPECT_EQ (soundRow (AlertType::callingMe).getPathField().getText(), "/somewhere/ring.wav");

    // A value that no item stands for (edited by hand) selects nothing.
    set (SettingsIds::maxSpotAge, 45);
    // An index of -1 means no item is selected.
    EXPECT_EQ (choice ("Maximum Age").getSelectedItemIndex(), -1);
}

TEST_F (SettingsPanelTest, choiceAndToggleRowsStoreWhatIsChosen)
{
    struct Case { const char* row; int index; const juce::Identifier& setting; int stored; };
    // The Maximum Age items map indices 0, 2 and 3 to 30, 90 and 120; Distance Units maps 0 and 1
    // to themselves. The values are stored as ints.
    const Case cases[] = {
        { "Maximum Age",    2, SettingsIds::maxSpotAge,        90 },
        { "Maximum Age",    3, SettingsIds::maxSpotAge,        120 },
        { "Maximum Age",    0, SettingsIds::maxSpotAge,        30 },
        { "Distance Units", 1, SettingsIds::measurementSystem, 1 },
        { "Distance Units", 0, SettingsIds::measurementSystem, 0 },
    };

    for (const auto& c : cases)
    {
        // Sent synchronously, so the value is stored before the next line.
        choice (c.row).setSelectedItemIndex (c.index, juce::sendNotificationSync);
        // Compared with an int var.
        EXPECT_EQ (settings[c.setting], juce::var (c.stored)) << c.row << " " << c.index;
    }

    struct Toggle { const char* row; const juce::Identifier& setting; };
    // Two alert enable rows, which carry the alerts' names, are included with the plain toggles.
    const Toggle toggles[] = {
        { "Highlight Spots",           SettingsIds::highlightSpots },
        { "Auto Erase on Freq Change", SettingsIds::clearWindowsOnFreqChange },
        { "Include POTA",              SettingsIds::includePotaSpots },
        { "Hide QRT Spots",            SettingsIds::hideQRT },
        { "Mute All",                  SettingsIds::muteAll },
        { "Mute Worked Activators",    SettingsIds::muteIfWorked },
        { "New Activator Spotted",     SettingsIds::newActivatorEnable },
        { "TX Watchdog",               SettingsIds::txWatchdogEnable },
        { "Running Log",               SettingsIds::runningLogEnabled },
        { "Forward Contacts",          SettingsIds::forwardContacts },
    };

    for (const auto& t : toggles)
    {
        // A dynamic_cast to a reference throws std::bad_cast if the row is not a toggle.
        auto& toggle = dynamic_cast<juce::BooleanPropertyComponent&> (row (t.row));
        toggle.setState (true);
        // Read right after setState with no message loop, so a toggle writes the tree
        // synchronously.
        EXPECT_TRUE ((bool) settings[t.setting]) << t.row;
        toggle.setState (false);
        EXPECT_FALSE ((bool) settings[t.setting]) << t.row;
    }
}

//==============================================================================
TEST_F (SettingsPanelTest, anEmptySoundRowShowsItsBuiltInSoundDimmedAndPlaysIt)
{
    // Only the TX Watchdog alert gets a real file, so its field shows a chosen path at full
    // brightness, the reference for the others.
    const auto soundFile = writeWav (folder.file ("bark.wav"));
    set (SettingsIds::txWatchdogSoundFile, soundFile.getFullPathName());

    // One render of the whole panel serves every alert's brightness check.
    const auto image = snapshot::render (panel);
    const auto fieldArea = [this] (AlertType type)
    {
        auto& field = soundRow (type).getPathField();
        // Maps the field's bounds into the panel's coordinates, which are those of the rendered
        // image.
        return panel.getLocalArea (&field, field.getLocalBounds());
    };
    const auto chosenBrightness = maxBrightness (image, fieldArea (AlertType::txWatchdog));

    for (auto type : alertRowOrder)
    {
        // The reference row is skipped; it is played at the end.
        if (type == AlertType::txWatchdog)
            continue;

        auto& sound = soundRow (type);
        EXPECT_TRUE (sound.getPathField().getText().isEmpty()) << alertName (type);
        // An empty sound row leaves no property behind.
        EXPECT_FALSE (settings.hasProperty (alertSoundFileSetting (type))) << alertName (type);

        // The built-in name is drawn, but clearly dimmer than a chosen path.
        const auto brightness = maxBrightness (image, fieldArea (type));
        // Brighter than 0.5, so the built-in name is drawn at all; at least 0.15 below the
        // reference, so it is clearly dimmed.
        EXPECT_GT (brightness, 0.5f) << alertName (type);
        EXPECT_LT (brightness, chosenBrightness - 0.15f) << alertName (type);

        sounds.played.clear();
        // The button's click is handled later, so the message loop runs until a play is recorded.
        sound.getPlayButton().triggerClick();
        testhelpers::runMessageLoopUntil ([&] { return ! sounds.played.isEmpty(); }, 1000);
        // Exactly one play, of the built-in sound named after the alert.
        EXPECT_EQ (sounds.played, juce::StringArray ("built-in:" + alertName (type)));
    }

    sounds.played.clear();
    // play() is called directly and records at once, with no message loop needed.
    soundRow (AlertType::txWatchdog).play();
    EXPECT_EQ (sounds.played, juce::StringArray ("file:" + soundFile.getFullPathName()));
}

TEST_F (SettingsPanelTest, soundPathsAreCheckedForExistenceButStoredAsTyped)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // A file in the home folder, so that paths starting with "~" and "${user.home}" can point at a
    // real sound; it is deleted at the end of the test.
    const auto homeWav = writeWav (home.getChildFile ("skarvel-panel-test.wav"));
    const auto wav = writeWav (folder.file ("ring.wav"));
    // A file that exists but holds no audio.
    folder.file ("notes.txt").replaceWithText ("not a sound");

    struct Case { juce::String path; bool red; juce::String plays; };
    // Red only when nothing exists at the resolved path, or the path is relative. An existing text
    // file or a folder is not red but plays the built-in sound, as a missing file does. The "~"
    // and "${user.home}" forms expand to the home folder.
    const Case cases[] = {
        { wav.getFullPathName(),                          false, "file:" + wav.getFullPathName() },
        { folder.file ("gone.wav").getFullPathName(),     true,  "built-in:Someone Is Calling Me" },
        { "~/skarvel-panel-test.wav",                     false, "file:" + homeWav.getFullPathName() },
        { "${user.home}/skarvel-panel-test.wav",          false, "file:" + homeWav.getFullPathName() },
        { "~/no-such-sound.wav",                          true,  "built-in:Someone Is Calling Me" },
        { "ring.wav",                                     true,  "built-in:Someone Is Calling Me" },   // relative: not a file we can open
        { folder.file ("notes.txt").getFullPathName(),    false, "built-in:Someone Is Calling Me" },   // exists, but no audio format
        { folder.folder.getFullPathName(),                false, "built-in:Someone Is Calling Me" },
    };

    // The calling-me row; its built-in sound is "Someone Is Calling Me".
    auto& sound = soundRow (AlertType::callingMe);

    for (const auto& c : cases)
    {
        typeInto (sound.getPathField(), c.path);
        pressReturn (sound.getPathField());

        // The setting holds the text as typed: "~" and "${user.home}" are not expanded in it.
        EXPECT_EQ (settings[SettingsIds::callingMeSoundFile].toString(), c.path);
        // The colour is checked after each commit, so each path's check takes effect at once.
        EXPECT_EQ (pathColour (sound), c.red ? juce::Colours::red : juce::Colours::white) << c.path;

        sounds.played.clear();
        sound.play();
        // Exactly one play per case: the resolved file, or the built-in sound.
        EXPECT_EQ (sounds.played, juce::StringArray (c.plays)) << c.path;
    }

    // A path set from outside is checked as well; clearing it clears the setting and the red.
    set (SettingsIds::callingMeSoundFile, "/no/such/file.wav");
    // Set from outside, the path is still checked and shown red.
    EXPECT_EQ (pathColour (sound), juce::Colours::red);
    typeInto (sound.getPathField(), "");
    pressReturn (sound.getPathField());
    // Committing an empty field removes the property instead of storing an empty string.
    EXPECT_FALSE (settings.hasProperty (SettingsIds::callingMeSoundFile));
    // With nothing stored, the red goes away.
    EXPECT_EQ (pathColour (sound), juce::Colours::white);

    homeWav.deleteFile();
}

TEST_F (SettingsPanelTest, theRunningLogFileMayBeNewButNotInAMissingFolder)
{
    // Looked up through the base FilePathPropertyComponent type; a null result ends the test.
    auto* file = dynamic_cast<FilePathPropertyComponent*> (&row ("Running Log File"));
    ASSERT_NE (file, nullptr);

    // Empty, the default name is shown and nothing is red.
    EXPECT_EQ (pathColour (*file), juce::Colours::white);

    struct Case { juce::String path; bool red; };
    // Unlike a sound path, a file that does not exist yet is fine here if its folder exists; a
    // missing folder, a folder itself or a relative path is red.
    const Case cases[] = {
        { folder.file ("hunter.adi").getFullPathName(),               false },   // not there yet: written on the first contact
        { folder.file ("no such folder/hunter.adi").getFullPathName(), true },
        { folder.folder.getFullPathName(),                            true },    // a folder, not a file
        { "hunter.adi",                                               true },    // relative: nowhere we can show
    };

    for (const auto& c : cases)
    {
        typeInto (file->getPathField(), c.path);
        pressReturn (file->getPathField());
        // Stored as typed, whether it is red or not.
        EXPECT_EQ (settings[SettingsIds::runningLogFile].toString(), c.path);
        EXPECT_EQ (pathColour (*file), c.red ? juce::Colours::red : juce::Colours::white) << c.path;
    }
}

TEST_F (SettingsPanelTest, aDroppedFolderIsStoredAndPlaysTheBuiltInSound)
{
    auto& sound = soundRow (AlertType::selectedActivatorQRT);
    const auto wav = writeWav (folder.file ("uh.wav"));

    EXPECT_TRUE (sound.isInterestedInFileDrag ({ folder.folder.getFullPathName() }));
    // The drag is still going on, so the highlighted state is rendered here.
    sound.fileDragEnter ({ folder.folder.getFullPathName() }, 200, 10);
    const auto highlighted = snapshot::render (sound);
    // Two paths are dropped, and the first one, the folder, is stored.
    sound.filesDropped ({ folder.folder.getFullPathName(), wav.getFullPathName() }, 200, 10);

    EXPECT_EQ (settings[SettingsIds::selectedActivatorQRTSoundFile].toString(), folder.folder.getFullPathName());
    EXPECT_EQ (sound.getPathField().getText(), folder.folder.getFullPathName());
    // The folder exists, so the path is not red.
    EXPECT_EQ (pathColour (sound), juce::Colours::white);

    sound.play();
    // A folder holds no sound to play, so the built-in sound is played.
    EXPECT_EQ (sounds.played, juce::StringArray ("built-in:Selected Activator QRT"));

    // While files are dragged over it, the field is laid over with the yellow-green highlight.
    const auto field = sound.getPathField().getBounds();
    // A pixel 4 px inside the field's left edge at its vertical centre, in the sound row's
    // coordinates, which is what render(sound) draws.
    const auto middle = highlighted.getPixelAt (field.getX() + 4, field.getCentreY());
    // Green more than 40 above blue marks the yellow-green highlight.
    EXPECT_GT (middle.getGreen(), middle.getBlue() + 40) << middle.toDisplayString (true);
    // Rendered after the drop, the same pixel differs, so the highlight has gone.
    const auto after = snapshot::render (sound).getPixelAt (field.getX() + 4, field.getCentreY());
    EXPECT_NE (after, middle);

    // A dropped file replaces the path rather than being appended to it.
    sound.filesDropped ({ wav.getFullPathName() }, 200, 10);
    // Only the new path is stored, not the old path with the file added.
    EXPECT_EQ (settings[SettingsIds::selectedActivatorQRTSoundFile].toString(), wav.getFullPathName());
}

TEST_F (SettingsPanelTest, browseOffersTheAudioFormatsAndStoresTheChosenFile)
{
    auto& sound = soundRow (AlertType::anyActivatorHeard);
    const auto wav = writeWav (folder.file ("ping.wav"));

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The wildcard is the union of the formats that registerBasicFormats adds.
    EXPECT_EQ (sound.getWildcard(), formats.getWildcardForAllFormats());
    EXPECT_TRUE (sound.getWildcard().contains ("*.wav"));

    struct Request { juce::String title; juce::File initial; juce::String wildcard; bool directory; };
    std::vector<Request> requests;
    juce::File answer;

    // The stub takes the place of the file dialog: it records each request and answers at once
    // with answer.
    sound.chooseFile = [&] (const juce::String& title, const juce::File& initial, const juce::String& wildcard,
                            bool directory, std::function<void (const juce::File&)> done)
    {
        requests.push_back ({ title, initial, wildcard, directory });
        done (answer);
    };

    answer = wav;
    // The click is handled later, so the loop waits for the request.
    sound.getBrowseButton().triggerClick();
    testhelpers::runMessageLoopUntil ([&] { return ! requests.empty(); }, 1000);

    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].title, "Select file");
    // Nothing is stored yet, so the dialog starts from an empty File.
    EXPECT_EQ (requests[0].initial, juce::File());
    EXPECT_EQ (requests[0].wildcard, sound.getWildcard());
    // Files only, not folders.
    EXPECT_FALSE (requests[0].directory);
    EXPECT_EQ (settings[SettingsIds::anyActivatorHeardSoundFile].toString(), wav.getFullPathName());

    // The next browse starts at the chosen file; cancelling changes nothing.
    answer = juce::File();
    // browse() is called directly and answers synchronously, so the request is there at once.
    sound.browse();
    ASSERT_EQ (requests.size(), 2u);
    // The next browse starts from the file stored last time.
    EXPECT_EQ (requests[1].initial, wav);
    // An empty File stands for a cancelled dialog and leaves the setting as it was.
    EXPECT_EQ (settings[SettingsIds::anyActivatorHeardSoundFile].toString(), wav.getFullPathName());
}

//==============================================================================
TEST_F (SettingsPanelTest, rendersEveryRowLegibly)
{
    // Every kind of row gets a value, so the saved image shows them all filled.
    set (SettingsIds::userCallsign, "Q1ABC");
    set (SettingsIds::userLat, "47.5");
    set (SettingsIds::userLon, "-122.33");
    set (SettingsIds::measurementSystem, 1);
    set (SettingsIds::udpAddress, "224.0.0.1");
    set (SettingsIds::udpPort, 2237);
    set (SettingsIds::highlightSpots, true);
    set (SettingsIds::includePotaSpots, true);
    set (SettingsIds::maxSpotAge, 30);
    set (SettingsIds::muteIfWorked, true);
    set (SettingsIds::selectedActivatorHeardEnable, true);
    set (SettingsIds::callingMeEnable, true);
    // A path in a folder that does not exist, so one red sound row is rendered.
    set (SettingsIds::callingMeSoundFile, "/no/such/folder/ring.wav");
    // A real file, so one sound row shows a chosen path.
    set (SettingsIds::txWatchdogSoundFile, writeWav (folder.file ("bark.wav")).getFullPathName());
    set (SettingsIds::runningLogEnabled, true);
    set (SettingsIds::forwardContacts, true);
    set (SettingsIds::forwardAddress, "127.0.0.1");
    set (SettingsIds::forwardPort, 2333);
    set (SettingsIds::forwardId, "Skarvel");

    // Every row fits: the panel is as high as its content and nothing needs scrolling.
    EXPECT_EQ (panel.getHeight(), panel.getTotalContentHeight());
    const auto all = rows();
    // The last row's bottom edge, in the panel's coordinates, lies within the panel.
    EXPECT_LE (panel.getLocalArea (all.getLast(), all.getLast()->getLocalBounds()).getBottom(), panel.getHeight());

    // Rendered over black, so a black pixel would show the backdrop coming through.
    const auto image = snapshot::renderOn (panel, juce::Colours::black);
    // Saved for looking at; nothing is compared with it.
    snapshot::save (image, "SettingsPanel");

    // Two alert types enlarged, to see the sound rows' field and buttons line up with the rows above.
    auto& heard = row ("Someone Is Calling Me");
    // The calling-me enable row's top; the area 150 px in, 350 by 100 and drawn at three times the
    // size, takes in its sound row.
    const auto top2 = panel.getLocalPoint (&heard, juce::Point<int>()).y;
    snapshot::save (panel.createComponentSnapshot ({ 150, top2, 350, 100 }, true, 3.0f), "SettingsPanel-sound-rows-x3");

    // The panel's own background shows between the sections' rows, not the backdrop.
    EXPECT_EQ (image.getPixelAt (panel.getWidth() - 1, panel.getHeight() - 1), juce::Colour (0xff303030));
}

TEST_F (SettingsPanelTest, myLogsListsFilesAddedByBrowsingOrDroppingAndShowsMissingOnesRed)
{
    auto& logs = dynamic_cast<LogFilesPropertyComponent&> (row ("My Logs"));
    // An empty list shows a single line holding emptyText.
    EXPECT_EQ (logs.getNumLines(), 1);
    EXPECT_EQ (logs.getLine (0).getText(), LogFilesPropertyComponent::emptyText);

    const auto kept = folder.file ("wsjtx_log.adi");
    // This file exists; gone.adi is never written, so it stays missing.
    ASSERT_TRUE (kept.replaceWithText ("<call:5>Q1AAA <eor>"));
    const auto gone = folder.file ("gone.adi");

    // Browsing adds the chosen files (the dialog offers ADIF files).
    juce::String offered;
    // The stub answers at once with both files, as if both had been chosen in the dialog.
    logs.chooseFiles = [&] (const juce::String& wildcard, std::function<void (const juce::Array<juce::File>&)> done)
    {
        offered = wildcard;
        done ({ kept, gone });
    };
    logs.browse();
    EXPECT_TRUE (offered.contains ("*.adi"));
    // The setting holds the paths one per line, in the order they were added.
    EXPECT_EQ (settings[SettingsIds::myLogs].toString(), kept.getFullPathName() + "\n" + gone.getFullPathName());

    // Dropping adds what is not there yet; a relative path is no file to read.
    const auto other = folder.file ("other.adif");
    ASSERT_TRUE (other.replaceWithText (""));
    // kept is already listed and relative.adi is a relative path, so only other.adif is added, at
    // the end.
    logs.filesDropped ({ kept.getFullPathName(), other.getFullPathName(), "relative.adi" }, 10, 10);
    // The path list is up to date at once; the lines catch up after the posted work.
    EXPECT_EQ (logs.getPaths(), juce::StringArray (kept.getFullPathName(), gone.getFullPathName(), other.getFullPathName()));

    testhelpers::runPostedWork (2);
    ASSERT_EQ (logs.getNumLines(), 3);
    // Three lines, so the row is three line heights high.
    EXPECT_EQ (logs.getHeight(), 3 * LogFilesPropertyComponent::lineHeight) << "the row grows by a line per file";
    EXPECT_NE (logs.getLine (0).findColour (juce::Label::textColourId), juce::Colours::red);
    // The missing file's line is red and the existing one's is not.
    EXPECT_EQ (logs.getLine (1).findColour (juce::Label::textColourId), juce::Colours::red);

    // The row has grown, so the panel and backdrop are sized to the new content height before the
    // snapshot.
    panel.setSize (500, panel.getTotalContentHeight());
    top.setSize (panel.getWidth(), panel.getHeight());
    const auto rowTop = panel.getLocalPoint (&logs, juce::Point<int>()).y;
    // From 30 px above the row, high enough for three lines and the space around them, drawn at
    // twice the size.
    snapshot::save (panel.createComponentSnapshot ({ 0, rowTop - 30, 500, 3 * 25 + 90 }, true, 2.0f), "SettingsPanel-my-logs-x2");

    // The cross takes a file off the list (once the click is over).
    logs.getRemoveButton (1).triggerClick();
    // Waits with the default timeout until the list is down to two.
    testhelpers::runMessageLoopUntil ([&] { return logs.getPaths().size() == 2; });
    // The second path is gone and the others keep their order.
    EXPECT_EQ (logs.getPaths(), juce::StringArray (kept.getFullPathName(), other.getFullPathName()));

}
