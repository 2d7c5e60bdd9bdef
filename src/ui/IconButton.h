#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A button drawn entirely by a callback (the browse and play buttons of the settings rows, with the
    drawings of IconPaths.h). Owned by its parent component; message thread only.
*/
class IconButton final : public juce::Button
{
public:
    /** Draws the button into (0, 0, width, height), given the highlighted (mouse over) and down flags. */
    using DrawIcon = std::function<void (juce::Graphics&, juce::Rectangle<int> bounds, bool highlighted, bool down)>;

    IconButton (DrawIcon drawIcon, std::function<void()> onClick, const juce::String& tooltip);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    DrawIcon drawIcon;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
