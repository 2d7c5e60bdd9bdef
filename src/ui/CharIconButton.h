#pragma once

#include "ui/IconTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A text button showing one glyph of the icon font, at half alpha until the mouse is over it (the copy,
    link and map buttons of LabelWithButtons). Owned by its LabelWithButtons; message thread only.
*/
class CharIconButton final : public juce::TextButton
{
public:
    CharIconButton (juce::juce_wchar glyph, std::function<void()> onClick, const juce::String& tooltip);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    juce::SharedResourcePointer<IconTypeface> iconTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CharIconButton)
};
