/*
 * Drives WsjtxTraffic on the calling thread with hand-built WSJT-X records and a clock that the
 * test moves. The Traffic fixture adds one spotted activator, Q1SPOT, and replaces every hook with
 * a lambda that writes a short line into calls; take() hands those lines over and empties the
 * list, so each check sees only what the last record caused. The tests cover which status changes
 * fire which hooks, when a decode moves the cards, when decodes are counted, and what logged
 * contacts and clears pass on.
 */
#include "app/WsjtxTraffic.h"

#include "app/TrafficStores.h"
#include "settings/SettingsIds.h"
#include "spots/SpotTestSupport.h"

// What the receive thread decides, fed WSJT-X records directly: no socket, no message loop.

namespace
{
    // One minute in milliseconds, the step the tests move the clock by.
    constexpr juce::int64 minute = 60000;

    /** A WsjtxTraffic on fresh stores, a clock the test sets, and every hook call written down. */
    struct Traffic : TrafficStores
    {
        // The clock starts at noon UTC today: the current milliseconds are floored to whole days
        // of 86400000 and 12 hours are added. Noon keeps the spot time a minute back and every
        // later step within one UTC day, so decode times taken modulo a day never wrap past
        // midnight.
        Traffic()
            : TrafficStores ((juce::Time::currentTimeMillis() / 86400000) * 86400000 + 12 * 3600000,
                             spottest::makeSettings (30))
        {
            // The operator's callsign, which the "Q9OP Q1SPOT -10" decode is addressed to.
            settings.setProperty (SettingsIds::userCallsign, "Q9OP", nullptr);
            // One spot for Q1SPOT, made known to the roster and to the spotted list so that
            // decodes from that callsign count as a spotted activator being heard.
            spotSource.addSpot (spot (1, "Q1SPOT"));
            roster.updateFromSpot (spotSource.getSpots().getChild (0));
            spotted.update ({ &spotSource }, 120);
        }

        juce::ValueTree spot (juce::int64 id, const juce::String& activator)
        {
            juce::ValueTree s (SpotIds::spot);
            s.setProperty (SpotIds::spotId, id, nullptr);
            s.setProperty (SpotIds::activator, activator, nullptr);
            // The spot is dated one minute before the clock's current reading.
            s.setProperty (SpotIds::time, now - minute, nullptr);
            s.setProperty (SpotIds::locationCode, "Q/AB-001", nullptr);
            return s;
        }

        WSJTXDecode decode (const juce::String& text, juce::int64 at)
        {
            WSJTXDecode d;
            d.isNew = true;
            // A decode's time is milliseconds since UTC midnight, so the clock value is reduced
            // modulo a day; at most 86400000 - 1, it fits in 32 bits.
            d.time = (juce::uint32) (at % 86400000);
            d.header.id = "WSJT-X";
            d.mode = "~";
            d.message = text;
            return d;
        }

        WsjtxTraffic::Hooks hooks()
        {
            WsjtxTraffic::Hooks h;
            h.radioFieldChanged = [this] { calls.add ("radio"); };
            h.cardsChanged = [this] { calls.add ("cards"); };
            h.decodesToCount = [this] { calls.add ("count"); };
            h.transmittingChanged = [this] { calls.add ("tx"); };
            // Only the previous frequency is written down; the flag is ignored.
            h.dialFrequencyChanged = [this] (juce::int64 previous, bool) { calls.add ("dial from " + juce::String (previous)); };
            h.dxCallChanged = [this] (const juce::String& previous) { calls.add ("dx from " + previous); };
            h.qsoLogged = [this] (const WSJTXQSOLogged& qso) { calls.add ("qso " + qso.dxCall); };
            h.adifLogged = [this] (const juce::String& text) { calls.add ("adif " + text); };
            return h;
        }

        juce::StringArray take()
        {
            auto result = calls;
            calls.clear();
            return result;
        }

        spottest::StoreOnlySource spotSource { settings };
        juce::StringArray calls;
        // Declared after spotSource and calls so both exist before traffic is built; the hooks
        // capture this and write into calls.
        WsjtxTraffic traffic { history, roster, follower, spotted, alerts, radio, clock(), hooks() };
    };
}

