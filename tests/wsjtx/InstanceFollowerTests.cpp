#include "wsjtx/InstanceFollower.h"
#include "wsjtx/WSJTXInterface.h"

#include <gtest/gtest.h>

namespace
{
    WSJTXStatus status (const juce::String& id, juce::uint64 dial, const juce::String& dxCall = {})
    {
        WSJTXStatus s;
        s.header.id = id;
        s.dialFrequency = dial;
        s.mode = "FT8";
        s.dxCall = dxCall;
        return s;
    }
}

TEST (InstanceFollower, theRadioStatusAndTheLinkFollowOneInstanceAndEachKeepsItsFrequencies)
{
    RadioStatus radioStatus;
    WSJTXInterface link;
    InstanceFollower follower (radioStatus, &link);

    auto change = follower.status (status ("WSJT-X", 14074000), "127.0.0.1", 50001, 1000);
    EXPECT_TRUE (change.followsAnother);
    EXPECT_TRUE (change.frequencyChanged());
    EXPECT_EQ (radioStatus.getLastStatus().dialFrequency, 14074000u);
    EXPECT_EQ (link.getTarget(), "WSJT-X");

    // JTDX's first status: it is followed now, and what the program shows changes with it.
    change = follower.status (status ("JTDX", 7074000), "127.0.0.1", 50002, 2000);
    EXPECT_TRUE (change.followsAnother);
    EXPECT_EQ (change.previous.dialFrequency, 14074000u);
    EXPECT_EQ (change.current.dialFrequency, 7074000u);
    EXPECT_EQ (link.getTarget(), "JTDX");

    // The same status from WSJT-X, now not followed: nothing changes for the program.
    change = follower.status (status ("WSJT-X", 14074000), "127.0.0.1", 50001, 3000);
    EXPECT_FALSE (change.followsAnother || change.radioChanged());
    EXPECT_EQ (radioStatus.getLastStatus().dialFrequency, 7074000u);

    // Pinned, WSJT-X is followed whatever JTDX does; its DX call changes for the program.
    follower.status (status ("WSJT-X", 14074000, "K1ABC"), "127.0.0.1", 50001, 3500);
    change = follower.pin ("WSJT-X");
    EXPECT_FALSE (change.followsAnother) << "its DX call had already made it the active one";
    change = follower.status (status ("JTDX", 10136000), "127.0.0.1", 50002, 4000);
    EXPECT_FALSE (change.radioChanged());
    EXPECT_EQ (follower.getFollowedId(), "WSJT-X");

    // A decoded line gets the frequency of the program that decoded it, whatever the other one was on meanwhile
    // (JTDX's two frequencies may fall in the same millisecond here: either is its own).
    const auto now = juce::Time::currentTimeMillis();
    EXPECT_EQ (follower.dialFrequencyOf ("WSJT-X", now - 100, now), 14074000);
    const auto jtdx = follower.dialFrequencyOf ("JTDX", now - 100, now);
    EXPECT_TRUE (jtdx == 7074000 || jtdx == 10136000) << jtdx;
    EXPECT_EQ (follower.dialFrequencyOf ("nobody", 0, 1), 0);

    // Both fall silent: nothing is followed, the program keeps the last status, and messages still go to it.
    change = follower.expire (30000);
    EXPECT_EQ (change.dropped, juce::StringArray ({ "WSJT-X", "JTDX" }));
    EXPECT_TRUE (change.onlineSetChanged);
    EXPECT_FALSE (change.radioChanged());
    EXPECT_EQ (radioStatus.getLastStatus().dialFrequency, 14074000u);
    EXPECT_EQ (link.getTarget(), "WSJT-X");

    // One comes back: its colours are no longer known.
    change = follower.heartbeat ({ { 0, 2, 0, "JTDX" }, 3, "2.2.159", {} }, "127.0.0.1", 50002, 31000);
    EXPECT_EQ (change.cameBack, "JTDX");
}
