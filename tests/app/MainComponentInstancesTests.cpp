/*
 * Tests how the main window copes with two programs on the WSJT-X link at once. One peer is the
 * harness's own peer, treated as a WSJT-X rig by sending its captures under rigId; the other is a
 * second LoopbackPeer speaking as JTDX. The helpers at the top build the datagrams each peer
 * sends. describe turns what a peer got back into short strings that tests can compare. Each test
 * runs a table of steps: it advances h.now, sends from one peer, and then checks the radio field,
 * the instance selector and which peer receives Clear, Configure, Reply or highlight datagrams.
 * Between checks, h.receivedBy reads a peer's datagrams; the tests call it and discard the result
 * so that the next check sees only what the next action sends.
 */
#include "app/MainComponentHarness.h"
#include "support/Snapshot.h"
#include "wsjtx/CallsignHighlighter.h"

#include "support/UnsharedUdpPort.h"

// Several programs on the WSJT-X link at once: a WSJT-X 2.6.1 for one radio (its own captures, their id
// rewritten as "--rig-name" does) and JTDX for another, each on its own port of 127.0.0.1. What the operator
// sees, and what each of them receives.

using maintest::Harness;
using maintest::Status;
using maintest::capture;

namespace
{
    // Every rig datagram carries this id, both the captures passed through withId and those built
    // by rigStatus, so the program treats them as one instance; the decode test expects this same
    // text in its history lines.
    const juce::String rigId = "WSJT-X - IC7300";
    // Milliseconds, the unit of h.now, so that "h.now += 16 * second" moves the harness clock
    // 16000 ms.
    const juce::int64 second = 1000, minute = 60000;

    /** The datagram with another sender id in its header. */
    juce::MemoryBlock withId (const juce::MemoryBlock& datagram, const juce::String& id)
    {
        // Header layout read here: three big-endian u32 words at offsets 0, 4 and 8, then the id's
        // u32 length at offset 12, then the id's bytes.
        const auto* bytes = static_cast<const char*> (datagram.getData());
        const auto length = juce::ByteOrder::bigEndianInt (bytes + 12);
        // A length of 0xffffffff marks a null id with no bytes after it, so the body starts right
        // at offset 16; otherwise the body starts after the id bytes, e.g. at 16 + 6 = 22 for a
        // six-byte id.
        const auto idBytes = length == 0xffffffffu ? 0u : (size_t) length;

        // The first three words are copied unchanged, so only the id differs from the capture;
        // utf8 writes the new id with its own length prefix.
        auto result = DatagramBuilder().u32 (juce::ByteOrder::bigEndianInt (bytes))
                                       .u32 (juce::ByteOrder::bigEndianInt (bytes + 4))
                                       .u32 (juce::ByteOrder::bigEndianInt (bytes + 8))
                                       .utf8 (id).block();
        // The body after the old id is appended byte for byte, so every field the capture carried
        // keeps its value and order.
        result.append (bytes + 16 + idBytes, datagram.getSize() - 16 - idBytes);
        return result;
    }

    /** A Status as JTDX 2.2.159 sends it: it ends after the special-operation mode (no frequency tolerance,
        T/R period, configuration name or Tx message). */
    juce::MemoryBlock jtdxStatus (juce::uint64 dial, bool transmitting = false)
    {
        // Field order matches the Status layout up to the special-operation byte: dial, mode, DX
        // call, report, Tx mode, then the Tx-enabled, transmitting and decoding flags, the two
        // audio offsets, three null strings, a flag, a null string, a flag and the mode byte.
        // transmitting is the only field a caller can vary besides the dial.
        return DatagramBuilder().header (1, 2, "JTDX")
                   .u64 (dial).utf8 ("FT8").utf8 ("").utf8 ("-15").utf8 ("FT8")
                   .boolean (true).boolean (transmitting).boolean (false)
                   .u32 (1500).u32 (1500)
                   .nullString().nullString().nullString()
                   .boolean (false).nullString().boolean (false).u8 (0)
                   .block();
    }

    /** A Status of the rig as WSJT-X 2.6.1 writes it. */
    juce::MemoryBlock rigStatus (juce::uint64 dial, const juce::String& mode = "FT8", const juce::String& dxCall = {})
    {
        // Only the id, dial, mode and DX call are set; every other field keeps maintest::Status's
        // default, so two calls with equal arguments produce equal datagrams.
        Status s;
        s.id = rigId;
        s.dialFrequency = dial;
        s.mode = mode;
        s.dxCall = dxCall;
        return s.datagram();
    }