//==============================================================================
TEST (WsjtxTraffic, aStatusSaysWhatChangedAndTheFirstAfterSilenceShowsTheRadioAgain)
{
    Traffic t;

    WSJTXStatus status;
    status.header.id = "WSJT-X";
    status.dialFrequency = 14'074'000;
    status.mode = "FT8";

    // When offlineBefore is set, radioWentOffline is called first, so the same status arrives as
    // the first one after silence.
    struct Step { const char* name; std::function<void()> change; bool offlineBefore; juce::StringArray expected; };

    // A first status compares against a dial of 0. An unchanged status fires nothing, while after
    // going offline the same status fires radio and cards but no dial change. Transmitting alone
    // fires only "tx", and a dx call change reports the previous call, empty the first time.
    const Step steps[] = {
        { "first",          [] {},                                              false, { "radio", "cards", "dial from 0" } },
        { "same again",     [] {},                                              false, {} },
        { "after silence",  [] {},                                              true,  { "radio", "cards" } },
        { "moved",          [&] { status.dialFrequency = 7'074'000; },         false, { "radio", "cards", "dial from 14074000" } },
        { "mode",           [&] { status.mode = "FT4"; },                       false, { "radio", "cards" } },
        { "transmitting",   [&] { status.transmitting = true; },                false, { "tx" } },
        { "dx call",        [&] { status.dxCall = "Q1SPOT"; },                  false, { "radio", "cards", "dx from " } },
        { "dx call gone",   [&] { status.dxCall = {}; },                        false, { "radio", "cards", "dx from Q1SPOT" } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.change();

        if (step.offlineBefore)
            t.traffic.radioWentOffline();

        t.traffic.statusReceived (status, "127.0.0.1", 2237);
        EXPECT_EQ (t.take().joinIntoString (", "), step.expected.joinIntoString (", "));
        // The radio store keeps the latest status even when no hook fires.
        EXPECT_EQ (t.radio.getLastStatus().dialFrequency, status.dialFrequency);
    }
}

TEST (WsjtxTraffic, aDecodeJoinsTheHistoryAndTheRosterAndMovesTheCardsOnlyWhenASpottedActivatorIsHeardAgain)
{
    Traffic t;
    WSJTXStatus status;
    status.header.id = "WSJT-X";
    status.dialFrequency = 14'074'000;
    status.mode = "FT8";
    t.traffic.statusReceived (status, "127.0.0.1", 2237);
    // Drops the hook calls of the first status, so each step starts from an empty list.
    t.take();

    struct Step { const char* name; const char* text; juce::int64 minutesLater; bool cards; };

    // The clock offsets add up to 0, 1, 2 and 33 minutes. Q1SPOT moves the cards when it is first
    // heard and again 32 minutes after it was last heard, but not one minute after. A callsign
    // that was never spotted never moves them.
    const Step steps[] = {
        { "spotted, never heard",       "CQ Q1SPOT JN47",      0, true },
        { "spotted, heard just now",    "Q9OP Q1SPOT -10",     1, false },
        { "not spotted",                "CQ Q2NOTS JN47",      1, false },
        { "spotted, heard 30 min ago",  "CQ Q1SPOT JN47",     31, true },
    };

    size_t expectedHistory = 0;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        t.now += step.minutesLater * minute;
        t.traffic.decodeReceived (t.decode (step.text, t.now));

        EXPECT_EQ (t.take().contains ("cards"), step.cards);
        // Every decode with a sender joins the history, spotted or not.
        ASSERT_EQ (t.history.size(), ++expectedHistory);
    }

    const auto messages = t.history.messagesFrom ("Q1SPOT");
    // Three of the four decodes came from Q1SPOT.
    ASSERT_EQ (messages.size(), 3u);
    EXPECT_EQ (messages.back().dialFrequency, 14'074'000);
    // Stored with the status's dial frequency and the clock's time, not the decode's own time
    // field.
    EXPECT_EQ (messages.back().receivedTime, t.now);

    const auto record = t.roster.lookUp ("Q1SPOT");
    ASSERT_TRUE (record.has_value());
    // lastCQ holds the CQ message; the reply heard in between did not replace it.
    EXPECT_EQ (record->lastCQ.message, "CQ Q1SPOT JN47");
    // A sender that was never spotted is still added to the roster.
    EXPECT_TRUE (t.roster.lookUp ("Q2NOTS").has_value());

    // A line with no sender is counted but kept nowhere.
    t.traffic.decodeReceived (t.decode ("", t.now));
    EXPECT_EQ (t.history.size(), expectedHistory);
}

TEST (WsjtxTraffic, decodesAreCountedForTheGraphOnlyOnceItHasASeries)
{
    Traffic t;

    // Before startCountingDecodes, neither a decode nor a WSPR decode is counted or fires the
    // count hook.
    t.traffic.decodeReceived (t.decode ("CQ Q2NOTS JN47", t.now));
    t.traffic.wsprDecodeReceived();
    EXPECT_EQ (t.traffic.takeDecodesToCount(), 0);
    EXPECT_TRUE (t.take().isEmpty());

    t.traffic.startCountingDecodes();

    for (int i = 0; i < 3; ++i)
        t.traffic.decodeReceived (t.decode ("CQ Q2NOTS JN47", t.now));

    t.traffic.wsprDecodeReceived();
    // Once counting has started, each decode and each WSPR decode fires the hook once and adds
    // one.
    EXPECT_EQ (t.take(), juce::StringArray ({ "count", "count", "count", "count" }));
    EXPECT_EQ (t.traffic.takeDecodesToCount(), 4);
    // takeDecodesToCount returns the total and resets it to zero.
    EXPECT_EQ (t.traffic.takeDecodesToCount(), 0);
}

TEST (WsjtxTraffic, loggedContactsAndClearsAreHandedOn)
{
    Traffic t;

    WSJTXQSOLogged qso;
    qso.dxCall = "Q1SPOT";
    t.traffic.qsoLoggedReceived (qso);
    t.traffic.loggedAdifReceived ("<call:6>Q1SPOT <eor>");
    // Both logged records reach their hooks unchanged, in arrival order.
    EXPECT_EQ (t.take(), juce::StringArray ({ "qso Q1SPOT", "adif <call:6>Q1SPOT <eor>" }));

    const auto before = t.history.getStartTime();
    t.now += minute;
    t.traffic.clearReceived();
    // A clear restarts the history at the clock's current time.
    EXPECT_EQ (t.history.getStartTime(), t.now);
    EXPECT_NE (t.history.getStartTime(), before);
}
