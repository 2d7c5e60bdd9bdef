#pragma once

#include "settings/FilteredTextPropertyComponent.h"

//==============================================================================
/** A text row of the settings panel for a number or an address: only digits, and "." or "-" where
    allowed, can be typed or are stored. Owned by the settings panel; message thread only.
*/
class NumericTextPropertyComponent final : public FilteredTextPropertyComponent
{
public:
    /** valueToControl: the setting the row edits; maxChars: the longest text that can be typed. */
    NumericTextPropertyComponent (const juce::Value& valueToControl, const juce::String& name, int maxChars,
                                  bool allowDecimalPoint, bool allowMinus);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericTextPropertyComponent)
};