    /** What a peer received, one entry per datagram: "Clear", "Configure Q1AAA", "Q1AAA 1" (highlighted in
        style 1), "Q1AAA off" (un-highlighted), or the type number of anything else. */
    juce::StringArray describe (const std::vector<juce::MemoryBlock>& datagrams)
    {
        juce::StringArray texts;

        for (const auto& d : datagrams)
        {
            juce::MemoryInputStream in (d, false);
            // The first two words (magic and schema) are skipped; the third is the message type
            // that the branches below switch on.
            in.readIntBigEndian();
            in.readIntBigEndian();
            const auto type = in.readIntBigEndian();
            const auto readText = [&in]
            {
                const auto length = (juce::uint32) in.readIntBigEndian();

                // Null (0xffffffff) and zero length both read as an empty string, so the result
                // cannot tell them apart.
                if (length == 0xffffffffu || length == 0)
                    return juce::String();

                juce::MemoryBlock text;
                in.readIntoMemoryBlock (text, (ssize_t) length);
                return text.toString();
            };
            // The sender id is read and dropped so that the stream sits at the first field of the
            // message body.
            readText();   // our id

            if (type == 3)
            {
                texts.add ("Clear");
            }
            else if (type == 15)
            {
                // Configure fields before the DX call are skipped in order (mode, frequency
                // tolerance, submode, fast-mode byte, T/R period, Rx DF). Only the DX call that
                // follows is reported.
                readText(); in.readIntBigEndian(); readText(); in.readByte(); in.readIntBigEndian(); in.readIntBigEndian();
                texts.add ("Configure " + readText());
            }
            else if (type == 13)
            {
                const auto callsign = readText();
                int style = -1;

                // The whole datagram is compared with the highlight the program would send for
                // style 0 and for style 1. Any other colours, including the empty ones of an
                // un-highlight, leave style at -1 and read as "off".
                for (const auto candidate : { 0, 1 })
                    if (d == wsjtx::makeHighlightCallsign ("Skarvel", callsign, CallsignHighlighter::getStyleColours (candidate).first,
                                                           CallsignHighlighter::getStyleColours (candidate).second))
                        style = candidate;

                // For example, a highlight of Q1AAA in style 1 yields "Q1AAA 1", and one with
                // other colours yields "Q1AAA off".
                texts.add (callsign + (style < 0 ? juce::String (" off") : " " + juce::String (style)));
            }
            else
            {
                texts.add ("type " + juce::String (type));
            }
        }

        return texts;
    }

    bool pressDelete (MainComponent& main)
    {
        // Returns whether MainComponent handled the key, so callers can assert the Delete key is
        // bound before checking what it sent.
        return main.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    }

    /** Picks the selector's entry with this text (as the operator would). */
    void choose (juce::ComboBox& selector, const juce::String& text)
    {
        // An exact text match is needed, except that "Auto" matches any entry starting with
        // "Auto", whatever the label adds after it. sendNotificationSync runs the selector's
        // change handler before this returns; if no entry matches, the selection stays as it was.
        for (int i = 0; i < selector.getNumItems(); ++i)
            if (selector.getItemText (i) == text || (text == "Auto" && selector.getItemText (i).startsWith ("Auto")))
                selector.setSelectedId (selector.getItemId (i), juce::sendNotificationSync);
    }
}

