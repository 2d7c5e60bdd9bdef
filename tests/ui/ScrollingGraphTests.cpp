#include "support/Snapshot.h"
#include "ui/ScrollingGraph.h"

namespace
{
    const juce::Colour black (0xff000000), outline (0xff8e989b);
    const juce::Colour band20m (0xffffa500), band40m (0xff1e90ff);

    std::vector<int> valuesOf (const ScrollingGraph<int>& graph, int seriesIndex)
    {
        const auto& values = graph.getSeries (seriesIndex).values;
        return { values.begin(), values.end() };
    }

    /** The graph of the main window: 359 x 35, 2 pixels per column. */
    struct MainWindowGraph
    {
        MainWindowGraph() { graph.setSize (359, 35); }

        ScrollingGraph<int> graph { 1280, 2 };
    };
}

//==============================================================================
TEST (ScrollingGraph, withoutSeriesItDrawsOnlyTheBlackAreaAndOutline)
{
    MainWindowGraph g;
    g.graph.startColumn (true);
    g.graph.incrementLast();
    EXPECT_EQ (g.graph.getNumSeries(), 0);
    EXPECT_EQ (g.graph.getLastSeriesLabel(), "");

    const auto image = snapshot::render (g.graph);

    const juce::Point<int> outlinePoints[] = { { 0, 0 }, { 358, 34 }, { 0, 17 }, { 200, 0 } };
    for (auto p : outlinePoints)
        EXPECT_EQ (image.getPixelAt (p.x, p.y), outline) << p.toString();

    for (int x = 1; x < 358; ++x)
        for (int y = 1; y < 34; ++y)
            ASSERT_EQ (image.getPixelAt (x, y), black) << x << "," << y;
}

TEST (ScrollingGraph, columnsAndIncrementsGoToTheLastSeries)
{
    ScrollingGraph<int> graph (1280, 2);

    graph.addSeries (band20m, "20m");
    graph.incrementLast();   // no column yet: the first one is created with 1
    graph.incrementLast();
    graph.startColumn (false);
    graph.incrementLast();
    graph.addSeries (band40m, "40m");
    graph.startColumn (false);

    EXPECT_EQ (graph.getNumSeries(), 2);
    EXPECT_EQ (graph.getLastSeriesLabel(), "40m");
    EXPECT_EQ (valuesOf (graph, 0), (std::vector<int> { 2, 1 }));
    EXPECT_EQ (valuesOf (graph, 1), (std::vector<int> { 0 }));
    EXPECT_EQ (graph.getNumValues(), 3);
}

TEST (ScrollingGraph, atCapacityTheOldestColumnGoesAndAnEmptiedSeriesWithIt)
{
    ScrollingGraph<int> graph (1280, 2);
    graph.setSize (359, 35);

    graph.addSeries (band20m, "20m");
    graph.startColumn (false);
    graph.incrementLast();
    graph.addSeries (band40m, "40m");

    for (int i = 0; i < 1279; ++i)
        graph.startColumn (false);

    ASSERT_EQ (graph.getNumValues(), 1280);
    ASSERT_EQ (graph.getNumSeries(), 2);

    graph.startColumn (false);   // the 1281st column: the 20m series loses its only column, and goes
    EXPECT_EQ (graph.getNumValues(), 1280);
    ASSERT_EQ (graph.getNumSeries(), 1);
    EXPECT_EQ (graph.getSeries (0).label, "40m");

    graph.startColumn (false);
    EXPECT_EQ (graph.getNumValues(), 1280);
    EXPECT_EQ (graph.getNumSeries(), 1);
}

