#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** Renders components into images (no display needed), reads their pixels and keeps them as test
    artifacts in the build folder, to be looked at. */
namespace snapshot
{
    /** The component as drawn, children included, at scale 1, on a transparent background. */
    inline juce::Image render (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    /** The component drawn over an opaque backdrop, as it would look in the window. */
    inline juce::Image renderOn (juce::Component& component, juce::Colour backdrop)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
        juce::Graphics g (image);
        g.fillAll (backdrop);
        g.drawImageAt (render (component), 0, 0);
        return image;
    }

    /** Saves the image as <name>.png in the build folder's test-artifacts/; returns the file. */
    inline juce::File save (const juce::Image& image, const juce::String& name)
    {
        const auto file = juce::File (SKARVEL_TEST_ARTIFACTS_DIR).getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();

        juce::FileOutputStream out (file);
        EXPECT_TRUE (out.openedOk()) << file.getFullPathName();
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out)) << file.getFullPathName();
        return file;
    }

    /** The highest alpha of any pixel in the area (the whole image when the area is empty). */
    inline int maxAlpha (const juce::Image& image, juce::Rectangle<int> area = {})
    {
        if (area.isEmpty())
            area = image.getBounds();

        int result = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                result = juce::jmax (result, (int) image.getPixelAt (x, y).getAlpha());

        return result;
    }

    /** The smallest rectangle holding every pixel whose alpha is above the threshold. */
    inline juce::Rectangle<int> drawnBounds (const juce::Image& image, int alphaThreshold = 0)
    {
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if ((int) image.getPixelAt (x, y).getAlpha() > alphaThreshold)
                {
                    left = juce::jmin (left, x);   right = juce::jmax (right, x);
                    top = juce::jmin (top, y);     bottom = juce::jmax (bottom, y);
                }

        return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
    }
}
