#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/** The callsigns the program has coloured in each instance's window, in which style, and the sends that bring
    one instance from what it shows to what it should show. Knowing exactly what it coloured where, the program
    never leaves a colour behind and never un-colours a call it did not colour.
    Plain model, no sockets: owned by CallsignHighlighter, used on the message thread.
*/
class HighlightBook final
{
public:
    /** Style 0: the callsign WSJT-X has as its DX call; style 1: a spotted activator on the dial frequency;
        none: the call is un-coloured (sent with both colours invalid, which every WSJT-X version obeys). */
    enum Style
    {
        none = -1,
        dxCallStyle = 0,
        otherCallStyle = 1
    };

    /** Callsign to style. */
    using Styles = std::map<juce::String, int>;

    /** One HighlightCallsign to send. */
    struct Send
    {
        juce::String callsign;
        int style = none;

        bool operator== (const Send& other) const   { return callsign == other.callsign && style == other.style; }
    };

    HighlightBook() = default;

    //==============================================================================
    /** What an instance should show: the spotted activators on its dial frequency and mode (style 1) and its
        DX call (style 0), leaving out every call worked today. */
    static Styles wanted (const juce::StringArray& spottedOnDial, const juce::String& dxCall,
                          const juce::StringArray& workedToday);

    /** The sends that take the instance from what it shows to what is wanted: first an un-colouring of each
        coloured call that is no longer wanted (of every coloured call when clearFirst), then a colouring of
        each wanted call not shown in its style. Nothing is sent for what already shows as wanted. */
    std::vector<Send> plan (const juce::String& instance, const Styles& wanted, bool clearFirst) const;

    /** The sends that un-colour everything the instance shows. */
    std::vector<Send> planClear (const juce::String& instance) const;

    /** A send reached the instance: the book follows it. */
    void sent (const juce::String& instance, const Send& send);

    //==============================================================================
    /** What the instance shows, as far as the program coloured it. */
    Styles getColoured (const juce::String& instance) const;

    /** The instances that show at least one colour of ours. */
    juce::StringArray getInstances() const;

private:
    std::map<juce::String, Styles> coloured;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HighlightBook)
};
