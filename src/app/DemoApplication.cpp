#include "app/DemoApplication.h"

#include "radio/TimeFunctions.h"
#include "settings/SettingsIds.h"

namespace
{
    /** A small hunter's log for the demo, about the simulator's activators: some references worked
        before on another band or in another mode, one worked today, most never. Written anew at each
        start, so that "today" is today. */
    void writeDemoHunterLog (const juce::File& file, juce::int64 nowMs)
    {
        struct Contact { const char* call; const char* date; const char* band; const char* mode; const char* field; const char* reference; };

        const auto today = formatUtc (nowMs, "%Y%m%d");
        const Contact contacts[] = {
            { "Q9OLD",   "20240601", "40m", "FT8", "SOTA_REF", "I/PM-272" },   // Q1AAA/P on 20m: new band
            { "Q9OLD",   "20240602", "40m", "CW",  "SOTA_REF", "HB/BE-101" },  // Q2BBB in FT8: new mode
            { "Q3CCC/P", nullptr,    "30m", "FT8", "SOTA_REF", "G/LD-001" },   // worked today
            { "Q9OLD",   "20240603", "20m", "FT8", "SOTA_REF", "W7/WE-100" },  // nothing new
            { "Q9OLD",   "20240604", "20m", "FT8", "POTA_REF", "K-0001" },     // nothing new
            { "Q9OLD",   "20240605", "20m", "SSB", "POTA_REF", "CA-0001" },    // Q0KKK on 40m: new band
        };

        juce::String text ("Skarvel demo hunter log\n<ADIF_VER:5>3.1.4 <PROGRAMID:12>Skarvel Demo <EOH>\n");

        for (const auto& c : contacts)
        {
            const juce::String date = c.date != nullptr ? juce::String (c.date) : today;
            const std::pair<const char*, juce::String> fields[] = {
                { "CALL", c.call }, { "QSO_DATE", date }, { "TIME_ON", "0815" }, { "BAND", c.band },
                { "MODE", c.mode }, { c.field, c.reference },
            };

            for (const auto& [name, value] : fields)
                text << "<" << name << ":" << value.length() << ">" << value << " ";

            text << "<EOR>\n";
        }

        file.replaceWithText (text);
    }
}

juce::File DemoApplication::getDemoFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Skarvel Demo");
}

MainComponent::Options DemoApplication::makeOptions (const juce::File& folder)
{
    const auto settingsFile = folder.getChildFile ("Skarvel Settings.xml");

    if (! settingsFile.existsAsFile())
    {
        juce::ValueTree settings (SettingsIds::SKARVEL_SETTINGS);
        settings.setProperty (SettingsIds::userCallsign, "Q9OP", nullptr);
        settings.setProperty (SettingsIds::userLat, "47.37", nullptr);
        settings.setProperty (SettingsIds::userLon, "8.54", nullptr);
        settings.setProperty (SettingsIds::measurementSystem, 1, nullptr);
        settings.setProperty (SettingsIds::udpAddress, "127.0.0.1", nullptr);
        settings.setProperty (SettingsIds::udpPort, udpPort, nullptr);
        settings.setProperty (SettingsIds::includePotaSpots, true, nullptr);

        folder.createDirectory();

        if (auto xml = settings.createXml())
            xml->writeTo (settingsFile);
    }

    // The demo's own hunter's log, listed in "My Logs" unless the operator changed the list.
    const auto hunterLog = folder.getChildFile ("Demo hunter log.adi");
    writeDemoHunterLog (hunterLog, juce::Time::currentTimeMillis());

    if (auto xml = juce::XmlDocument::parse (settingsFile); xml != nullptr && ! xml->hasAttribute (SettingsIds::myLogs.toString()))
    {
        xml->setAttribute (SettingsIds::myLogs, hunterLog.getFullPathName());
        xml->writeTo (settingsFile);
    }

    MainComponent::Options options;
    options.sotaServiceUrl = serviceUrl;
    options.potaServiceUrl = serviceUrl;
    options.settingsFile = settingsFile;
    options.logFolder = folder;
    return options;
}

std::unique_ptr<juce::Component> DemoApplication::createMainComponent()
{
    return std::make_unique<MainComponent> (makeOptions());
}
