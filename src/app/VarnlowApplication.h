#pragma once

#include "app/QuitSignals.h"
#include "ui/RepaintOnDemand.h"
#include "app/WineRepaintTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The application object: a single instance that owns the main window. Created by the framework's
    entry point; message thread only. */
class VarnlowApplication : public juce::JUCEApplication
{
public:
    VarnlowApplication() = default;
    ~VarnlowApplication() override;

    //==============================================================================
    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    /** The main window's content: the main component with the real services and files. */
    virtual std::unique_ptr<juce::Component> createMainComponent();

    //==============================================================================
    /** The main window: native title bar, the main component as its content, opened at the left edge
        of the screen and vertically centred. Its close button quits the application. Owned by the
        application; message thread only. */
    class MainWindow final : public juce::DocumentWindow
    {
    public:
        /** Shows content, or a new MainComponent with the real services when none is given. */
        explicit MainWindow (const juce::String& name, std::unique_ptr<juce::Component> content = {});

        void closeButtonPressed() override;

        static constexpr int minimumWidth = 542, minimumHeight = 455;
        static constexpr int maximumWidth = 2560, maximumHeight = 1400;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<WineRepaintTimer> wineRepaintTimer;
    std::unique_ptr<RepaintOnDemand> repaintOnDemand;
    std::unique_ptr<MainWindow> mainWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnlowApplication)
};