//==============================================================================
TEST (MainComponentInstances, theProgramFollowsTheActiveInstanceAndAnswersEachAtItsOwnAddress)
{
    Harness h;
    auto& rig = h.wsjtx;
    // A second peer on its own port, so the test can check which address each reply reaches.
    LoopbackPeer jtdx;
    auto& main = *h.main;

    // The rig starts: WSJT-X 2.6.1's own heartbeat and status.
    ASSERT_TRUE (h.sendFrom (rig, withId (capture ("00_Heartbeat_schema2.hex"), rigId)));
    ASSERT_TRUE (h.sendFrom (rig, withId (capture ("01_Status_after_Configure_K1ABC_FN42.hex"), rigId)));
    EXPECT_EQ (main.getRadioField().getText(), "14.074.000 FT8");
    // The selector stays hidden until a second instance has been heard.
    EXPECT_FALSE (main.getInstanceSelector().isVisible()) << "one program: no choice to make";
    // Pins the length of the shortened JTDX Status, so a builder change that adds or drops a field
    // fails here and not somewhere later in the steps.
    ASSERT_EQ (jtdxStatus (7074000).getSize(), 83u);

    // After each event: the radio the window shows, and who receives the operator's Clear (Delete key).
    struct Step
    {
        // Printed through SCOPED_TRACE so a failure names the step.
        const char* what;
        std::function<void()> act;
        const char* radio;
        // The peer expected to receive the Clear; the other peer must receive nothing for that
        // step.
        LoopbackPeer* clearGoesTo;
        bool selectorShown;
    };

    // Each step moves the clock forward a second before it sends, so the latest change wins Auto.
    // A rig heartbeat alone does not change the followed instance, but a new mode or JTDX starting
    // to transmit does. While the rig is pinned, JTDX's band change is recorded but not shown
    // until Auto is chosen again. In the last step the rig has sent nothing for 16 s, and the
    // selector hides.
    const Step steps[] =
    {
        { "JTDX starts on 40 m, the latest to change",
          [&] { h.now += second; h.sendFrom (jtdx, maintest::heartbeat ("JTDX")); h.sendFrom (jtdx, jtdxStatus (7074000)); },
          "7.074.000 FT8", &jtdx, true },
        { "a heartbeat from the rig redirects nothing",
          [&] { h.now += second; h.sendFrom (rig, withId (capture ("00_Heartbeat_schema2.hex"), rigId)); },
          "7.074.000 FT8", &jtdx, true },
        { "the rig changes mode",
          [&] { h.now += second; h.sendFrom (rig, rigStatus (14074000, "FT4", "K1ABC")); },
          "14.074.000 FT4", &rig, true },
        { "JTDX transmits",
          [&] { h.now += second; h.sendFrom (jtdx, jtdxStatus (7074000, true)); },
          "7.074.000 FT8", &jtdx, true },
        { "the operator pins the rig",
          [&] { choose (main.getInstanceSelector(), rigId); h.settle(); },
          "14.074.000 FT4", &rig, true },
        { "JTDX changes band while the rig is pinned",
          [&] { h.now += second; h.sendFrom (jtdx, jtdxStatus (10136000)); },
          "14.074.000 FT4", &rig, true },
        { "back to following the active one",
          [&] { choose (main.getInstanceSelector(), "Auto"); h.settle(); },
          "10.136.000 FT8", &jtdx, true },
        { "the rig falls silent for 16 s",
          [&] { h.now += 16 * second; h.sendFrom (jtdx, maintest::heartbeat ("JTDX")); main.tick(); h.settle(); },
          "10.136.000 FT8", &jtdx, false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // Runs the event, and then checks the window before any key is pressed.
        step.act();
        EXPECT_EQ (main.getRadioField().getText(), step.radio);
        EXPECT_EQ (main.getInstanceSelector().isVisible(), step.selectorShown);

        // Discards whatever each peer received from the event itself, so the checks below see only
        // the Clear.
        h.receivedBy (rig);
        h.receivedBy (jtdx);
        ASSERT_TRUE (pressDelete (main));

        // Whichever peer is not expected to get the Clear must get nothing.
        auto& other = step.clearGoesTo == &rig ? jtdx : rig;
        EXPECT_EQ (describe (h.receivedBy (*step.clearGoesTo)), juce::StringArray ("Clear"));
        EXPECT_TRUE (h.receivedBy (other).empty());
    }

    // A card's Configure goes to the instance followed; a Reply to the one that decoded the line.
    ASSERT_TRUE (main.getLink().sendConfigure ("Q1AAA", "JN35"));
    // By now the rig has fallen silent and JTDX is followed, so the card's Configure, with DX call
    // Q1AAA, goes to JTDX.
    EXPECT_EQ (describe (h.receivedBy (jtdx)), juce::StringArray ("Configure Q1AAA"));

    h.now += second;
    // A fresh rig heartbeat, one second on, so the rig is heard again before the Reply is sent.
    ASSERT_TRUE (h.sendFrom (rig, withId (capture ("00_Heartbeat_schema2.hex"), rigId)));
    const auto cq = withId (capture ("02_Decode_new_CQ_K1ABC_FN42.hex"), rigId);
    // The decode is parsed from a rig capture carrying rigId, so the Reply must reach the rig even
    // though JTDX is the followed instance.
    auto decode = std::get<WSJTXDecode> (*wsjtx::decodeDatagram (cq.getData(), cq.getSize()));
    ASSERT_TRUE (main.getLink().sendReply (decode));
    EXPECT_EQ (h.receivedBy (rig).size(), 1u);
    EXPECT_TRUE (h.receivedBy (jtdx).empty());
}

//==============================================================================
TEST (MainComponentInstances, highlightsFollowTheSpotsOneCallAtATime)
{
    Harness h;
    // Spots on the default 14.074 MHz dial are highlighted; Q3CCC on 7.074 is not at first. Q5EEE
    // at 29 minutes is just inside the age limit until the clock moves on 2 minutes.
    h.addSotaSpot ({ 1, "Q1AAA", h.now - 2 * minute, "14.074", "FT8", "Q1/AB-001" });
    h.addSotaSpot ({ 2, "Q2BBB", h.now - 3 * minute, "14.074", "FT8", "Q1/AB-002" });
    h.addSotaSpot ({ 3, "Q3CCC", h.now - 4 * minute, "7.074",  "FT8", "Q1/AB-003" });
    h.addSotaSpot ({ 5, "Q5EEE", h.now - 29 * minute, "14.074", "FT8", "Q1/AB-005" });
    h.settle();

    auto& main = *h.main;
    // A later QRT spot for Q2BBB, 30 s old, that un-highlights it when added.
    auto qrt = spottest::SotaSpot { 10, "Q2BBB", h.now - 30 * second, "14.074", "FT8", "Q1/AB-002" };
    qrt.type = "QRT";

    // Each step and exactly the highlight requests WSJT-X receives for it, in order.
    const struct
    {
        const char* what;
        std::function<void()> act;
        // The exact list, in order, that describe must make of everything the peer received during
        // the step; an empty list means nothing was sent.
        juce::StringArray received;
    } steps[] =
    {
        { "the first status on 20 m",            [&] { h.send (Status {}.datagram()); },                                    { "Q1AAA 1", "Q2BBB 1", "Q5EEE 1" } },
        { "the same status again",               [&] { h.send (Status {}.datagram()); },                                    {} },
        { "Q2BBB goes QRT",                      [&] { h.addSotaSpot (qrt); h.settle(); },                                  { "Q2BBB off" } },
        { "Q1AAA moves to 40 m",                 [&] { h.addSotaSpot ({ 11, "Q1AAA", h.now - 20 * second, "7.074", "FT8", "Q1/AB-001" }); h.settle(); },
                                                                                                                           { "Q1AAA off" } },
        { "a new spot on the dial",              [&] { h.addSotaSpot ({ 12, "Q4DDD", h.now.load(), "14.074", "FT8", "Q1/AB-004" }); h.settle(); },
                                                                                                                           { "Q4DDD 1" } },
        { "W9XYZ spotted on the dial",           [&] { h.addSotaSpot ({ 13, "W9XYZ", h.now.load(), "14.074", "FT8", "W9/IL-001" }); h.settle(); },
                                                                                                                           { "W9XYZ 1" } },
        { "W9XYZ worked today",                  [&] { h.send (maintest::loggedOnTheDayOf (capture ("05_QSOLogged.hex"), h.now)); },                            { "W9XYZ off" } },
        { "Q5EEE's spot passes the maximum age", [&] { h.now += 2 * minute; main.tick(); h.settle(); },                     { "Q5EEE off" } },
        { "the filter is switched on",           [&] { main.getFilterToggle().triggerClick(); h.settle(); },                { "Q4DDD off", "Q4DDD 1" } },
        { "the dial moves to 40 m",              [&] { Status s; s.dialFrequency = 7074000; h.send (s.datagram()); },        { "Q4DDD off", "Q1AAA 1", "Q3CCC 1" } },
        { "Q3CCC's spot is removed",             [&] { auto& spots = main.getSotaSpots().getSpots();
                                                       // Removing the child from the spots tree directly,
                                                       // as a source removing a spot would, must still
                                                       // un-highlight the call after settle.
                                                       spots.removeChild (spots.getChildWithProperty (SpotIds::activator, "Q3CCC"), nullptr);
                                                       h.settle(); },                                                       { "Q3CCC off" } },
        { "the DX call is selected",             [&] { Status s; s.dialFrequency = 7074000; s.dxCall = "Q1AAA"; h.send (s.datagram()); },
                                                                                                                           { "Q1AAA 0" } },
        { "highlighting is switched off",        [&] { main.getSettings().setProperty (SettingsIds::highlightSpots, false, nullptr); h.settle(); },
                                                                                                                           { "Q1AAA off" } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.act();
        // h.received() returns what the harness peer got since the previous call, so each step is
        // checked on its own datagrams.
        EXPECT_EQ (describe (h.received()), step.received);
    }

    // Nothing is coloured any more: quitting sends nothing.
    h.main = nullptr;
    // Only Q1AAA was still coloured, and highlighting-off already cleared it, so destroying the
    // main component finds nothing to un-highlight.
    EXPECT_TRUE (h.received().empty());
}

TEST (MainComponentInstances, coloursStayOnlyInTheFollowedWindowAndGoFromOneThatComesBack)
{
    Harness h;
    auto& rig = h.wsjtx;
    // JTDX's own peer: highlights must go only to the window of the instance being followed.
    LoopbackPeer jtdx;
    h.addSotaSpot ({ 1, "Q1AAA", h.now - 2 * minute, "14.074", "FT8", "Q1/AB-001" });
    h.addSotaSpot ({ 3, "Q3CCC", h.now - 4 * minute, "7.074",  "FT8", "Q1/AB-003" });
    h.settle();

    // toRig and toJtdx list what each peer must receive in the step, in describe's form.
    const struct
    {
        const char* what;
        std::function<void()> act;
        juce::StringArray toRig, toJtdx;
    } steps[] =
    {
        { "the rig on 20 m",                     [&] { h.sendFrom (rig, rigStatus (14074000)); },                  { "Q1AAA 1" }, {} },
        { "JTDX on 40 m takes over",             [&] { h.now += second; h.sendFrom (jtdx, jtdxStatus (7074000)); }, { "Q1AAA off" }, { "Q3CCC 1" } },
        { "JTDX falls silent, the rig follows",  [&] { h.now += 10 * second; h.sendFrom (rig, rigStatus (14074000));
                                                       // The second rig Status comes 17 s after JTDX's last
                                                       // datagram; with the tick, the rig becomes the
                                                       // followed instance. Q1AAA is coloured in it again,
                                                       // while JTDX, silent, is sent nothing.
                                                       h.now += 7 * second; h.sendFrom (rig, rigStatus (14074000));
                                                       h.main->tick(); h.settle(); },                              { "Q1AAA 1" }, {} },
        { "the rig selects a DX call",           [&] { h.now += second; h.sendFrom (rig, rigStatus (14074000, "FT8", "K1ABC")); },
                                                                                                                   { "K1ABC 0" }, {} },
        { "JTDX comes back: its colour goes",    [&] { h.now += second; h.sendFrom (jtdx, maintest::heartbeat ("JTDX")); },
                                                                                                                   {}, { "Q3CCC off" } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.act();
        // Both peers are read every step, so a highlight sent to the wrong window fails the step
        // that sent it.
        EXPECT_EQ (describe (h.receivedBy (rig)), step.toRig);
        EXPECT_EQ (describe (h.receivedBy (jtdx)), step.toJtdx);
    }
}

//==============================================================================
TEST (MainComponentInstances, decodesFromEveryInstanceKnowWhichOneHeardThem)
{
    Harness h;
    auto& rig = h.wsjtx;
    LoopbackPeer jtdx;
    h.addSotaSpot ({ 1, "Q1AAA", h.now - 2 * minute, "14.074", "FT8", "Q1/AB-001" });
    h.settle();

    // JTDX listens on 40 m; the rig, tuned last, has selected the activator.
    ASSERT_TRUE (h.sendFrom (jtdx, jtdxStatus (7074000)));
    h.now += second;
    // Sent a second after JTDX's Status, so the rig is followed, and its DX call Q1AAA selects the
    // activator.
    ASSERT_TRUE (h.sendFrom (rig, rigStatus (14074000, "FT8", "Q1AAA")));
    // The window size behind the snapshot below and the detail panel layout.
    h.main->setSize (710, 750);

    // Both decodes share the same time of day, 15 s before now, and differ only in SNR and sender
    // id, so the history must keep them apart by instance.
    const auto t = maintest::msOfDay (h.now - 15 * second);
    ASSERT_TRUE (h.sendFrom (rig, maintest::decode ("CQ SOTA Q1AAA JN35", t, -5, rigId)));
    ASSERT_TRUE (h.sendFrom (jtdx, maintest::decode ("CQ SOTA Q1AAA JN35", t, -12, "JTDX")));
    h.settle();

    // The shared history is used here as the program uses it, so the check reads what the decodes
    // stored.
    juce::SharedResourcePointer<DataMessageHistory> history;
    const auto messages = history->messagesFrom ("Q1AAA");
    ASSERT_EQ (messages.size(), 2u);
    // Messages are in arrival order: the rig's first, then JTDX's.
    EXPECT_EQ (messages[0].instance, rigId);
    EXPECT_EQ (messages[0].dialFrequency, 14074000) << "each line has the frequency of the program that heard it";
    EXPECT_EQ (messages[1].instance, "JTDX");
    EXPECT_EQ (messages[1].dialFrequency, 7074000);

    auto* panel = h.main->getDetailPanel();
    ASSERT_NE (panel, nullptr);
    // refresh and updateMessageHistoryDisplay are called directly so the text is up to date before
    // it is read.
    panel->refresh();
    panel->updateMessageHistoryDisplay();
    const auto lines = panel->getMessageHistory().getText();
    // With two instances known, each history line ends with its instance id in parentheses, after
    // two spaces.
    EXPECT_TRUE (lines.contains ("CQ SOTA Q1AAA JN35  (WSJT-X - IC7300)")) << lines;
    EXPECT_TRUE (lines.contains ("CQ SOTA Q1AAA JN35  (JTDX)")) << lines;
    // The last-heard label names the instance of the most recent decode, JTDX here.
    EXPECT_TRUE (panel->getLastHeardLabel().getText().endsWith ("(JTDX)")) << panel->getLastHeardLabel().getText();
    EXPECT_TRUE (h.main->getCardStack().getCard (0)->getSortFacts().heard);

    snapshot::save (snapshot::render (*h.main), "main-component-two-instances");

    // With one program left the names go.
    h.now += 16 * second;
    // Only the rig speaks after 16 s, so the tick drops JTDX and only one instance remains.
    ASSERT_TRUE (h.sendFrom (rig, withId (capture ("00_Heartbeat_schema2.hex"), rigId)));
    h.main->tick();
    h.settle();
    // The panel must be the same object, updated in place, not a new one.
    ASSERT_EQ (h.main->getDetailPanel(), panel);
    EXPECT_FALSE (panel->getMessageHistory().getText().contains ("(JTDX)"));
    // The line now ends right after the message text, with no instance name.
    EXPECT_TRUE (panel->getMessageHistory().getText().contains ("CQ SOTA Q1AAA JN35\n"));
}

//==============================================================================
TEST (MainComponentInstances, aPortHeldByAnotherProgramShowsInTheRadioFieldUntilItIsFree)
{
   #if JUCE_WINDOWS
    // Skipped on Windows, where the helper cannot hold the port exclusively.
    GTEST_SKIP() << "holds the port with a POSIX socket that refuses to share it";
   #else
    // Another program holds the port and does not share it (no address reuse).
    testhelpers::UnsharedUdpPort holder;
    const int held = holder.getPort();
    ASSERT_GT (held, 0);

    // The settings point the link at the held port. The last two arguments set the start time and
    // the retry period, which the log line below quotes as 100 ms.
    Harness h ([held] (juce::ValueTree& s) { s.setProperty (SettingsIds::udpPort, held, nullptr); },
               juce::Time::currentTimeMillis(), 100);

    // The radio field shows the address it failed to bind instead of a frequency.
    const auto shown = "NO UDP 127.0.0.1:" + juce::String (held);
    EXPECT_EQ (h.main->getRadioField().getText(), shown);
    // The tooltip carries the system's reason for the failed bind.
    EXPECT_TRUE (h.main->getRadioField().getTooltip().contains ("Address already in use"));
    snapshot::save (snapshot::render (*h.main), "main-component-port-held");

    // Re-read on each call, since the log grows while the message loop runs.
    const auto logText = [&h] { return h.folder.folder.getChildFile ("Skarvel.log").loadFileAsString(); };
    EXPECT_TRUE (logText().contains ("WSJT-X link: cannot listen on 127.0.0.1:" + juce::String (held)
                                     + " (Address already in use); trying again every 100 ms")) << logText();

    // The other program quits: the link listens again, the field says so, and WSJT-X is heard.
    holder.release();
    // Each loop pass ticks the component, so the retry runs until the bind succeeds and the field
    // shows the offline state of a link with no WSJT-X yet.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { h.main->tick(); return h.main->getRadioField().getText() == "WSJT-X OFFLINE"; }));
    // The receive thread writes the line just after it clears the problem the field shows.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return logText().contains ("WSJT-X link: listening on 127.0.0.1:"
                                                                                    + juce::String (held) + " now"); }))
        << logText();

    // The harness sends to the port it is given, so its datagrams must now go to the port the link
    // bound.
    h.port = held;
    ASSERT_TRUE (h.send (Status {}.datagram()));
    EXPECT_EQ (h.main->getRadioField().getText(), "14.074.000 FT8");
   #endif
}
