#include "support/GuiTestHelpers.h"

// Starts the real program twice under the test command's Xvfb, in a private network namespace so
// that nothing it does can leave the machine, and checks that the second start leaves the first
// running and its window as it was.
#if ! JUCE_WINDOWS
namespace
{
    juce::String runCapture (const juce::StringArray& args)
    {
        juce::ChildProcess p;
        if (! p.start (args))
            return {};
        auto out = p.readAllProcessOutput();
        p.waitForProcessToFinish (5000);
        return out;
    }

    /** The X geometry lines of every top-level window called "Skarvel" (empty when there is none). */
    juce::StringArray skarvelWindows()
    {
        auto tree = runCapture ({ "xwininfo", "-root", "-tree" });
        juce::StringArray lines, found;
        lines.addLines (tree);

        // A line reads: id "name": ("instance" "class") geometry. Every window of the program has the
        // class "Skarvel" (the settings window too); the main window is the one named so.
        for (auto& l : lines)
            if (l.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false) == "Skarvel")
                found.add (l.fromFirstOccurrenceOf ("\"Skarvel\":", false, false).trim());

        return found;
    }

    juce::StringArray inPrivateNetwork (const juce::String& program)
    {
        return { "unshare", "-n", "sh", "-c", "ip link set lo up && exec \"$0\"", program };
    }
}
#endif

TEST (Application, secondStartLeavesOneInstanceAndTheFirstWindowUnchanged)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << "starts the Linux program in a private network namespace (unshare) and finds its window with xwininfo";
   #else
    SKARVEL_REQUIRE_DISPLAY();

    if (runCapture ({ "unshare", "-n", "true" }).isNotEmpty()
        || ! juce::File ("/usr/bin/xwininfo").existsAsFile())
        GTEST_SKIP() << "needs unshare -n and xwininfo";

    const juce::File app (SKARVEL_APP_BINARY);
    ASSERT_TRUE (app.existsAsFile());

    // The framework's single-instance lock is one per user and machine, whatever HOME says: a Skarvel
    // that is already running (the user's own, or another test run's) makes this test meaningless.
    {
        juce::InterProcessLock appLock ("juceAppLock_Skarvel");
        if (! appLock.enter (0))
            GTEST_SKIP() << "another Skarvel is running on this machine";
    }

    juce::ChildProcess first;
    ASSERT_TRUE (first.start (inPrivateNetwork (app.getFullPathName()), 0));

    ASSERT_TRUE (testhelpers::waitUntil ([] { return skarvelWindows().size() == 1; }, 60000))
        << "the first instance opened no window";

    // The window is placed before it goes on the desktop: at the left edge, its client area 710 by 750.
    juce::StringArray before;
    testhelpers::waitUntil ([&before]
    {
        before = skarvelWindows();
        return before.size() == 1 && before[0].contains (" 710x750+0+");
    }, 10000);
    ASSERT_EQ (before.size(), 1) << "the first window did not open at its place";

    juce::ChildProcess second;
    ASSERT_TRUE (second.start (inPrivateNetwork (app.getFullPathName()), 0));
    EXPECT_TRUE (second.waitForProcessToFinish (60000)) << "the second instance kept running";
    EXPECT_EQ (second.getExitCode(), 0u);

    // Nothing of the second start reaches the first on this system (the framework broadcasts the command
    // line to nobody here): once the second has ended, the first is as it will stay.
    EXPECT_TRUE (first.isRunning());
    EXPECT_EQ (skarvelWindows(), before);

    first.kill();
    first.waitForProcessToFinish (5000);
   #endif
}

// Without a display the program says so and ends with an error, instead of crashing on the way to
// its window. Its one-instance lock lives in a private /var/tmp, so it leaves other tests' programs be.
TEST (Application, withoutADisplayTheProgramSaysSoAndEnds)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << "starts the Linux program without DISPLAY; a Windows program has no X display to miss";
   #else
    if (runCapture ({ "unshare", "-n", "-m", "true" }).isNotEmpty())
        GTEST_SKIP() << "needs unshare -n -m";

    const juce::File app (SKARVEL_APP_BINARY);
    ASSERT_TRUE (app.existsAsFile());

    juce::ChildProcess p;
    ASSERT_TRUE (p.start (juce::StringArray { "unshare", "-n", "-m", "sh", "-c",
                                              "ip link set lo up && mount -t tmpfs none /var/tmp && DISPLAY=:65000 exec \"$0\" 2>&1",
                                              app.getFullPathName() }));
    const auto output = p.readAllProcessOutput();
    ASSERT_TRUE (p.waitForProcessToFinish (30000));
    EXPECT_EQ (p.getExitCode(), 1u) << output;
    EXPECT_TRUE (output.contains ("Skarvel: no display to open the window on (is DISPLAY set?)")) << output;
   #endif
}
