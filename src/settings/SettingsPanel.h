#pragma once

#include "settings/SoundPreview.h"
#include "ui/SkarvelLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The editor of every user setting: titled sections of rows, each bound directly to one property of the
    settings tree, so an edit is stored as soon as a row commits it and a change of the tree shows at once.
    There is no copy of any setting and no apply step.

    The content of the settings window, which owns it; message thread only.
*/
class SettingsPanel final : public juce::PropertyPanel
{
public:
    /** settings: the live settings tree; sounds: what the sound rows' play buttons play through. */
    SettingsPanel (const juce::ValueTree& settings, SoundPreview sounds);
    ~SettingsPanel() override;

    void paint (juce::Graphics&) override;

private:
    void addUserInfo();
    void addConnection();
    void addBehaviour();
    void addSpots();
    void addHunting();
    void addAudibleAlerts();
    void addAlertTypes();

    juce::Value valueOf (const juce::Identifier& setting);

    juce::SharedResourcePointer<SkarvelLAF> laf;
    juce::ValueTree settings;
    SoundPreview sounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
