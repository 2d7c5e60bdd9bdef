/*
 * Drives RadioInstances, which keeps one record per header id with its address, port, last status
 * and time last heard, through heartbeats, statuses, expiry ticks and pins. After each event the
 * tests check which id is followed and what the returned Update reports. The first test shows
 * which events count as activity, how a pin overrides activity, and how expiry after 16 s of
 * silence frees both. The second checks the stored records and their order, and the third floods
 * the set with new ids to show that the cap spares the followed instance.
 */
#include "wsjtx/RadioInstances.h"

#include <gtest/gtest.h>

namespace
{
    // Builds a minimal FT8 status in which only id, dial frequency, DX call and transmit flag
    // vary, so any activity a step shows comes from a change in one of those fields.
    WSJTXStatus status (const juce::String& id, juce::uint64 dial, const juce::String& dxCall = {}, bool transmitting = false)
    {
        WSJTXStatus s;
        s.header.id = id;
        s.dialFrequency = dial;
        s.mode = "FT8";
        s.dxCall = dxCall;
        s.transmitting = transmitting;
        return s;
    }
}

// Two programs on the link, "WSJT-X - IC7300" from port 50001 and "JTDX" from port 50002: after each event,
// the instance followed, and what the event did.
TEST (RadioInstances, followsTheMostRecentlyActiveInstanceOrThePinnedOne)
{
    const juce::String rig = "WSJT-X - IC7300", jtdx = "JTDX";

    enum Kind { heartbeat, statusOf, expire, pin };

    // Kind picks the call, time is the clock in ms passed to it, and followed is the id expected
    // afterwards; cameBack and pinAccepted default to the usual case, so only the exceptional rows
    // spell them out.
    struct Step
    {
        const char* what;
        Kind kind;
        juce::String id;
        juce::int64 time;
        WSJTXStatus status;
        const char* followed;
        bool cameBack = false;
        bool pinAccepted = true;
    };

    // Expiry trace: the rig is last heard at 8000 and the second program at 9000, so the rig
    // survives 23999 and drops at exactly 24000, 16000 ms later, and the other drops at 25000; the
    // limit is inclusive. Releasing the pin at 9000 falls back to the latest activity, the second
    // program's band change, not to the rig.
    const Step steps[] =
    {
        { "the first heartbeat",                        heartbeat, rig,  0,     {},                                  "WSJT-X - IC7300" },
        { "a second program: a tie, the latest heard",  heartbeat, jtdx, 1000,  {},                                  "JTDX" },
        { "the first status counts as activity",        statusOf,  rig,  2000,  status (rig, 14074000),              "WSJT-X - IC7300" },
        { "JTDX's first status",                        statusOf,  jtdx, 3000,  status (jtdx, 7074000),              "JTDX" },
        { "the same status is no activity",             statusOf,  rig,  4000,  status (rig, 14074000),              "JTDX" },
        { "a new DX call",                              statusOf,  rig,  5000,  status (rig, 14074000, "K1ABC"),     "WSJT-X - IC7300" },
        { "JTDX transmits",                             statusOf,  jtdx, 6000,  status (jtdx, 7074000, {}, true),    "JTDX" },
        { "and stops: still the latest activity",       statusOf,  jtdx, 7000,  status (jtdx, 7074000),              "JTDX" },
        { "a heartbeat is no activity",                 heartbeat, rig,  8000,  {},                                  "JTDX" },
        { "the operator pins the rig",                  pin,       rig,  8000,  {},                                  "WSJT-X - IC7300" },
        { "JTDX changes band while the rig is pinned",  statusOf,  jtdx, 9000,  status (jtdx, 10136000),             "WSJT-X - IC7300" },
        { "a pin on an unknown program is refused",     pin,       "X",  9000,  {},                                  "WSJT-X - IC7300", false, false },
        { "the pin is released",                        pin,       {},   9000,  {},                                  "JTDX" },
        { "not yet 16 s of silence",                    expire,    {},   23999, {},                                  "JTDX" },
        { "the rig drops out after 16 s",               expire,    {},   24000, {},                                  "JTDX" },
        { "a pin on an instance gone is refused",       pin,       rig,  24000, {},                                  "JTDX", false, false },
        { "JTDX drops out: nothing is followed",        expire,    {},   25000, {},                                  "" },
        { "the rig comes back",                         heartbeat, rig,  26000, {},                                  "WSJT-X - IC7300", true },
    };

    RadioInstances instances;
    int port = 50001;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        RadioInstances::Update update;
        // Every id but the second program's, including "X" and the empty pin id, uses 50001, so
        // the rig's return at 26000 counts as a comeback only because it had expired, not because
        // its port changed.
        port = step.id == jtdx ? 50002 : 50001;

        switch (step.kind)
        {
            // Only heard and statusReceived return an Update; expire and pin leave it
            // default-constructed, which is why their rows expect cameBack to be false.
            case heartbeat: update = instances.heard (step.id, "127.0.0.1", port, step.time); break;
            case statusOf:  update = instances.statusReceived (step.status, "127.0.0.1", port, step.time); break;
            case expire:    instances.expire (step.time); break;
            case pin:       EXPECT_EQ (instances.pin (step.id), step.pinAccepted); break;
        }

        EXPECT_EQ (instances.getFollowedId(), juce::String (step.followed));
        EXPECT_EQ (update.cameBack, step.cameBack);
    }

    // With nothing online, messages still go to the instance followed last.
    RadioInstances quiet;
    // Heard at 0 and expired at 16000: the followed id goes empty, but the target id keeps the
    // last followed instance.
    quiet.heard (jtdx, "127.0.0.1", 50002, 0);
    quiet.expire (16000);
    EXPECT_EQ (quiet.getFollowedId(), "");
    EXPECT_EQ (quiet.getTargetId(), "JTDX");
    EXPECT_FALSE (quiet.getFollowed().has_value());
}

