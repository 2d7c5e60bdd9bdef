#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The main of both test programs. Only the GUI tests open windows (SKARVEL_TESTS_OPEN_WINDOWS): they need
// the application factory and the X libraries kept loaded; the model tests need neither.
#ifndef SKARVEL_TESTS_OPEN_WINDOWS
 #define SKARVEL_TESTS_OPEN_WINDOWS 0
#endif

#if SKARVEL_TESTS_OPEN_WINDOWS && defined (__SANITIZE_ADDRESS__)
 #include <dlfcn.h>
#endif

#if SKARVEL_TESTS_OPEN_WINDOWS
namespace
{
    /** Never started: its factory only tells JUCE that this process is a GUI application, so that
        windows opened by tests get JUCE's X error handlers. */
    class TestApplication final : public juce::JUCEApplicationBase
    {
    public:
        const juce::String getApplicationName() override        { return "SkarvelTests"; }
        const juce::String getApplicationVersion() override     { return "0"; }
        bool moreThanOneInstanceAllowed() override              { return true; }
        void initialise (const juce::String&) override          {}
        void shutdown() override                                {}
        void anotherInstanceStarted (const juce::String&) override {}
        void systemRequestedQuit() override                     {}
        void suspended() override                               {}
        void resumed() override                                 {}
        void unhandledException (const std::exception*, const juce::String&, int) override {}
    };

    juce::JUCEApplicationBase* createTestApplication() { return new TestApplication(); }

    /** JUCE loads the X libraries at run time and unloads them at shutdown, so the leak checker, which
        runs later, cannot tell Xlib's own process-lifetime allocations from ours. Keeping them loaded
        lets it name them, and the suppressions in tools/sanitizers/lsan.supp then apply. */
    void keepXLibrariesLoadedForTheLeakChecker()
    {
       #if defined (__SANITIZE_ADDRESS__)
        for (auto* name : { "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1",
                            "libXrender.so.1", "libXrandr.so.2" })
            dlopen (name, RTLD_LAZY | RTLD_NODELETE);
       #endif
    }
}
#endif

int main (int argc, char** argv)
{
   #if SKARVEL_TESTS_OPEN_WINDOWS
    keepXLibrariesLoadedForTheLeakChecker();
    juce::JUCEApplicationBase::createInstance = &createTestApplication;
   #endif

   #if JUCE_WINDOWS
    // Windows' C library buffers a redirected stdout fully: without this, a test that hangs would
    // not even show its name.
    std::setvbuf (stdout, nullptr, _IONBF, 0);
   #endif
    // It lives in juce_events: the model tests drive the message loop with it too.
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