TEST (ScrollingGraph, theCapacityRuleKeepsTheSeriesThatTakesTheNewColumn)
{
    // Capacity 2, so every column pushes one out. A series that never got a column goes with the oldest
    // value, and the last series is never removed, even when it loses its last value.
    ScrollingGraph<int> graph (2, 1);
    graph.addSeries (band20m, "20m");
    graph.startColumn (false);
    graph.startColumn (false);
    graph.addSeries (band40m, "40m");
    graph.addSeries (juce::Colours::grey, "");
    graph.startColumn (false);

    ASSERT_EQ (graph.getNumSeries(), 3);
    EXPECT_EQ (valuesOf (graph, 0), (std::vector<int> { 0 }));
    EXPECT_EQ (valuesOf (graph, 1), (std::vector<int> {}));

    graph.startColumn (false);
    ASSERT_EQ (graph.getNumSeries(), 1);
    EXPECT_EQ (graph.getLastSeriesLabel(), "");
    EXPECT_EQ (valuesOf (graph, 0), (std::vector<int> { 0, 0 }));

    ScrollingGraph<int> single (1, 2);
    single.addSeries (band20m, "20m");
    single.startColumn (false);
    single.incrementLast();
    single.startColumn (false);
    ASSERT_EQ (single.getNumSeries(), 1);
    EXPECT_EQ (valuesOf (single, 0), (std::vector<int> { 0 }));
}

TEST (ScrollingGraph, at359PixelsOnlyTheNewest178ColumnsAreDrawnAsStubs)
{
    MainWindowGraph g;
    g.graph.addSeries (band20m, "20m");

    for (int i = 0; i < 200; ++i)
        g.graph.startColumn (false);

    const auto image = snapshot::render (g.graph);
    snapshot::save (image, "scrolling-graph-200-zero-columns");

    // First column at x = 359 - 400 - 1 = -42; the columns from x = 2 to x = 356 are drawn.
    int drawnColumns = 0;
    for (int x = 1; x < 358; ++x)
        if (image.getPixelAt (x, 33) == band20m)
            ++drawnColumns;

    EXPECT_EQ (drawnColumns / 2, 178);
    EXPECT_EQ (image.getPixelAt (1, 33), black);     // the column at x = 0 is not drawn
    EXPECT_EQ (image.getPixelAt (2, 33), band20m);
    EXPECT_EQ (image.getPixelAt (357, 33), band20m); // the newest ends just inside the outline
    EXPECT_EQ (image.getPixelAt (358, 33), outline);

    // All values 0: each column is a 2-pixel stub on the bottom.
    for (int x : { 2, 180, 357 })
    {
        EXPECT_EQ (image.getPixelAt (x, 32), band20m) << x;
        EXPECT_EQ (image.getPixelAt (x, 31), black) << x;
        EXPECT_EQ (image.getPixelAt (x, 34), outline) << x;
    }
}

TEST (ScrollingGraph, twoSeriesInTheirColoursScaledToTheLargestValue)
{
    MainWindowGraph g;
    auto& graph = g.graph;

    graph.addSeries (band40m, "40m");
    for (int column = 0; column < 60; ++column)
    {
        graph.startColumn (false);
        for (int i = 0; i < (column * 7) % 11; ++i)
            graph.incrementLast();
    }

    graph.addSeries (band20m, "20m");
    for (int column = 0; column < 40; ++column)
    {
        graph.startColumn (false);
        for (int i = 0; i < 4 + (column * 5) % 12; ++i)   // the largest value is 15
            graph.incrementLast();
    }

    const auto image = snapshot::render (graph);
    snapshot::save (image, "scrolling-graph-two-series");

    // 100 columns: 40m from x = 158 to 277, 20m from x = 278 to 357.
    const auto firstX = 359 - 100 * 2 - 1;
    EXPECT_EQ (firstX, 158);
    EXPECT_EQ (image.getPixelAt (firstX - 1, 33), black);
    EXPECT_EQ (image.getPixelAt (firstX, 33), band40m);
    EXPECT_EQ (image.getPixelAt (firstX + 119, 33), band40m);
    EXPECT_EQ (image.getPixelAt (firstX + 120, 33), band20m);
    EXPECT_EQ (image.getPixelAt (357, 33), band20m);

    // The 20m column of value 15 (column 7 of the series) fills the inner height, from y = 1.
    const auto tallestX = firstX + (60 + 7) * 2;
    EXPECT_EQ (graph.getSeries (1).values[7], 15);
    EXPECT_EQ (image.getPixelAt (tallestX, 1), band20m);
    EXPECT_EQ (image.getPixelAt (tallestX, 0), outline);
    EXPECT_EQ (image.getPixelAt (tallestX - 1, 1), black);   // its neighbour is shorter
}
