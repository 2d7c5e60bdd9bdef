#pragma once

#include "support/TestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What only the GUI tests need besides the shared helpers: a check for a display to open windows on. */
namespace testhelpers
{
    /** True when an X display is there to open windows on (the test command starts Xvfb). */
    inline bool hasDisplay()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    }
}

/** Skips a test that needs a window when there is no display. */
#define SKARVEL_REQUIRE_DISPLAY() \
    if (! testhelpers::hasDisplay()) GTEST_SKIP() << "needs a display (scripts/test starts Xvfb)"
