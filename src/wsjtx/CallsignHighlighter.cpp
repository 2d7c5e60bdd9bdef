/*
 * Turns the HighlightBook's planned changes into WSJT-X highlight requests. apply and clear ask
 * the book for the sends needed, and send maps each style to a colour pair and passes it to the
 * link. The book records only the sends that went out, so a failed one is still planned the next
 * time.
 */
#include "wsjtx/CallsignHighlighter.h"

#include "wsjtx/WSJTXInterface.h"

std::pair<juce::Colour, juce::Colour> CallsignHighlighter::getStyleColours (int style)
{
    switch (style)
    {
        case dxCallStyle:     return { juce::Colour (0xffffa500u), juce::Colour (0xff000000u) };
        case otherCallStyle:  return { juce::Colour (0xff006400u), juce::Colour (0xffffffffu) };
        // Two invalid colours make the highlight request that takes a callsign's colour away.
        default:              return { juce::Colour(), juce::Colour() };
    }
}

bool CallsignHighlighter::apply (const juce::String& instance, const HighlightBook::Styles& wanted, bool clearFirst)
{
    JUCE_ASSERT_MESSAGE_THREAD

    return send (instance, book.plan (instance, wanted, clearFirst));
}

bool CallsignHighlighter::clear (const juce::String& instance)
{
    JUCE_ASSERT_MESSAGE_THREAD

    return send (instance, book.planClear (instance));
}

bool CallsignHighlighter::clearEverywhere()
{
    JUCE_ASSERT_MESSAGE_THREAD

    bool allSent = true;

    for (const auto& instance : book.getInstances())
        allSent = clear (instance) && allSent;

    return allSent;
}

juce::StringArray CallsignHighlighter::getHighlightedCallsigns (const juce::String& instance) const
{
    JUCE_ASSERT_MESSAGE_THREAD

    juce::StringArray callsigns;

    for (const auto& entry : book.getColoured (instance))
        callsigns.add (entry.first);

    return callsigns;
}

bool CallsignHighlighter::send (const juce::String& instance, const std::vector<HighlightBook::Send>& sends)
{
    // With no link nothing is recorded, and only an empty plan counts as fully sent.
    if (link == nullptr)
        return sends.empty();

    bool allSent = true;

    for (const auto& s : sends)
    {
        const auto [background, foreground] = getStyleColours (s.style);

        if (link->sendHighlightCallsign (instance, s.callsign, background, foreground))
            book.sent (instance, s);
        else
            allSent = false;
    }

    return allSent;
}
