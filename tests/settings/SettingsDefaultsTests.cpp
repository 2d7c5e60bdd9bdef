/*
 * Tests applySettingsDefaults, which adds each missing setting with a typed value in a fixed order
 * and leaves any setting that is already present as it is, even an empty or unparsable text. It
 * also checks that a callsign loaded from a file through a ValueTreeKeeper ends up trimmed and in
 * upper case, both in the tree and in the file written back, and where getSettingsFile puts the
 * file.
 */
#include "settings/SettingsDefaults.h"
#include "settings/SettingsIds.h"
#include "settings/ValueTreeKeeper.h"

#include "support/TestHelpers.h"

namespace
{
    // A table row: the setting's identifier and the value the defaults must give it.
    struct DefaultCase
    {
        // A reference to an identifier defined in SettingsIds, so those identifiers must outlive
        // this static table.
        const juce::Identifier& key;
        // The expected value and its type: an int, a bool or a string.
        juce::var expected;
    };

    const std::vector<DefaultCase>& defaultCases()
    {
        // The rows must follow the order in which applySettingsDefaults adds the properties,
        // because the test compares property indices with table indices.
        static const std::vector<DefaultCase> cases {
            { SettingsIds::settingsVersion,          1 },
            { SettingsIds::measurementSystem,        0 },
            { SettingsIds::udpAddress,               "224.0.0.1" },
            { SettingsIds::udpPort,                  2237 },
            { SettingsIds::highlightSpots,           true },
            { SettingsIds::clearWindowsOnFreqChange, false },
            { SettingsIds::includePotaSpots,         true },
            { SettingsIds::maxSpotAge,               30 },
            { SettingsIds::muteIfWorked,             true },
            { SettingsIds::neededFirst,              true },
        };
        // Built on the first call and shared by later calls.
        return cases;
    }
}

TEST (SettingsDefaults, FillAnEmptyTreeWithTypedValuesInOrder)
{
    juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
    // Applied to a tree with no properties, so every default in the table is added.
    applySettingsDefaults (settings);

    const auto& cases = defaultCases();
    // The count matching the table means no default exists outside it; userCallsign and hideQRT
    // are checked below as examples.
    ASSERT_EQ (settings.getNumProperties(), (int) cases.size());

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.key.toString().toStdString());
        // The i-th property of the tree must be the i-th key of the table.
        EXPECT_EQ (settings.getPropertyName ((int) i), c.key);

        const auto& value = settings[c.key];
        // Same value as the table, whatever type the comparison converts to.
        EXPECT_EQ (value, c.expected);
        // The value carries the table's type, not just an equal text.
        EXPECT_EQ (value.isBool(),   c.expected.isBool());
        EXPECT_EQ (value.isInt(),    c.expected.isInt());
        EXPECT_EQ (value.isString(), c.expected.isString());
    }

    EXPECT_FALSE (settings.hasProperty (SettingsIds::userCallsign));
    EXPECT_FALSE (settings.hasProperty (SettingsIds::hideQRT));
}

TEST (SettingsDefaults, NeverTouchAPresentValue)
{
    juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
    // An empty string still counts as present, so the default address must not replace it.
    settings.setProperty (SettingsIds::udpAddress, juce::String(), nullptr);   // emptied on purpose
    // A port held as text must stay text and not be turned into the int default.
    settings.setProperty (SettingsIds::udpPort, "2238", nullptr);              // text, as loaded from a file
    settings.setProperty (SettingsIds::highlightSpots, "0", nullptr);
    // A value that cannot be parsed as a number is still kept.
    settings.setProperty (SettingsIds::maxSpotAge, "nonsense", nullptr);
    // A higher version number is not reset to the default of 1.
    settings.setProperty (SettingsIds::settingsVersion, 7, nullptr);

    applySettingsDefaults (settings);

    EXPECT_TRUE (settings.hasProperty (SettingsIds::udpAddress));
    EXPECT_EQ (settings[SettingsIds::udpAddress].toString(), "");
    EXPECT_EQ (settings[SettingsIds::udpPort], juce::var ("2238"));
    EXPECT_EQ (settings[SettingsIds::highlightSpots], juce::var ("0"));
    EXPECT_EQ (settings[SettingsIds::maxSpotAge], juce::var ("nonsense"));
    EXPECT_EQ (settings[SettingsIds::settingsVersion], juce::var (7));

    // The absent ones are still filled.
    EXPECT_EQ (settings[SettingsIds::includePotaSpots], juce::var (true));
    // Filled next to the properties that were already present.
    EXPECT_EQ (settings[SettingsIds::muteIfWorked], juce::var (true));
}

TEST (SettingsDefaults, ACallsignFromTheFileIsKeptTrimmedAndInUpperCase)
{
    // Each case is a callsign as written in the file and as it must be kept: with the surrounding
    // blanks gone and in upper case; an empty one stays empty.
    struct Case { const char* inFile; const char* kept; };
    const Case cases[] = {
        { "k9spk",          "K9SPK" },
        { "  gb100rsgb ",   "GB100RSGB" },
        { "Ve3Abc/p",       "VE3ABC/P" },
        { "K9SPK",          "K9SPK" },
        { "",               "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.inFile);
        // A fresh temporary folder for each case, so no case reads a file left by the one before.
        testhelpers::TempFolder temp;
        const auto file = temp.file ("Skarvel Settings.xml");
        // The file holds only userCallsign and udpPort; every other setting comes from the
        // defaults.
        ASSERT_TRUE (file.replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKARVEL_SETTINGS userCallsign=\"")
                                           + c.inFile + "\" udpPort=\"2237\"/>\n"));

        {
            // The keeper loads the tree from the file; an empty load error means the XML was read.
            ValueTreeKeeper keeper (SettingsIds::SKARVEL_SETTINGS, file);
            ASSERT_EQ (keeper.getLoadError(), "");
            // The callsign is read after loading and applying the defaults, so it is checked in
            // the tree that the rest of the program would see.
            applySettingsDefaults (keeper.tree);
            EXPECT_EQ (keeper.tree[SettingsIds::userCallsign].toString(), c.kept);
        }   // the keeper writes the file as it goes

        // The keeper has gone out of scope, so the file on disk must already hold the kept
        // callsign.
        const auto saved = juce::parseXML (file);
        // A null result would mean the written file is not readable XML.
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute ("userCallsign"), c.kept);
    }
}

TEST (SettingsDefaults, SettingsFileIsInTheApplicationDataFolder)
{
    // getSettingsFile only builds the path; no file has to exist for these checks.
    const auto file = getSettingsFile();
    EXPECT_EQ (file.getFileName(), "Skarvel Settings.xml");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Skarvel");
    // The file's folder sits directly in the user application data folder.
    EXPECT_EQ (file.getParentDirectory().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}
