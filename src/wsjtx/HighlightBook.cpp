/*
 * Keeps, for each instance id, the callsigns the program coloured and their style, and turns a
 * wanted set into the HighlightCallsign sends that reach it. wanted() builds the target and plan()
 * compares it with the book. sent() updates the book as each send is reported, so the book changes
 * only after a send has gone out.
 */
#include "wsjtx/HighlightBook.h"

HighlightBook::Styles HighlightBook::wanted (const juce::StringArray& spottedOnDial, const juce::String& dxCall,
                                             const juce::StringArray& workedToday)
{
    Styles styles;

    for (const auto& callsign : spottedOnDial)
        if (callsign.isNotEmpty() && ! workedToday.contains (callsign))
            styles[callsign] = otherCallStyle;

    // The DX call is written after the spotted calls, so a call that is both ends in style 0. For
    // example, spotted {A, B}, DX B and worked {A} give {B: 0}.
    if (dxCall.isNotEmpty() && ! workedToday.contains (dxCall))
        styles[dxCall] = dxCallStyle;

    return styles;
}

std::vector<HighlightBook::Send> HighlightBook::plan (const juce::String& instance, const Styles& wanted,
                                                      bool clearFirst) const
{
    std::vector<Send> sends;
    const auto shown = getColoured (instance);
    Styles remaining;

    for (const auto& [callsign, style] : shown)
    {
        // Un-colourings go first. For example, shown {A:1, B:1} and wanted {B:0, C:1} give A none,
        // then B 0 and C 1.
        if (clearFirst || wanted.count (callsign) == 0)
            sends.push_back ({ callsign, none });
        else
            remaining[callsign] = style;
    }

    for (const auto& [callsign, style] : wanted)
    {
        const auto it = remaining.find (callsign);

        if (it == remaining.end() || it->second != style)
            sends.push_back ({ callsign, style });
    }

    return sends;
}

std::vector<HighlightBook::Send> HighlightBook::planClear (const juce::String& instance) const
{
    return plan (instance, {}, true);
}

void HighlightBook::sent (const juce::String& instance, const Send& send)
{
    if (send.style == none)
    {
        const auto it = coloured.find (instance);

        if (it == coloured.end())
            return;

        it->second.erase (send.callsign);

        // Dropping an emptied instance keeps getInstances() to instances that still show a colour.
        if (it->second.empty())
            coloured.erase (it);
    }
    else
    {
        coloured[instance][send.callsign] = send.style;
    }
}

HighlightBook::Styles HighlightBook::getColoured (const juce::String& instance) const
{
    const auto it = coloured.find (instance);
    return it != coloured.end() ? it->second : Styles();
}

juce::StringArray HighlightBook::getInstances() const
{
    juce::StringArray instances;

    for (const auto& entry : coloured)
        instances.add (entry.first);

    return instances;
}
