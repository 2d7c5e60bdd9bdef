#pragma once

#include "spots/PotaSpots.h"
#include "spots/SotaSpots.h"
#include "spots/SpottedActivators.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>

class ActivatorRoster;

//==============================================================================
/** The spot sources and which of them are in use: SOTA always, POTA when the settings say so. It
    listens to the stores of the sources in use, feeds their spots to the roster, keeps the copy of who
    is spotted that the WSJT-X receive thread reads, and answers for all the sources in use together.

    Owned by the main component. Message thread, except that a source prunes its store on its fetch
    thread under the message-manager lock: the hook for spots that went may then be called there, and
    must only ask for work.
*/
class SpotSources final : private juce::ValueTree::Listener
{
public:
    /** What happened to the stores in use. */
    enum class Change
    {
        replaced,   ///< a spot in a store changed in place
        added,      ///< a spot came (the roster has taken it in)
        removed     ///< spots went (pruned on a fetch thread)
    };

    struct Hooks
    {
        /** A new spot, before the roster takes it in (what it says can be compared with what the roster held). */
        std::function<void (const juce::ValueTree& spot)> spotArriving;

        /** The stores in use changed: the copy of who is spotted, the highlights and the counts may be due. */
        std::function<void (Change)> changed;
    };

    /** The sources poll these services and age their spots by the program's clock. */
    SpotSources (juce::ValueTree settings, ActivatorRoster& roster, const juce::String& sotaServiceUrl,
                 const juce::String& potaServiceUrl, const Clock& clock, Hooks hooks);
    ~SpotSources() override;

    //==============================================================================
    /** Listens to the sources in use only, feeds what they hold to the roster, makes them fetch at
        once and brings the copy of who is spotted up to date. Call again when the choice of sources changes. */
    void listenToSourcesInUse();

    /** Makes every source in use fetch at once. */
    void refresh();

    /** Copies who the stores in use say is spotted, for the receive thread. */
    void updateSpotted();

    //==============================================================================
    /** The sources in use: SOTA, and POTA when the settings include it. */
    juce::Array<SpotterBase*> getInUse();

    /** The names of the programs of the sources in use ("SOTA", "POTA"). */
    juce::StringArray getProgramNames();

    /** The fresh spots per band of the sources in use, added up (QRT spots left out when the settings hide them). */
    std::map<juce::String, int> countSpotsByBand();

    /** The fresh spots of the sources in use on this frequency and mode, as SpotterBase::getSpotsOn gives them. */
    juce::Array<juce::ValueTree> getSpotsOn (juce::int64 frequencyHz, const juce::String& mode, juce::int64 nowMs);

    /** Who the stores in use said was spotted at their last update (any thread; ask with the program's clock). */
    const SpottedActivators& getSpotted() const noexcept   { return spotted; }

    SotaSpots& getSota() noexcept                          { return sota; }
    PotaSpots& getPota() noexcept                          { return pota; }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override;
    void tell (Change change) const;

    juce::ValueTree settings;
    ActivatorRoster& roster;
    const Hooks hooks;

    SotaSpots sota;
    PotaSpots pota;
    SpottedActivators spotted;
    juce::Array<SpotterBase*> listened;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpotSources)
};
