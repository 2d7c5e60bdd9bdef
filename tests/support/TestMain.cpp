#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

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
}

int main (int argc, char** argv)
{
    juce::JUCEApplicationBase::createInstance = &createTestApplication;
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
