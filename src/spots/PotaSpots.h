#pragma once

#include "spots/SpotterBase.h"

//==============================================================================
/** The POTA spot source: reads the POTA service's list of activator spots every two minutes and
    keeps the spots of the digital modes FT8, FT4, PSK31 and DATA, each with its park's position.

    Owned by SpotSources; polls whether or not POTA spots are shown. Parsing runs on
    "FetchPOTASpotsThread"; the store changes on the message thread.
*/
class PotaSpots final : public SpotterBase
{
public:
    /** The public POTA service. */
    static constexpr const char* defaultServiceUrl = "https://api.pota.app";

    /** serviceUrl is the scheme and host of the service; tests pass a server on 127.0.0.1. clock is
        the program's clock, which ages the spots. */
    explicit PotaSpots (juce::ValueTree settingsTree, const juce::String& serviceUrl = defaultServiceUrl,
                        Clock clock = systemClock());

    /** Stops the fetch thread before anything else goes. */
    ~PotaSpots() override;

    //==============================================================================
    int getProgram() const override                  { return SpotProgram::pota; }
    juce::URL getSpotsUrl() const override;
    juce::ValueTree parseSpot (const juce::DynamicObject& object) override;
    juce::int64 readSpotTime (const juce::DynamicObject& object) const override;
    juce::int64 parseTimeStamp (const juce::String& text) const override;

private:
    const juce::URL spotsUrl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PotaSpots)
};
