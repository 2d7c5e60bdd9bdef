#pragma once

#include "radio/Clock.h"

#include <juce_data_structures/juce_data_structures.h>

class CallsignHighlighter;
class HunterLog;
class InstanceFollower;
class RadioStatus;
class SpotSources;

//==============================================================================
/** Which callsigns the followed WSJT-X window colours: the activators spotted on its dial frequency and
    mode and its DX call, none worked today, nothing when highlighting is off; the windows of the other
    programs on the link keep none of our colours.

    Owned by the main component, which asks for an update whenever spots, the radio, the log or the
    settings change. Message thread only.
*/
class SpotHighlighting final
{
public:
    SpotHighlighting (CallsignHighlighter& highlighter, const InstanceFollower& follower, RadioStatus& radioStatus,
                      SpotSources& sources, const HunterLog& hunterLog, juce::ValueTree settings, Clock clock);

    /** The next update takes every colour away before it colours again (another band, another filter). */
    void clearFirstNextTime() noexcept     { clearFirst = true; }

    /** Brings the colours in the followed program's window up to date with the spots, now; colours in
        the window of a program no longer followed are taken away. */
    void update();

private:
    CallsignHighlighter& highlighter;
    const InstanceFollower& follower;
    RadioStatus& radioStatus;
    SpotSources& sources;
    const HunterLog& hunterLog;
    juce::ValueTree settings;
    const Clock clock;
    bool clearFirst = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpotHighlighting)
};
