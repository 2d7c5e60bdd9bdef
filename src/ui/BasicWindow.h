#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A secondary window (the settings window) that closes on Ctrl+W and deletes itself when closed.
    Owns itself once shown; whoever opens it keeps only a SafePointer. Message thread only. */
class BasicWindow final : public juce::DocumentWindow
{
public:
    using juce::DocumentWindow::DocumentWindow;

    /** Ctrl+W closes the window, as its close button does; every other key is left alone. */
    bool keyPressed (const juce::KeyPress&) override;

    /** Deletes the window. */
    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasicWindow)
};
