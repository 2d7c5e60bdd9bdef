/*
 * Decides which callsigns the followed WSJT-X instance colours, and hands that set to the
 * highlighter. update first clears colours from every other online instance. It then reads the
 * highlight setting and the spots on the followed radio's dial frequency and mode, and applies one
 * style set. clearFirstNextTime only sets a flag, and the next update consumes it.
 */
#include "activators/SpotHighlighting.h"

#include "activators/SpotSources.h"
#include "logs/HunterLog.h"
#include "settings/SettingsIds.h"
#include "wsjtx/CallsignHighlighter.h"
#include "wsjtx/InstanceFollower.h"
#include "wsjtx/RadioStatus.h"

SpotHighlighting::SpotHighlighting (CallsignHighlighter& highlighterToUse, const InstanceFollower& followerToAsk,
                                    RadioStatus& radioStatusToRead, SpotSources& sourcesToRead,
                                    const HunterLog& hunterLogToAsk, juce::ValueTree settingsTree, Clock clockToUse)
    : highlighter (highlighterToUse),
      follower (followerToAsk),
      radioStatus (radioStatusToRead),
      sources (sourcesToRead),
      hunterLog (hunterLogToAsk),
      settings (settingsTree),
      clock (std::move (clockToUse))
{
}

void SpotHighlighting::update()
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto followed = follower.getFollowedId();
    const auto online = radioStatus.instances.getOnline();
    // std::exchange reads and resets the flag in one step, so one request for a full clear is used
    // once.
    const auto clearAll = std::exchange (clearFirst, false);

    // Colours stay only in the window of the program followed; one that went quiet keeps its book
    // until it is heard again.
    for (const auto& instance : online)
        if (instance.id != followed)
            highlighter.clear (instance.id);

    if (followed.isEmpty())
        return;

    // Stays empty when highlighting is off, and is still applied to the followed instance.
    HighlightBook::Styles wanted;

    if ((bool) settings[SettingsIds::highlightSpots])
    {
        const auto status = radioStatus.getLastStatus();
        const auto now = clock();
        juce::StringArray spotted, worked;

        for (const auto& spot : sources.getSpotsOn ((juce::int64) status.dialFrequency, status.mode, now))
        {
            const auto activator = spot[SpotIds::activator].toString();
            // Each activator is listed once, even when several spots name it.
            spotted.addIfNotAlreadyThere (activator);

            if (hunterLog.needFor (spot, now) == Need::workedToday)
                worked.addIfNotAlreadyThere (activator);
        }

        wanted = HighlightBook::wanted (spotted, status.dxCall, worked);
    }

    highlighter.apply (followed, wanted, clearAll);
}
