/*
 * Draws a lamp whose colour follows a boolean juce::Value. The shape is rebuilt on each resize,
 * and a repaint is asked for on every change of the value.
 */
#include "ui/LedVector.h"

LedVector::LedVector()
{
    shape.setUsingNonZeroWinding (true);
    value.addListener (this);
}

LedVector::~LedVector()
{
    value.removeListener (this);
}

void LedVector::paint (juce::Graphics& g)
{
    if (g.getClipBounds().isEmpty())
        return;

    g.setColour ((bool) value.getValue() ? onColour : offColour);
    g.fillPath (shape);
}

void LedVector::resized()
{
    // The largest centred square fits the bounds: a 40 x 20 component gives a 20-px square at x
    // 10.
    const auto side = juce::jmin (getWidth(), getHeight());
    const juce::Rectangle<float> square ((float) (getWidth() - side) / 2.0f, (float) (getHeight() - side) / 2.0f,
                                         (float) side, (float) side);

    shape.clear();

    if (circular)
        shape.addEllipse (square);
    else
        shape.addRectangle (square);

    // A zero-sized component leaves an empty path, which is not transformed.
    if (! shape.isEmpty())
        shape.applyTransform (shape.getTransformToScaleToFit (getLocalBounds().toFloat(), true));
}

void LedVector::valueChanged (juce::Value& changed)
{
    // Only changes to this lamp's own value source cause a repaint.
    if (changed.refersToSameSourceAs (value))
        repaint();
}
