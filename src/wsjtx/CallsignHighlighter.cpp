#include "wsjtx/CallsignHighlighter.h"

#include "wsjtx/WSJTXInterface.h"

std::pair<juce::Colour, juce::Colour> CallsignHighlighter::getStyleColours (int style)
{
    switch (style)
    {
        case dxCallStyle:     return { juce::Colour (0xffffa500u), juce::Colour (0xff000000u) };
        case otherCallStyle:  return { juce::Colour (0xff006400u), juce::Colour (0xffffffffu) };
        default:              return { juce::Colour(), juce::Colour() };
    }
}

bool CallsignHighlighter::highlight (const juce::String& callsign, int style)
{
    if (link == nullptr)
        return false;

    const auto [background, foreground] = getStyleColours (style);
    const auto sent = link->sendHighlightCallsign (callsign, background, foreground);

    if (sent)
        highlighted.addIfNotAlreadyThere (callsign, false);

    return sent;
}

bool CallsignHighlighter::unhighlight (const juce::String& callsign)
{
    if (link == nullptr)
        return false;

    const auto sent = link->sendHighlightCallsign (callsign, {}, {});

    if (sent)
        highlighted.removeString (callsign, false);

    return sent;
}

bool CallsignHighlighter::clearAll()
{
    if (link == nullptr)
        return false;

    link->sendClearAll();

    bool allCleared = true;

    for (const auto& callsign : highlighted)
        allCleared = link->sendHighlightCallsign (callsign, {}, {}) && allCleared;

    if (allCleared)
        highlighted.clear();

    return allCleared;
}
