#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main window's content: owns and lays out every subsystem. Owned by the main window; message thread only. */
class MainComponent final : public juce::Component
{
public:
    MainComponent();
    ~MainComponent() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
