#include "app/DemoApplication.h"

#include "settings/SettingsIds.h"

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
