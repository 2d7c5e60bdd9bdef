/*
 * Builds the folder, speaker and broadcast-mast icons from filled polygons and stroked arcs, in
 * coordinates up to 24, and draws any path scaled into a share of a rectangle. Arcs become
 * outlines, so each icon fills in a single colour.
 */
#include "ui/IconPaths.h"

namespace
{
    constexpr auto pi = juce::MathConstants<float>::pi;

    /** A stroked circular arc around (cx, cy), angles clockwise from 12 o'clock, as a fillable outline. */
    juce::Path arcOutline (float cx, float cy, float radius, float fromAngle, float toAngle, float thickness)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, radius, radius, 0.0f, fromAngle, toAngle, true);

        juce::Path outline;
        // Stroking turns the open arc into a closed shape with rounded ends, which fillPath can
        // draw.
        juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (outline, arc);
        return outline;
    }

    juce::Path polygon (std::initializer_list<juce::Point<float>> corners)
    {
        juce::Path path;
        path.startNewSubPath (*corners.begin());

        for (auto corner : corners)
            path.lineTo (corner);

        path.closeSubPath();
        return path;
    }
}

juce::Path folderIconPath()
{
    const auto outline = polygon ({ { 1.0f, 3.0f }, { 9.0f, 3.0f }, { 11.5f, 5.5f },
                                    { 23.0f, 5.5f }, { 23.0f, 21.0f }, { 1.0f, 21.0f } });

    auto folder = outline.createPathWithRoundedCorners (1.5f);
    folder.setUsingNonZeroWinding (true);
    return folder;
}

juce::Path speakerIconPath()
{
    auto speaker = polygon ({ { 1.0f, 8.5f }, { 6.0f, 8.5f }, { 12.0f, 3.0f },
                              { 12.0f, 21.0f }, { 6.0f, 15.5f }, { 1.0f, 15.5f } });

    // Two sound waves centred on the cone tip (12, 12): radius 4.5 spans 45° to 135° around 3
    // o'clock, and radius 9 spans about 40° to 140°.
    speaker.addPath (arcOutline (12.0f, 12.0f, 4.5f, pi * 0.25f, pi * 0.75f, 2.0f));
    speaker.addPath (arcOutline (12.0f, 12.0f, 9.0f, pi * 0.22f, pi * 0.78f, 2.0f));
    return speaker;
}

juce::Path broadcastIconPath()
{
    constexpr auto cx = 12.0f, cy = 9.0f;

    auto mast = polygon ({ { cx - 1.0f, cy + 3.5f }, { cx + 1.0f, cy + 3.5f }, { cx + 2.5f, 23.0f }, { cx - 2.5f, 23.0f } });
    // A 5-unit ball at (12, 9); the tapering mast starts one unit below it.
    mast.addEllipse (cx - 2.5f, cy - 2.5f, 5.0f, 5.0f);

    // A side of 0.5 centres the arcs at 90° and 1.5 centres them at 270°; each arc reaches 0.22π
    // (about 40°) to either side.
    for (auto side : { 0.5f, 1.5f })   // right, then left
    {
        mast.addPath (arcOutline (cx, cy, 5.5f, pi * (side - 0.22f), pi * (side + 0.22f), 2.0f));
        mast.addPath (arcOutline (cx, cy, 10.0f, pi * (side - 0.22f), pi * (side + 0.22f), 2.0f));
    }

    return mast;
}

void drawIconPath (juce::Graphics& g, const juce::Path& path, juce::Rectangle<int> bounds, juce::Colour colour, float proportion)
{
    // Shrinks about the centre: 24×24 bounds with proportion 0.75 give an 18×18 area at (3, 3).
    const auto area = bounds.toFloat().withSizeKeepingCentre ((float) bounds.getWidth() * proportion,
                                                              (float) bounds.getHeight() * proportion);
    if (area.isEmpty())
        return;

    g.setColour (colour);
    // With true, the aspect ratio is kept, so the icon is centred in the area rather than
    // stretched.
    g.fillPath (path, path.getTransformToScaleToFit (area, true));
}
