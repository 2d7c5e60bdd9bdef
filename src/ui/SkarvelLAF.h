#pragma once

#include "ui/IconTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's look and feel: the dark V4 look with our display and message fonts, label fonts chosen
    by style class (see GuiClass.h), the flat "noButton" link button and a plainer property panel.

    Process-wide: hold it through juce::SharedResourcePointer<SkarvelLAF> and set it on the top component
    of a window. Message thread only.
*/
class SkarvelLAF final : public juce::LookAndFeel_V4
{
public:
    SkarvelLAF();

    //==============================================================================
    // juce::Button::LookAndFeelMethods
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    // juce::Label::LookAndFeelMethods
    juce::Font getLabelFont (juce::Label&) override;

    // juce::ProgressBar::LookAndFeelMethods
    bool isProgressBarOpaque (juce::ProgressBar&) override { return false; }

    // juce::PropertyComponent::LookAndFeelMethods
    void drawPropertyPanelSectionHeader (juce::Graphics&, const juce::String& name, bool isOpen,
                                         int width, int height) override;
    void drawPropertyComponentBackground (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    void drawPropertyComponentLabel (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    juce::Rectangle<int> getPropertyComponentContentPosition (juce::PropertyComponent&) override;
    int getPropertyPanelSectionHeaderHeight (const juce::String& sectionTitle) override;

    //==============================================================================
    /** Every property row's editor starts this far from the row's left edge. */
    static constexpr int propertyContentX = 175;

    /** Bold condensed sans-serif, height 30: labels of cards and the detail panel, buttons, status fields. */
    const juce::Font displayFont;
    /** Proportional text font, height 26: the detail panel's message history. */
    const juce::Font messageFont;

private:
    juce::SharedResourcePointer<IconTypeface> iconTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkarvelLAF)
};
