#pragma once

#include "ui/SkarvelLAF.h"

/** A top component carrying the shared look and feel, as the main component and the settings panel do;
    the components under test are its children and must be declared after it. */
struct SkarvelLAFTop final : juce::Component
{
    SkarvelLAFTop()           { setLookAndFeel (&laf.get()); }
    ~SkarvelLAFTop() override { setLookAndFeel (nullptr); }

    juce::SharedResourcePointer<SkarvelLAF> laf;
};