TEST (RadioInstances, keepsEachInstancesStatusAddressAndPort)
{
    RadioInstances instances;
    // A status from an id never heard before creates its record, so a status alone marks it new
    // and changes the online set.
    auto update = instances.statusReceived (status ("WSJT-X", 14074000, "K1ABC"), "127.0.0.1", 50001, 1000);
    EXPECT_TRUE (update.isNew);
    EXPECT_TRUE (update.onlineSetChanged);

    update = instances.statusReceived (status ("JTDX", 7074000), "127.0.0.1", 50002, 2000);
    EXPECT_TRUE (update.onlineSetChanged);
    EXPECT_EQ (instances.getNumOnline(), 2);

    const auto wsjtx = instances.find ("WSJT-X");
    ASSERT_TRUE (wsjtx.has_value());
    EXPECT_EQ (wsjtx->port, 50001);
    EXPECT_EQ (wsjtx->status.dialFrequency, 14074000u);
    EXPECT_EQ (wsjtx->status.dxCall, "K1ABC");
    // The second status is the latest activity, so the followed record is the second program's, at
    // 7074000 Hz.
    EXPECT_EQ (instances.getFollowed()->status.dialFrequency, 7074000u);

    // The online instances in the order first heard.
    const auto online = instances.getOnline();
    ASSERT_EQ (online.size(), 2u);
    EXPECT_EQ (online[0].id, "WSJT-X");
    EXPECT_EQ (online[1].id, "JTDX");

    // Heard again from the same place: nothing new. From another port (a restart): it came back, and
    // whatever it showed is no longer known.
    update = instances.heard ("WSJT-X", "127.0.0.1", 50001, 3000);
    EXPECT_FALSE (update.cameBack || update.isNew || update.onlineSetChanged);
    // The same id from another port replaces the stored port and flags a comeback, just as an
    // expiry does.
    update = instances.heard ("WSJT-X", "127.0.0.1", 50009, 4000);
    EXPECT_TRUE (update.cameBack);
    EXPECT_EQ (instances.find ("WSJT-X")->port, 50009);

    // A pinned instance that drops out releases the pin.
    ASSERT_TRUE (instances.pin ("WSJT-X"));
    // expire returns the ids it drops. The second program was last heard at 2000, so it is 17000
    // ms silent at 19000. The first id, refreshed at 4000, is only 15000 ms silent and stays, pin
    // intact. At 20000 it reaches 16000 ms and drops, and that releases the pin.
    EXPECT_EQ (instances.expire (19000), juce::StringArray ("JTDX"));
    EXPECT_EQ (instances.getPinnedId(), "WSJT-X");
    EXPECT_EQ (instances.expire (20000), juce::StringArray ("WSJT-X"));
    EXPECT_TRUE (instances.getPinnedId().isEmpty());
    EXPECT_EQ (instances.getNumOnline(), 0);
}

TEST (RadioInstances, aStreamOfNewIdsPushesOutTheOldestButNeverTheFollowedOne)
{
    RadioInstances instances;
    instances.statusReceived (status ("WSJT-X", 14074000), "127.0.0.1", 50001, 0);
    ASSERT_TRUE (instances.pin ("WSJT-X"));

    // Every ghost is a new id heard after the pinned status at time 0, so by age alone the pinned
    // instance would be the first one pushed out.
    for (int i = 0; i < 100; ++i)
        instances.heard ("ghost " + juce::String (i), "127.0.0.1", 40000 + i, 1000 + i);

    EXPECT_EQ ((size_t) instances.getNumOnline(), RadioInstances::maxInstances);
    EXPECT_EQ (instances.getFollowedId(), "WSJT-X");
    // The newest ghost survives and the earliest is gone, so the cap evicts from the oldest
    // non-followed entries.
    EXPECT_TRUE (instances.find ("ghost 99").has_value());
    EXPECT_FALSE (instances.find ("ghost 0").has_value());
}
