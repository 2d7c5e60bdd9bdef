#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <deque>
#include <vector>

/** A bar chart that scrolls to the left as columns are added, the newest column at the right edge; runs
    of columns form series, each drawn in its own colour. The columns are scaled so that the largest value
    kept fills the height; a column of 0 still shows as a stub of pixelsPerValue pixels.

    The main component's band activity graph is a ScrollingGraph<int>: one column per transmit period,
    one series per run of periods on the same band. Owned by its parent; message thread only.
*/
template <typename T>
class ScrollingGraph final : public juce::Component
{
public:
    /** One run of columns in one colour, oldest value first. */
    struct Series
    {
        juce::Colour colour;
        juce::String label;
        std::deque<T> values;
    };

    ScrollingGraph (int capacityToUse, int pixelsPerValueToUse)
        : capacity (capacityToUse), pixelsPerValue (pixelsPerValueToUse)
    {
    }

    //==============================================================================
    /** Appends a series with no values; the next column goes into it. */
    void addSeries (juce::Colour colour, const juce::String& label)
    {
        series.push_back ({ colour, label, {} });
        repaint();
    }

    /** Appends a column of value 0 to the last series, first dropping the oldest value when capacity
        values are kept already (and its series, when that empties it). Nothing happens without series. */
    void startColumn (bool shouldRepaint)
    {
        if (series.empty())
            return;

        if (getNumValues() >= capacity)
        {
            dropLeadingEmptySeries();

            if (! series.front().values.empty())
                series.front().values.pop_front();

            dropLeadingEmptySeries();
        }

        series.back().values.push_back (T {});

        if (shouldRepaint)
            repaint();
    }

    /** Adds amount (1 unless said) to the newest column, or starts the last series with a column of
        that value when it has none yet. Nothing happens without series. */
    void incrementLast (T amount = T (1))
    {
        if (series.empty())
            return;

        auto& values = series.back().values;

        if (values.empty())
            values.push_back (amount);
        else
            values.back() += amount;

        repaint();
    }

    //==============================================================================
    int getNumSeries() const noexcept                   { return (int) series.size(); }
    const Series& getSeries (int index) const           { return series[(size_t) index]; }
    /** The label of the newest series, empty when there is none. */
    juce::String getLastSeriesLabel() const             { return series.empty() ? juce::String() : series.back().label; }

    /** The number of values kept over all series. */
    int getNumValues() const noexcept
    {
        int total = 0;

        for (const auto& s : series)
            total += (int) s.values.size();

        return total;
    }

    //==============================================================================
    void paint (juce::Graphics& g) override
    {
        const auto bounds = getLocalBounds();
        g.fillAll (juce::Colour (0xff000000));
        g.setColour (juce::Colour (0xff8e989b));
        g.drawRect (bounds, 1);

        const auto inner = getHeight() - 2;
        auto x = getWidth() - getNumValues() * pixelsPerValue - 1;

        T max {};
        for (const auto& s : series)
            for (const auto& v : s.values)
                max = std::max (max, v);

        const auto unit = (float) inner / (float) (max > T {} ? max : T (1));

        for (const auto& s : series)
        {
            juce::RectangleList<float> columns;

            for (const auto& v : s.values)
            {
                if (x > 0)
                {
                    const auto height = std::min ((float) inner, (float) v * unit + (float) pixelsPerValue);

                    if (pixelsPerValue > 0 && height > 0.0f)
                        columns.addWithoutMerging ({ (float) x, (float) inner - height + 1.0f, (float) pixelsPerValue, height });
                }

                x += pixelsPerValue;
            }

            g.setColour (s.colour);
            g.fillRectList (columns);
        }
    }

    //==============================================================================
    /** The most values kept over all series together. */
    int capacity;
    /** The width of one column in pixels. */
    int pixelsPerValue;

private:
    /** Removes the oldest series while they hold no values, but never the last one: the next column
        goes into it. */
    void dropLeadingEmptySeries()
    {
        while (series.size() > 1 && series.front().values.empty())
            series.erase (series.begin());
    }

    std::vector<Series> series;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollingGraph)
};
