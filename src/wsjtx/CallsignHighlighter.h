#pragma once

#include "wsjtx/HighlightBook.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

class WSJTXInterface;

/** Colours callsigns in the windows of the programs on the WSJT-X link and takes the colours away again,
    instance by instance, keeping in a HighlightBook exactly what it coloured where. Colour is taken away
    with a highlight whose colours are both invalid, one callsign at a time: WSJT-X 2.6.1 does not know
    the clear-all request and keeps every colour until its callsign is un-highlighted.
    Process-wide, held through juce::SharedResourcePointer; used on the message thread only.
*/
class CallsignHighlighter final
{
public:
    /** Style 0: the callsign WSJT-X has as its DX call; style 1: any other highlighted callsign. */
    static constexpr int dxCallStyle = HighlightBook::dxCallStyle;
    static constexpr int otherCallStyle = HighlightBook::otherCallStyle;

    CallsignHighlighter() = default;

    /** The interface the highlights are sent through (not owned); nullptr makes every operation fail. */
    void setInterface (WSJTXInterface* newInterface) noexcept   { link = newInterface; }
    WSJTXInterface* getInterface() const noexcept               { return link; }

    /** Brings the instance's window to the wanted colouring (un-colouring everything first when clearFirst),
        sending only what differs from what it shows. True when every send went out; the book keeps what did. */
    bool apply (const juce::String& instance, const HighlightBook::Styles& wanted, bool clearFirst = false);

    /** Takes away every colour the program put in the instance's window. True when every send went out. */
    bool clear (const juce::String& instance);

    /** Takes away every colour the program put in any window (when the program quits). */
    bool clearEverywhere();

    /** The callsigns the program has coloured in the instance's window, in alphabetical order. */
    juce::StringArray getHighlightedCallsigns (const juce::String& instance) const;

    const HighlightBook& getBook() const noexcept   { return book; }

    /** The background and foreground colours of a style; any unknown style has none (both invalid, 0). */
    static std::pair<juce::Colour, juce::Colour> getStyleColours (int style);

private:
    bool send (const juce::String& instance, const std::vector<HighlightBook::Send>& sends);

    WSJTXInterface* link = nullptr;
    HighlightBook book;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CallsignHighlighter)
};
