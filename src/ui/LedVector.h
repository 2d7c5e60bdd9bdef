#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A round (or square) lamp lit while its boolean value is true: the WSJT-X link indicator. The owner sets
    the colours and may make the value refer to another juce::Value. Owned by the main component;
    message thread only.
*/
class LedVector final : public juce::Component,
                        private juce::Value::Listener
{
public:
    LedVector();
    ~LedVector() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    juce::Colour offColour { 0xff555555 };
    juce::Colour onColour { 0xff32cd32 };
    /** Read as a boolean; the lamp repaints whenever it changes. */
    juce::Value value { false };
    /** A circle when true, a square when false; takes effect at the next resize. */
    bool circular = true;

private:
    void valueChanged (juce::Value&) override;

    juce::Path shape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedVector)
};
