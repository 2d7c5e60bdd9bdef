#pragma once

#include "spots/SotaSummits.h"
#include "spots/SpotterBase.h"

//==============================================================================
/** The SOTA spot source: polls the SOTA service's change marker and, when it has moved, reads
    the spot list; normalises each spot's mode and completes it with its summit's position, at
    once when the summit is known and later, on every stored spot of that summit, when it arrives.

    Owned by SpotSources. Polling and parsing run on "FetchSotaSpotsThread"; the store and
    the late positions change on the message thread. Its own summit lookup lives inside it, and
    the fetch thread is stopped before the lookup is destroyed.
*/
class SotaSpots final : public SpotterBase,
                        private juce::ActionListener
{
public:
    /** The public SOTA service. */
    static constexpr const char* defaultServiceUrl = "https://api-db2.sota.org.uk";

    /** serviceUrl is the scheme and host of the service; tests pass a server on 127.0.0.1. clock is
        the program's clock, which ages the spots. */
    explicit SotaSpots (juce::ValueTree settingsTree, const juce::String& serviceUrl = defaultServiceUrl,
                        Clock clock = systemClock());

    /** Stops the fetch thread first, then the summit lookup goes. */
    ~SotaSpots() override;

    //==============================================================================
    int getProgram() const override                  { return SpotProgram::sota; }
    juce::URL getSpotsUrl() const override;
    juce::ValueTree parseSpot (const juce::DynamicObject& object) override;
    juce::int64 readSpotTime (const juce::DynamicObject& object) const override;
    juce::int64 parseTimeStamp (const juce::String& text) const override;

    /** The mode stored for a SOTA spot object, compared in upper case: FT8, FT4, RTTY, SSTV and
        JS8 as they are, "DATA" named from the comment or the frequency ("DATA" alone when there is
        no usable frequency), every other mode empty. */
    static juce::String normaliseMode (const juce::DynamicObject& object);

    /** The summit reference of a SOTA spot object: "summitCode" when it is whole ("I/PM-272"),
        or "associationCode" + "/" + "summitCode" when the answer names the summit within its
        association only. */
    static juce::String readSummitCode (const juce::DynamicObject& object);

    /** A frequency in MHz (a number or numeric text) as whole hertz, computed in single precision
        as the service's own clients do (432.174 gives 432 174 016); 0 when it is not usable. */
    static juce::int64 frequencyHzFromMHz (const juce::var& mhz);

    /** The summit lookup (for tests and diagnostics). */
    SotaSummits& getSummits() noexcept               { return summits; }

private:
    //==============================================================================
    void run() override;
    void actionListenerCallback (const juce::String& summitCode) override;

    juce::String lastEpoch;
    const juce::URL epochUrl;
    const juce::URL spotsUrl;
    SotaSummits summits;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SotaSpots)
};
