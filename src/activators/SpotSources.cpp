/*
 * Puts the SOTA source and, when the settings include it, the POTA source behind one interface.
 * listenToSourcesInUse swaps which spot stores this object listens to, replays what they already
 * hold into the roster and starts a fetch. From then on, the listener callbacks feed each added or
 * changed spot to the roster and report the change through the hooks. Counts and frequency queries
 * merge the answers of the sources in use, which are chosen afresh from the settings on each call.
 */
#include "activators/SpotSources.h"

#include "activators/ActivatorRoster.h"
#include "settings/SettingsDefaults.h"
#include "settings/SettingsIds.h"

SpotSources::SpotSources (juce::ValueTree settingsTree, ActivatorRoster& rosterToFeed, const juce::String& sotaServiceUrl,
                          const juce::String& potaServiceUrl, const Clock& clock, Hooks hooksToUse)
    : settings (settingsTree),
      roster (rosterToFeed),
      hooks (std::move (hooksToUse)),
      sota (settings, sotaServiceUrl, clock),
      pota (settings, potaServiceUrl, clock)
{
}

SpotSources::~SpotSources()
{
    // Only the stores attached by the last listenToSourcesInUse are detached, since those are the
    // ones in listened.
    for (auto* source : listened)
        source->getSpots().removeListener (this);
}

//==============================================================================
void SpotSources::listenToSourcesInUse()
{
    JUCE_ASSERT_MESSAGE_THREAD

    for (auto* source : listened)
        source->getSpots().removeListener (this);

    listened = getInUse();

    for (auto* source : listened)
    {
        source->getSpots().addListener (this);

        // Spots already in a store raise no childAdded when the listener is attached, so they are
        // fed to the roster here by hand.
        for (const auto& spot : source->getSpots())
            roster.updateFromSpot (spot);

        source->refresh();
    }

    updateSpotted();
}

void SpotSources::refresh()
{
    for (auto* source : getInUse())
        source->refresh();
}

void SpotSources::updateSpotted()
{
    spotted.update (getInUse(), (int) settings.getProperty (SettingsIds::maxSpotAge, SettingsDefaults::maxSpotAge));
}

//==============================================================================
juce::Array<SpotterBase*> SpotSources::getInUse()
{
    // SOTA is always first; POTA is appended only while includePotaSpots is true.
    juce::Array<SpotterBase*> sources { &sota };

    if ((bool) settings[SettingsIds::includePotaSpots])
        sources.add (&pota);

    return sources;
}

juce::StringArray SpotSources::getProgramNames()
{
    juce::StringArray names;

    for (auto* source : getInUse())
        names.add (programName (source->getProgram()));

    return names;
}

std::map<juce::String, int> SpotSources::countSpotsByBand()
{
    const auto hideQRT = (bool) settings[SettingsIds::hideQRT];
    std::map<juce::String, int> counts;

    for (auto* source : getInUse())
        for (const auto& [band, count] : source->countSpotsByBand (hideQRT))
            counts[band] += count;

    return counts;
}

juce::Array<juce::ValueTree> SpotSources::getSpotsOn (juce::int64 frequencyHz, const juce::String& mode, juce::int64 nowMs)
{
    juce::Array<juce::ValueTree> spots;

    for (auto* source : getInUse())
        spots.addArray (source->getSpotsOn (frequencyHz, mode, nowMs));

    return spots;
}

//==============================================================================
void SpotSources::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // Only spot nodes matter; property changes on other nodes of a store are ignored.
    if (! tree.hasType (SpotIds::spot))
        return;

    roster.updateFromSpot (tree);
    tell (Change::replaced);
}

void SpotSources::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    // Both the parent and the child type are checked, so nodes added inside a spot are not taken
    // as new spots.
    if (! parent.hasType (SpotIds::spots) || ! child.hasType (SpotIds::spot))
        return;

    if (hooks.spotArriving)
        hooks.spotArriving (child);

    roster.updateFromSpot (child);
    tell (Change::added);
}

void SpotSources::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    // Pruning runs on a fetch thread that holds the message-manager lock: the hook only asks for updates.
    if (parent.hasType (SpotIds::spots))
        tell (Change::removed);
}

void SpotSources::tell (Change change) const
{
    if (hooks.changed)
        hooks.changed (change);
}
