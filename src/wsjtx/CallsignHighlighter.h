#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

class WSJTXInterface;

/** Keeps track of the callsigns the program has asked WSJT-X to colour, so that they can all be cleared again.
    Process-wide, held through juce::SharedResourcePointer; used on the message thread only.
*/
class CallsignHighlighter final
{
public:
    /** Style 0: the callsign WSJT-X has as its DX call; style 1: any other highlighted callsign. */
    enum Style
    {
        dxCallStyle = 0,
        otherCallStyle = 1
    };

    CallsignHighlighter() = default;

    /** The interface the highlights are sent through (not owned); nullptr makes every operation fail. */
    void setInterface (WSJTXInterface* newInterface) noexcept   { link = newInterface; }
    WSJTXInterface* getInterface() const noexcept               { return link; }

    /** Colours the callsign in WSJT-X with the style's colours and remembers it. Returns the send result. */
    bool highlight (const juce::String& callsign, int style);

    /** Removes WSJT-X's colouring of the callsign and forgets it. Returns the send result. */
    bool unhighlight (const juce::String& callsign);

    /** Drops all highlighting in WSJT-X. The list is emptied only when every callsign was cleared. */
    bool clearAll();

    /** The callsigns highlighted by the program, in the order they were first highlighted. */
    const juce::StringArray& getHighlightedCallsigns() const noexcept   { return highlighted; }

    /** The background and foreground colours of a style; any unknown style has none (both 0). */
    static std::pair<juce::Colour, juce::Colour> getStyleColours (int style);

private:
    WSJTXInterface* link = nullptr;
    juce::StringArray highlighted;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CallsignHighlighter)
};
