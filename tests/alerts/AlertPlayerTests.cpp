#include "support/CapturingLogger.h"
#include "support/GuiTestHelpers.h"
#include "alerts/StandInAudioDevice.h"

#include "activators/ActivatorRoster.h"
#include "logs/HunterLog.h"
#include "alerts/AlertPlayer.h"
#include "settings/SettingsIds.h"
#include "spots/SpotRecord.h"
#include "wsjtx/RadioStatus.h"

namespace
{
    // All times are milliseconds; the fixture's clock starts at startTime.
    constexpr juce::int64 startTime = 1'800'000'000'000;
    constexpr juce::int64 minute = 60 * 1000;

    juce::ValueTree makeSpot (const juce::String& activator, juce::int64 time, juce::int64 frequency,
                              const juce::String& reference = "QQ/AB-001", bool qrt = false)
    {
        juce::ValueTree spot (SpotIds::spot);
        spot.setProperty (SpotIds::program, SpotProgram::sota, nullptr);
        spot.setProperty (SpotIds::time, time, nullptr);
        spot.setProperty (SpotIds::activator, activator, nullptr);
        // With a frequency of 0 the property is left out rather than stored as zero.
        if (frequency > 0)   // 0: a spot without a frequency, as the sources store it
            spot.setProperty (SpotIds::frequency, frequency, nullptr);

        spot.setProperty (SpotIds::mode, "FT8", nullptr);
        spot.setProperty (SpotIds::locationCode, reference, nullptr);
        spot.setProperty (SpotIds::isQRT, qrt, nullptr);
        return spot;
    }

    // Seven types; neededReference is not among them, so enableAll leaves it off and played()
    // never reports it.
    const AlertType allTypes[] = { AlertType::anyActivatorHeard, AlertType::newActivator, AlertType::callingMe,
                                   AlertType::selectedActivatorHeard, AlertType::selectedActivatorQSY,
                                   AlertType::selectedActivatorQRT, AlertType::txWatchdog };

    /** An alert player on a fresh settings tree, roster and contact list, with a clock the test moves. */
    class AlertPlayerTest : public ::testing::Test
    {
    protected:
        // alertEnableSetting gives the settings property that switches a type on or off.
        void enable (AlertType type, bool on = true)   { settings.setProperty (alertEnableSetting (type), on, nullptr); }
        void enableAll()                               { for (auto type : allTypes) enable (type); }
        void set (const juce::Identifier& id, const juce::var& value) { settings.setProperty (id, value, nullptr); }
        void advance (juce::int64 ms)                  { now += ms; }

        /** WSJT-X reports this DX call (the selected activator). */
        void select (const juce::String& dxCall)
        {
            WSJTXStatus status;
            status.dxCall = dxCall;
            radio.setLastStatus (status);
        }

        /** The types that started a sound since the last call. */
        juce::StringArray played()
        {
            juce::StringArray names;

            for (auto type : allTypes)
            {
                const auto last = player.getLastPlayed (type);

                // A type counts as newly sounded when it has a time and that time differs from the
                // one last seen; a held-back try leaves the time alone, so it is not reported.
                if (last.has_value() && (! seen.count (type) || seen[type] != *last))
                {
                    names.add (alertName (type));
                    seen[type] = *last;
                }
            }

            return names;
        }

        juce::ValueTree settings { SettingsIds::SKARVEL_SETTINGS };
        ActivatorRoster roster;
        HunterLog contacts;
        RadioStatus radio;
        juce::int64 now = startTime;
        // The clock reads now on each call, so advance and direct assignments to now move the
        // player's time.
        AlertPlayer player { settings, roster, contacts, radio, [this] { return now; } };
        std::map<AlertType, juce::int64> seen;
    };
}

//==============================================================================
TEST_F (AlertPlayerTest, fiveSecondLimitPerTypeRunsFromTheLastSoundStarted)
{
    enableAll();

    // t = 0 here is startTime; the limit counts from the start of the last sound of the same type.
    EXPECT_TRUE (player.playAlert (AlertType::anyActivatorHeard));   // t = 0
    advance (3000);
    EXPECT_FALSE (player.playAlert (AlertType::anyActivatorHeard));  // t = 3 s: held back
    EXPECT_TRUE (player.playAlert (AlertType::callingMe));           // another type sounds at once
    advance (1999);
    EXPECT_FALSE (player.playAlert (AlertType::anyActivatorHeard));  // t = 4.999 s
    advance (1);
    // Exactly 5000 ms after the last start is enough; the held-back tries at 3000 and 4999 ms
    // recorded no time.
    EXPECT_TRUE (player.playAlert (AlertType::anyActivatorHeard));   // t = 5 s: the held-back tries did not extend it
    EXPECT_EQ (player.getLastPlayed (AlertType::anyActivatorHeard), startTime + 5000);
    EXPECT_EQ (player.getLastPlayed (AlertType::callingMe), startTime + 3000);

    // The wall clock set back an hour does not silence the type for an hour.
    now = startTime - 60 * minute;
    // The clock now reads an hour before the last sound; a negative elapsed time does not count as
    // inside the five seconds.
    EXPECT_TRUE (player.playAlert (AlertType::anyActivatorHeard));
}

