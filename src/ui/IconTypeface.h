#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The icon font (Font Awesome 6 Free Solid), loaded once from the embedded assets.

    Process-wide: hold it through juce::SharedResourcePointer<IconTypeface>; the first holder loads the
    typeface and the last one releases it. Used by SkarvelLAF and the icon widgets on the message thread.
*/
class IconTypeface final
{
public:
    IconTypeface();

    /** The icon font at the given height, limited to 0.1 ... 10000. */
    juce::Font getFont (float height) const;

    //==============================================================================
    // Code points of the glyphs the program draws.
    static constexpr juce::juce_wchar copy = 0xf0c5;
    static constexpr juce::juce_wchar link = 0xf0c1;
    static constexpr juce::juce_wchar mapMarker = 0xf3c5;
    static constexpr juce::juce_wchar calendarCheck = 0xf274;

    const juce::Typeface::Ptr typeface;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconTypeface)
};
