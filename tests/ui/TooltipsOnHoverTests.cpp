#include "ui/TooltipsOnHover.h"
#include "support/GuiTestHelpers.h"

namespace
{
    juce::MouseEvent mouseEventAt (juce::Component& component)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, {}, now, 0, false };
    }
}

TEST (TooltipsOnHover, aTooltipWindowLivesOnlyWhileTheMouseIsNearAComponentWithATip)
{
    juce::Component area;
    juce::TextButton play ("play"), noTip ("plain");
    juce::Label label ("label", "text");
    play.setTooltip ("Play sound");

    for (auto* c : std::initializer_list<juce::Component*> { &play, &noTip, &label })
        area.addAndMakeVisible (c);

    TooltipsOnHover tooltips (area);
    EXPECT_FALSE (tooltips.hasTooltipWindow());

    // Components without a tip need no window: nothing asks where the mouse is.
    for (auto* c : std::initializer_list<juce::Component*> { &area, &noTip, &label })
    {
        tooltips.mouseEnter (mouseEventAt (*c));
        tooltips.mouseExit (mouseEventAt (*c));
    }

    EXPECT_FALSE (tooltips.hasTooltipWindow());

    // Over a component with a tip: the window exists, and stays a moment after the mouse has left.
    tooltips.mouseEnter (mouseEventAt (play));
    EXPECT_TRUE (tooltips.hasTooltipWindow());
    tooltips.mouseExit (mouseEventAt (play));
    EXPECT_TRUE (tooltips.hasTooltipWindow());

    // Back on it within the moment: still there after the moment has passed.
    // (A timer started now with the same delay fires after the moment that began when the mouse left.)
    tooltips.mouseEnter (mouseEventAt (play));
    auto momentPassed = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (TooltipsOnHover::lingerMs, [momentPassed] { *momentPassed = true; });
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([momentPassed] { return *momentPassed; }));
    EXPECT_TRUE (tooltips.hasTooltipWindow());

    // Gone for good: so is the window.
    tooltips.mouseExit (mouseEventAt (play));
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! tooltips.hasTooltipWindow(); },
                                                   TooltipsOnHover::lingerMs + 3000));
}