TEST_F (AlertPlayerTest, muteAllAndTheEnableSettingsGateEveryAlert)
{
    // Nothing is enabled by default; codes outside the table never play.
    for (auto type : allTypes)
        EXPECT_FALSE (player.playAlert (type));

    EXPECT_FALSE (player.playAlert (static_cast<AlertType> (7)));
    EXPECT_FALSE (player.playAlert (static_cast<AlertType> (-1)));

    enableAll();
    set (SettingsIds::muteAll, true);

    for (auto type : allTypes)
        EXPECT_FALSE (player.playAlert (type));

    WSJTXStatus status;
    status.txWatchdog = true;
    player.alertForStatus (status);
    // The decision still names the type while muted; only the sound is withheld, as the empty
    // played() shows.
    EXPECT_EQ (player.alertForDecode ("Q1AAA", "Q9ZZZ", "CQ SOTA Q1AAA JN47", true), AlertType::anyActivatorHeard);
    EXPECT_TRUE (played().isEmpty());

    // Settings read back from the file hold text.
    set (SettingsIds::muteAll, "0");
    set (alertEnableSetting (AlertType::txWatchdog), "1");
    player.alertForStatus (status);
    EXPECT_EQ (played(), juce::StringArray ("TX Watchdog"));

    advance (10'000);
    // Ten seconds later, so the limit is not what keeps this silent: a status without the watchdog
    // raises no alert.
    status.txWatchdog = false;
    player.alertForStatus (status);
    EXPECT_TRUE (played().isEmpty());
}

//==============================================================================
TEST_F (AlertPlayerTest, decodeDecisionFollowsItsOrder)
{
    set (SettingsIds::userCallsign, "Q9ZZZ");
    set (SettingsIds::muteIfWorked, true);
    set (SettingsIds::includePotaSpots, true);

    // Q1AAA's spot is at the reference where it was worked, so muteIfWorked applies to it; Q2BBB
    // is spotted but not worked.
    roster.updateFromSpot (makeSpot ("Q1AAA", startTime, 14'062'000, "QQ/AB-001"));
    roster.updateFromSpot (makeSpot ("Q2BBB", startTime, 14'062'000, "QQ/AB-002"));
    contacts.addContact ("Q1AAA", startTime, 14'075'000, "FT8", SpotProgram::sota, "QQ/AB-001");   // Q1AAA worked at its summit

    struct Case
    {
        const char* description;
        const char* sender; const char* receiver; const char* text; bool spotted; const char* dxCall;
        std::optional<AlertType> expected;
    };

    // The cases trace the order: calling me, then worked-and-muted, then the selected activator,
    // then spotted, then CQ SOTA or CQ POTA.
    const Case cases[] = {
        { "calling me comes before muted-worked",
          "Q1AAA", "Q9ZZZ", "Q9ZZZ Q1AAA -10", true, "Q1AAA", AlertType::callingMe },
        { "a worked activator is silent, even when selected",
          "Q1AAA", "Q8YYY", "CQ SOTA Q1AAA JN47", true, "Q1AAA", std::nullopt },
        { "selected comes before any",
          "Q2BBB", "", "CQ Q2BBB JN47", true, "Q2BBB", AlertType::selectedActivatorHeard },
        { "spotted",
          "Q2BBB", "Q8YYY", "Q8YYY Q2BBB R-05", true, "Q7XXX", AlertType::anyActivatorHeard },
        { "CQ SOTA from an unspotted station",
          "Q3CCC", "", "CQ SOTA Q3CCC JN47", false, "", AlertType::anyActivatorHeard },
        { "CQ POTA while POTA spots are included",
          "Q3CCC", "", "CQ POTA Q3CCC JN47", false, "", AlertType::anyActivatorHeard },
        { "CQ sota is not CQ SOTA",
          "Q3CCC", "", "CQ sota Q3CCC JN47", false, "", std::nullopt },
        { "plain CQ from an unspotted station",
          "Q3CCC", "", "CQ Q3CCC JN47", false, "", std::nullopt },
        { "receiver differs in case from my call",
          "Q3CCC", "q9zzz", "q9zzz Q3CCC -10", false, "", std::nullopt },
    };

    for (const auto& c : cases)
    {
        // Enabling again and moving ten seconds on for each case keeps the five-second limit from
        // holding any case back.
        enableAll();
        advance (10'000);
        select (c.dxCall);
        EXPECT_EQ (player.alertForDecode (c.sender, c.receiver, c.text, c.spotted), c.expected) << c.description;

        const auto sounded = played();
        EXPECT_EQ (sounded.size(), c.expected.has_value() ? 1 : 0) << c.description;
        if (c.expected.has_value())
        {
            EXPECT_EQ (sounded[0], alertName (*c.expected)) << c.description;
        }
    }
}

TEST_F (AlertPlayerTest, myCallIsComparedAsWSJTXWritesCallsigns)
{
    enable (AlertType::callingMe);

    // However the tree came to hold it, the operator's call meets WSJT-X's upper case.
    struct Case { const char* myCall; const char* decoded; };
    // The setting is trimmed and upper-cased before it is compared with the receiver WSJT-X
    // decoded.
    const Case cases[] = { { " q9zzz ", "Q9ZZZ" }, { "Q9ZZZ", "Q9ZZZ" }, { "gb100rsgb", "GB100RSGB" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.myCall);
        set (SettingsIds::userCallsign, c.myCall);
        advance (10'000);
        EXPECT_EQ (player.alertForDecode ("Q1AAA", c.decoded, c.decoded + juce::String (" Q1AAA -10"), false),
                   AlertType::callingMe);
    }
}

TEST_F (AlertPlayerTest, decodeDecisionStepsThatAreSwitchedOff)
{
    set (SettingsIds::userCallsign, "Q9ZZZ");
    enable (AlertType::anyActivatorHeard);

    // Calling me while that alert is off, from a spotted activator: "Any Activator Heard".
    EXPECT_EQ (player.alertForDecode ("Q1AAA", "Q9ZZZ", "Q9ZZZ Q1AAA -10", true), AlertType::anyActivatorHeard);

    // With no callsign of my own, calling-me never sounds, whatever its enable says.
    enable (AlertType::callingMe);
    set (SettingsIds::userCallsign, "");
    advance (10'000);
    // With no callsign of its own, the player treats no receiver as calling me, not even an empty
    // one.
    EXPECT_EQ (player.alertForDecode ("Q1AAA", "", "Q1AAA 73", false), std::nullopt);

    // CQ POTA only counts while POTA spots are included; CQ SOTA always.
    set (SettingsIds::includePotaSpots, false);
    EXPECT_EQ (player.alertForDecode ("Q3CCC", "", "CQ POTA Q3CCC", false), std::nullopt);
    EXPECT_EQ (player.alertForDecode ("Q3CCC", "", "CQ SOTA Q3CCC", false), AlertType::anyActivatorHeard);

    // CQ SOTA stops the decision even when its alert is off: nothing sounds.
    enable (AlertType::anyActivatorHeard, false);
    advance (10'000);
    // Discards earlier sounds so the next played() shows only what this decode started.
    played();
    // The type is still returned: CQ SOTA ends the decision at its step even with that alert
    // switched off.
    EXPECT_EQ (player.alertForDecode ("Q3CCC", "", "CQ SOTA Q3CCC", false), AlertType::anyActivatorHeard);
    EXPECT_TRUE (played().isEmpty());
}

TEST_F (AlertPlayerTest, mutedWhenWorkedOnlyAtTheReferenceOfTheCurrentSpot)
{
    set (SettingsIds::muteIfWorked, true);
    enable (AlertType::anyActivatorHeard);

    roster.updateFromSpot (makeSpot ("Q1AAA", startTime, 14'062'000, "QQ/AB-001"));
    contacts.addContact ("Q1AAA", startTime, 14'075'000, "FT8", SpotProgram::sota, "QQ/AB-001");
    // Muted because the roster's reference for Q1AAA matches a contact logged at that reference.
    EXPECT_EQ (player.alertForDecode ("Q1AAA", "", "CQ Q1AAA", true), std::nullopt);

    // The activator moves to another summit: it sounds again.
    roster.updateFromSpot (makeSpot ("Q1AAA", startTime + 60 * minute, 14'062'000, "QQ/AB-002"));
    EXPECT_EQ (player.alertForDecode ("Q1AAA", "", "CQ Q1AAA", true), AlertType::anyActivatorHeard);

    // With muteIfWorked off a worked activator sounds too.
    roster.updateFromSpot (makeSpot ("Q1AAA", startTime + 61 * minute, 14'062'000, "QQ/AB-001"));
    set (SettingsIds::muteIfWorked, false);
    advance (10'000);
    EXPECT_EQ (player.alertForDecode ("Q1AAA", "", "CQ Q1AAA", true), AlertType::anyActivatorHeard);
}

TEST_F (AlertPlayerTest, twoSpottedDecodesThreeSecondsApartGiveOneSoundASixthSecondGivesTwo)
{
    enable (AlertType::anyActivatorHeard);
    enable (AlertType::callingMe);
    set (SettingsIds::userCallsign, "Q9ZZZ");

    // Both sound in the same millisecond because the limit is kept separately for each type.
    player.alertForDecode ("Q1AAA", "", "CQ Q1AAA", true);
    player.alertForDecode ("Q5EEE", "Q9ZZZ", "Q9ZZZ Q5EEE -01", false);   // same second, other type
    EXPECT_EQ (played(), juce::StringArray ({ "Any Activator Heard", "Someone Is Calling Me" }));

    advance (3000);
    // Three seconds after the last Any Activator Heard: held back, and no time recorded.
    player.alertForDecode ("Q2BBB", "", "CQ Q2BBB", true);
    EXPECT_TRUE (played().isEmpty());

    advance (3000);
    // Six seconds after the first sound, and the held-back try at three seconds did not restart
    // the limit.
    player.alertForDecode ("Q3CCC", "", "CQ Q3CCC", true);
    EXPECT_EQ (played(), juce::StringArray ("Any Activator Heard"));
}

//==============================================================================
TEST_F (AlertPlayerTest, spotTriggerForTheSelectedActivator)
{
    // neededReference is left off here, so a spot to an unworked summit adds nothing to the
    // results.
    enableAll();

    struct Case { const char* description; juce::int64 previous; juce::int64 next; bool qrt; const char* dxCall; const char* expected; };

    // A QSY needs a change of more than 3000 Hz in either direction (|14'065'001 − 14'062'000| =
    // 3001); a QRT spot reports QRT and not QSY.
    const Case cases[] = {
        { "3000 Hz is no QSY",                14'062'000, 14'065'000, false, "Q1AAA", nullptr },
        { "3001 Hz is a QSY",                 14'062'000, 14'065'001, false, "Q1AAA", "Selected Activator QSY" },
        { "a move down counts the same",      14'065'001, 14'062'000, false, "Q1AAA", "Selected Activator QSY" },
        { "QRT and no QSY",                   14'062'000, 7'032'000,  true,  "Q1AAA", "Selected Activator QRT" },
        { "a previous frequency of 0",        0,          7'032'000,  false, "Q1AAA", nullptr },
        { "a new spot without a frequency",   14'062'000, 0,          false, "Q1AAA", nullptr },
        { "not the selected activator",       14'062'000, 7'032'000,  false, "Q7XXX", nullptr },
        { "the DX call compares exactly",     14'062'000, 7'032'000,  false, "q1aaa", nullptr },
    };

    for (const auto& c : cases)
    {
        ActivatorRoster caseRoster;
        // A fresh roster and player for each case, so no earlier spot or sound time carries over;
        // settings, contacts and radio are shared.
        AlertPlayer casePlayer { settings, caseRoster, contacts, radio, [this] { return now; } };
        caseRoster.updateFromSpot (makeSpot ("Q1AAA", startTime - 10 * minute, c.previous));

        select (c.dxCall);
        const auto spot = makeSpot ("Q1AAA", startTime + minute, c.next, "QQ/AB-001", c.qrt);
        // The alert is decided before the roster takes the new spot, so the roster still holds the
        // previous frequency to compare with.
        casePlayer.alertForSpot (spot);
        caseRoster.updateFromSpot (spot);

        juce::StringArray sounded;
        for (auto type : allTypes)
            if (casePlayer.getLastPlayed (type).has_value())
                sounded.add (alertName (type));

        // getLastPlayed is read directly because each case has its own player with no earlier
        // sounds.
        EXPECT_EQ (sounded.joinIntoString (","), c.expected != nullptr ? c.expected : "") << c.description;
    }
}

TEST_F (AlertPlayerTest, newActivatorSoundsForTheFirstSpotOfACallsignPostedThisRun)
{
    enable (AlertType::newActivator);

    // Each feed decides before the roster learns of the spot, so the callsign is still unknown
    // when its first spot arrives.
    const auto feed = [this] (const juce::ValueTree& spot)
    {
        advance (10'000);
        player.alertForSpot (spot);
        roster.updateFromSpot (spot);
        return played();
    };

    const juce::StringArray newActivator ("New Activator Spotted");

    // The first fetch finds activators spotted before the start: not new.
    EXPECT_TRUE (feed (makeSpot ("Q1AAA", startTime - 5 * minute, 14'062'000)).isEmpty());
    // One millisecond before the start is already too early.
    EXPECT_TRUE (feed (makeSpot ("Q2BBB", startTime - 1, 7'032'000)).isEmpty());

    // Spotted after the start and unknown: new. A later spot of the same activator is not.
    EXPECT_EQ (feed (makeSpot ("Q3CCC", startTime + minute, 14'062'000)), newActivator);
    EXPECT_TRUE (feed (makeSpot ("Q3CCC", startTime + 2 * minute, 14'064'000)).isEmpty());
    EXPECT_TRUE (feed (makeSpot ("Q1AAA", startTime + 3 * minute, 14'064'000)).isEmpty());

    // Heard before but never spotted: its first spot is new.
    roster.updateFromDecode ({}, "Q4DDD", startTime + minute, false);
    EXPECT_EQ (feed (makeSpot ("Q4DDD", startTime + 4 * minute, 10'136'000)), newActivator);

    // A first spot that says QRT announces nothing.
    EXPECT_TRUE (feed (makeSpot ("Q5EEE", startTime + 5 * minute, 10'136'000, "QQ/AB-009", true)).isEmpty());

    // Case-sensitive: another activator.
    EXPECT_EQ (feed (makeSpot ("q3ccc", startTime + 6 * minute, 14'062'000)), newActivator);
}

//==============================================================================
namespace
{
    /** Calls alertForDecode from a thread of its own, as the WSJT-X receive thread does. */
    class DecodeThread final : public juce::Thread
    {
    public:
        // The thread reads result and finished; the test reads them only after finished is set.
        explicit DecodeThread (AlertPlayer& p) : juce::Thread ("WSJTX UDP Thread"), player (p) {}

        void run() override
        {
            result = player.alertForDecode ("Q1AAA", "", "CQ SOTA Q1AAA", true);
            // result is written before the atomic flag is set, and stopThread joins the thread
            // before the test reads result.
            finished = true;
        }

        AlertPlayer& player;
        std::optional<AlertType> result;
        std::atomic<bool> finished { false };
    };
}

TEST_F (AlertPlayerTest, theReceiveThreadDecidesWithoutWaitingForTheMessageThread)
{
    enable (AlertType::anyActivatorHeard);

    // The decision reads the settings, the roster and the hunter's log from the other thread
    // while the message thread is busy (it dispatches nothing until the decision is made).
    set (SettingsIds::muteIfWorked, true);
    // The roster puts Q1AAA at AB-002 while it was worked at AB-001, so it is not muted.
    roster.updateFromSpot (makeSpot ("Q1AAA", startTime, 14'062'000, "QQ/AB-002"));
    contacts.addContact ("Q1AAA", startTime, 14'075'000, "FT8", SpotProgram::sota, "QQ/AB-001");

    {
        DecodeThread thread (player);
        thread.startThread();
        // The test waits here without dispatching messages, so the decision must not depend on the
        // message thread.
        EXPECT_TRUE (testhelpers::waitUntil ([&] { return thread.finished.load(); }));
        EXPECT_TRUE (thread.stopThread (1000));
        EXPECT_EQ (thread.result, AlertType::anyActivatorHeard);
        // The type's time is recorded at the decision, before the posted sound runs.
        EXPECT_EQ (played(), juce::StringArray ("Any Activator Heard"));
    }

    // A change of the settings on the message thread reaches the next decision at once.
    advance (10'000);
    set (SettingsIds::anyActivatorHeardEnable, false);

    {
        DecodeThread thread (player);
        thread.startThread();
        EXPECT_TRUE (testhelpers::waitUntil ([&] { return thread.finished.load(); }));
        EXPECT_TRUE (thread.stopThread (1000));
        EXPECT_TRUE (played().isEmpty());
    }

    // Worked at the spot's reference: muted.
    set (SettingsIds::anyActivatorHeardEnable, true);
    // Now worked at the roster's reference too, so the next decision mutes Q1AAA.
    contacts.addContact ("Q1AAA", startTime, 14'075'000, "FT8", SpotProgram::sota, "QQ/AB-002");

    {
        DecodeThread thread (player);
        thread.startThread();
        EXPECT_TRUE (testhelpers::waitUntil ([&] { return thread.finished.load(); }));
        EXPECT_TRUE (thread.stopThread (1000));
        EXPECT_EQ (thread.result, std::nullopt);
        EXPECT_TRUE (played().isEmpty());
    }

    // Runs the sound work posted by the decisions above before the fixture is torn down.
    testhelpers::runPostedWork();   // the posted sound starts here
}

//==============================================================================
namespace
{
    /** The alert player with the shared sound player attached to a stand-in device. */
    class AlertSoundTest : public AlertPlayerTest
    {
    protected:
        static constexpr int halfSecond = (int) (StandInAudioDevice::sampleRate / 2);

        /** A mono WAV file holding a constant level, so that its samples are recognisable. */
        juce::File writeLevelWav (const juce::String& name, float level)
        {
            auto file = folder.file (name);
            juce::AudioBuffer<float> samples (1, halfSecond);
            for (int i = 0; i < samples.getNumSamples(); ++i)
                samples.setSample (0, i, level);

            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
                file.createOutputStream().release(), StandInAudioDevice::sampleRate, 1, 24, {}, 0));
            // The writer is destroyed when the function returns, which completes the file before
            // the caller uses it.
            writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
            return file;
        }

        /** What the built-in sound of a type sounds like on its own. */
        juce::AudioBuffer<float> builtInRendering (AlertType type)
        {
            // Draining before and after keeps other sounds out of this rendering and keeps this
            // sound out of later ones.
            audio.drain();
            player.playBuiltInSound (type);
            auto output = audio.render (halfSecond);
            audio.drain();
            return output;
        }

        static bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
        {
            if (a.getNumSamples() != b.getNumSamples())
                return false;

            for (int i = 0; i < a.getNumSamples(); ++i)
                if (std::abs (a.getSample (0, i) - b.getSample (0, i)) > 1.0e-6f)
                    return false;

            return true;
        }

        SoundOutputHarness audio;
        testhelpers::TempFolder folder;
    };

}

TEST_F (AlertSoundTest, aPlayedAlertIsHeardAndAHeldBackOneIsSilent)
{
    enable (AlertType::anyActivatorHeard);

    ASSERT_TRUE (player.playAlert (AlertType::anyActivatorHeard));
    // Any level above 0.05 within half a second shows the sound is heard.
    EXPECT_GT (audio.peak (halfSecond), 0.05f);
    audio.drain();

    advance (4000);
    ASSERT_FALSE (player.playAlert (AlertType::anyActivatorHeard));
    // Four seconds after the first sound the try is held back, and a full second of output stays
    // silent.
    EXPECT_EQ (audio.peak ((int) StandInAudioDevice::sampleRate), 0.0f);

    set (SettingsIds::muteAll, true);
    advance (10'000);
    // Ten seconds on, past the limit, yet muteAll alone keeps it silent.
    ASSERT_FALSE (player.playAlert (AlertType::anyActivatorHeard));
    EXPECT_EQ (audio.peak ((int) StandInAudioDevice::sampleRate), 0.0f);
}

TEST_F (AlertSoundTest, builtInSoundsPlayWithoutAnyCheckEvenWhenMuted)
{
    set (SettingsIds::muteAll, true);

    for (auto type : allTypes)
    {
        audio.drain();
        player.playBuiltInSound (type);
        EXPECT_GT (audio.peak (halfSecond), 0.05f) << alertName (type);
        // No time is recorded, so a built-in preview never holds back a later alert of the same
        // type.
        EXPECT_FALSE (player.getLastPlayed (type).has_value());
    }

    audio.drain();
    // A code that is not a known type plays nothing.
    player.playBuiltInSound (static_cast<AlertType> (9));
    EXPECT_EQ (audio.peak (halfSecond), 0.0f);
}

TEST_F (AlertSoundTest, aUserSoundFileReplacesTheBuiltInSoundAndAMissingOneFallsBack)
{
    SKARVEL_SKIP_UNDER_WINE ("a sound file deleted after it was played still plays");

    enable (AlertType::txWatchdog);
    const auto soundFile = alertSoundFileSetting (AlertType::txWatchdog);
    // The built-in rendering is taken first, for comparison once the file falls back.
    const auto reference = builtInRendering (AlertType::txWatchdog);

    // An existing WAV file: its own samples come out.
    const auto wav = writeLevelWav ("bark.wav", 0.3f);
    set (soundFile, wav.getFullPathName());
    ASSERT_TRUE (player.playAlert (AlertType::txWatchdog));
    const auto fromFile = audio.render (halfSecond);
    // Two samples well into the file carry its constant 0.3 level, showing the file replaced the
    // built-in sound.
    EXPECT_NEAR (fromFile.getSample (0, 2000), 0.3f, 0.01f);
    EXPECT_NEAR (fromFile.getSample (0, 10'000), 0.3f, 0.01f);
    audio.drain();

    // The file deleted, a folder, a relative path: the built-in sound.
    // Windows deletes no open file: the finished sound must let go of it.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return wav.deleteFile(); }, 3000));

    // A missing file, a folder and a relative path each play the built-in sound instead.
    for (auto path : { wav.getFullPathName(), folder.folder.getFullPathName(), juce::String ("bark.wav") })
    {
        set (soundFile, path);
        advance (10'000);
        ASSERT_TRUE (player.playAlert (AlertType::txWatchdog)) << path;
        EXPECT_TRUE (sameSamples (audio.render (halfSecond), reference)) << path;
        audio.drain();
    }
}

TEST_F (AlertSoundTest, aFileThatCannotBeDecodedPlaysNothingAndIsLoggedOnce)
{
    enable (AlertType::callingMe);
    auto garbage = folder.file ("ring.wav");
    garbage.replaceWithText ("this is not audio");
    set (alertSoundFileSetting (AlertType::callingMe), garbage.getFullPathName());

    testhelpers::CapturingLogger log;

    for (int i = 0; i < 2; ++i)
    {
        advance (10'000);
        // The try counts as played and its time is recorded, even though nothing can be decoded.
        EXPECT_TRUE (player.playAlert (AlertType::callingMe));   // its time is recorded, nothing is heard
        EXPECT_EQ (audio.peak (halfSecond), 0.0f);
    }

    // Two failures of the same file give a single log line naming it.
    ASSERT_EQ (log.getLines().size(), 1);
    EXPECT_TRUE (log.getLines()[0].contains (garbage.getFullPathName()));
}

//==============================================================================
TEST_F (AlertPlayerTest, withoutARunningDeviceNoSoundIsHeldAndTheSilenceIsLoggedOncePerAbsence)
{
    enable (AlertType::anyActivatorHeard);
    juce::SharedResourcePointer<SoundOutput> output;
    testhelpers::CapturingLogger log;
    const juce::StringArray silent { "Alert sounds are silent: no audio device is running" };

    // No device: the alerts count as sounded (their times are kept), the "S" key and the preview
    // buttons play at once, and the player holds none of them.
    for (int i = 0; i < 50; ++i)
    {
        advance (10'000);
        // With no device, playAlert still succeeds and records the time; fifty tries still produce
        // one log line.
        ASSERT_TRUE (player.playAlert (AlertType::anyActivatorHeard));
        player.playBuiltInSound (AlertType::txWatchdog);
    }

    EXPECT_EQ (player.getLastPlayed (AlertType::anyActivatorHeard), now);
    // Without a device, no alert or preview stays held by the shared output.
    EXPECT_EQ (output->getNumSoundsHeld(), 0);
    EXPECT_EQ (log.getLines(), silent);

    {
        // A device comes back: said once, and the next alert is heard and held only while it plays.
        SoundOutputHarness audio;
        EXPECT_EQ (log.getLines(), juce::StringArray (silent[0], "Alert sounds are heard again: audio device \"Stand-in\" is running"));

        advance (10'000);
        ASSERT_TRUE (player.playAlert (AlertType::anyActivatorHeard));
        // The sound is held only while it plays; the later wait shows it is released once
        // finished.
        EXPECT_EQ (output->getNumSoundsHeld(), 1);
        EXPECT_GT (audio.peak ((int) StandInAudioDevice::sampleRate / 2), 0.05f);
        audio.drain();
        EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return output->getNumSoundsHeld() == 0; }));
    }

    // Gone again: said once more.
    log.clear();

    for (int i = 0; i < 3; ++i)
    {
        advance (10'000);
        ASSERT_TRUE (player.playAlert (AlertType::anyActivatorHeard));
    }

    EXPECT_EQ (output->getNumSoundsHeld(), 0);
    EXPECT_EQ (log.getLines(), silent);
}

TEST_F (AlertPlayerTest, aNeededReferenceSoundsOncePerActivatorAndReference)
{
    enable (AlertType::neededReference);
    // neededReference is outside allTypes, so this lambda does for that type what played() does
    // for the others.
    const auto sounded = [this]
    {
        const auto last = player.getLastPlayed (AlertType::neededReference);
        const auto fresh = last.has_value() && (! seen.count (AlertType::neededReference) || seen[AlertType::neededReference] != *last);

        if (fresh)
            seen[AlertType::neededReference] = *last;

        return fresh;
    };

    // Another activator worked AB-009 thirty days before, so that summit counts as worked before.
    contacts.addContact ("Q9OLD", startTime - 30 * 24 * 60 * minute, 14'062'000, "CW", SpotProgram::sota, "QQ/AB-009");

    player.alertForSpot (makeSpot ("Q1AAA", startTime, 14'062'000, "QQ/AB-001"));
    EXPECT_TRUE (sounded()) << "a summit never worked";

    advance (10'000);
    // Same activator and reference in lower case: the reference is matched without regard to case,
    // so this pair was already announced.
    player.alertForSpot (makeSpot ("Q1AAA", startTime + 10'000, 14'063'000, "qq/ab-001"));
    EXPECT_FALSE (sounded()) << "the same activator and summit again";

    advance (10'000);
    player.alertForSpot (makeSpot ("Q1AAA", startTime + 20'000, 14'062'000, "QQ/AB-009"));
    EXPECT_FALSE (sounded()) << "a summit worked before (new on no band or mode) is no needed reference";

    // No time has passed since the last check, but 20 seconds have since the last needed-reference
    // sound, so it sounds.
    player.alertForSpot (makeSpot ("Q2BBB", startTime + 20'000, 14'062'000, "QQ/AB-001"));
    EXPECT_TRUE (sounded()) << "another activator at the same summit";

    advance (2000);
    // Two seconds after that sound: held back by the five-second limit.
    player.alertForSpot (makeSpot ("Q3CCC", startTime + 22'000, 14'062'000, "QQ/AB-003"));
    EXPECT_FALSE (sounded()) << "within 5 seconds of the last";

    advance (10'000);
    // Twelve seconds after the last sound: the held-back pair was not marked as announced, so it
    // sounds now.
    player.alertForSpot (makeSpot ("Q3CCC", startTime + 32'000, 14'062'000, "QQ/AB-003"));
    EXPECT_TRUE (sounded()) << "held back before, so it sounds at its next spot";

    advance (10'000);
    player.alertForSpot (makeSpot ("Q4DDD", startTime + 42'000, 14'062'000, "QQ/AB-004", true));
    EXPECT_FALSE (sounded()) << "a QRT spot";

    set (SettingsIds::muteAll, true);
    // muteAll silences this type too, though the reference is new.
    player.alertForSpot (makeSpot ("Q5EEE", startTime + 42'000, 14'062'000, "QQ/AB-005"));
    EXPECT_FALSE (sounded()) << "mute all";
}

TEST_F (AlertPlayerTest, muteWorkedActivatorsMeansWorkedToday)
{
    set (SettingsIds::muteIfWorked, true);
    enable (AlertType::anyActivatorHeard);

    // Worked at this summit long ago: not worked today, so it sounds.
    roster.updateFromSpot (makeSpot ("Q1AAA", startTime, 14'062'000, "QQ/AB-001"));
    // The contact is two days old, so it does not count as worked today.
    contacts.addContact ("Q1AAA", startTime - 2 * 24 * 60 * minute, 14'062'000, "FT8", SpotProgram::sota, "QQ/AB-001");
    EXPECT_EQ (player.alertForDecode ("Q1AAA", "", "CQ Q1AAA", true), AlertType::anyActivatorHeard);

    // Somebody else activated it today and was worked: chaser points count once a day, so it is muted.
    contacts.addContact ("Q7ZZZ", startTime, 7'074'000, "FT8", SpotProgram::sota, "QQ/AB-001");
    advance (10'000);
    EXPECT_EQ (player.alertForDecode ("Q1AAA", "", "CQ Q1AAA", true), std::nullopt);
}
