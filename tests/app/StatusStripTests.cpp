#include "app/StatusStrip.h"
#include "support/GuiTestHelpers.h"

// The radio field and the lamp agree: whenever WSJT-X comes back, the field shows the radio at once.

namespace
{
    struct Strip
    {
        juce::SharedResourcePointer<SkarvelLAF> laf;
        RadioStatus radio;
        StatusStrip strip { radio, *laf };

        juce::String field()    { return strip.getRadioField().getText(); }
        bool lampLit()          { return (bool) strip.getLinkIndicator().value.getValue(); }

        /** Runs the message loop until the field and the lamp say the same about WSJT-X. */
        bool settlesOn (const juce::String& text, bool lit)
        {
            return testhelpers::runMessageLoopUntil ([&] { return field() == text && lampLit() == lit; });
        }
    };
}

TEST (StatusStrip, theRadioFieldFollowsTheLinkWhicheverComesFirst)
{
    Strip s;
    EXPECT_EQ (s.field(), StatusStrip::offlineText);

    // A heartbeat before any Status: the lamp is lit and there is no radio to show yet.
    s.radio.markAlive();
    EXPECT_TRUE (s.settlesOn ({}, true));

    WSJTXStatus status;
    status.dialFrequency = 14'074'000;
    status.mode = "FT8";
    s.radio.setLastStatus (status);
    s.strip.radioChanged();
    EXPECT_TRUE (s.settlesOn ("14.074.000 FT8", true));

    // Silence: offline.
    s.radio.timerCallback();
    EXPECT_TRUE (s.settlesOn (StatusStrip::offlineText, false));

    // A heartbeat (or an unchanged Status) that lands just after the silence limit passed: back online,
    // the field shows the radio as last heard without waiting for a changed Status.
    s.radio.markAlive();
    EXPECT_TRUE (s.settlesOn ("14.074.000 FT8", true));

    // Offline and online again before the message loop runs: the last word wins on both.
    s.radio.timerCallback();
    s.radio.markAlive();
    EXPECT_TRUE (s.settlesOn ("14.074.000 FT8", true));

    // A Status update asked for while online, then silence before it is shown: the field ends offline.
    s.strip.radioChanged();
    s.radio.timerCallback();
    EXPECT_TRUE (s.settlesOn (StatusStrip::offlineText, false));
    ASSERT_TRUE (testhelpers::runPostedWork (2));   // the update asked for has run, and left it so
    EXPECT_EQ (s.field(), StatusStrip::offlineText);
}
