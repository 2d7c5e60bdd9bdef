/*
 * Builds a filtered text row whose allowed characters are the ten digits plus, on request, the
 * decimal point and the minus sign.
 */
#include "settings/NumericTextPropertyComponent.h"

namespace
{
    juce::String numericCharacters (bool allowDecimalPoint, bool allowMinus)
    {
        // With both flags set the set is "0123456789.-".
        return juce::String ("0123456789") + (allowDecimalPoint ? "." : "") + (allowMinus ? "-" : "");
    }
}

NumericTextPropertyComponent::NumericTextPropertyComponent (const juce::Value& valueToControl, const juce::String& name,
                                                            int maxCharsToUse, bool allowDecimalPoint, bool allowMinus)
    : FilteredTextPropertyComponent (valueToControl, name, maxCharsToUse, numericCharacters (allowDecimalPoint, allowMinus))
{
}
