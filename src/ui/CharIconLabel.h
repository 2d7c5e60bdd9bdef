#pragma once

#include "ui/IconTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A label showing one glyph of the icon font in its text colour, centred at the top (the worked mark of
    the activator cards). Owned by its parent component; message thread only.
*/
class CharIconLabel final : public juce::Label
{
public:
    CharIconLabel (juce::juce_wchar glyph, const juce::String& tooltip);

    void paint (juce::Graphics&) override;

    /** The glyph's font height; below 1 the label's own height is used. */
    int fontHeight = -1;

private:
    juce::SharedResourcePointer<IconTypeface> iconTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CharIconLabel)
};
