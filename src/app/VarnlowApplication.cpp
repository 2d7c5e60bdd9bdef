#include "app/VarnlowApplication.h"
#include "app/MainComponent.h"

#include <cstdio>

VarnlowApplication::~VarnlowApplication()
{
    mainWindow = nullptr;
    repaintOnDemand = nullptr;
    wineRepaintTimer = nullptr;
}

const juce::String VarnlowApplication::getApplicationName()    { return SKARVEL_APPLICATION_NAME; }
const juce::String VarnlowApplication::getApplicationVersion() { return SKARVEL_APPLICATION_VERSION; }
bool VarnlowApplication::moreThanOneInstanceAllowed()          { return false; }

void VarnlowApplication::initialise (const juce::String&)
{
    wineRepaintTimer = std::make_unique<WineRepaintTimer>();
    // SIGINT and SIGTERM quit as the window's close button does: WSJT-X's highlighting is cleared
    // and the settings are saved on the way out.
    quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::fputs ((getApplicationName() + ": no display to open the window on (is DISPLAY set?)\n").toRawUTF8(),
                    stderr);
        setApplicationReturnValue (1);
        quit();
        return;
    }

    // Before the first window: windows are painted when something changes, not polled.
    repaintOnDemand = std::make_unique<RepaintOnDemand>();
    mainWindow = std::make_unique<MainWindow> (getApplicationName(), createMainComponent());
    RepaintOnDemand::watch (*mainWindow);
}

void VarnlowApplication::shutdown()
{
    mainWindow = nullptr;
    repaintOnDemand = nullptr;
    quitSignals = nullptr;
    wineRepaintTimer = nullptr;
}

std::unique_ptr<juce::Component> VarnlowApplication::createMainComponent()
{
    return std::make_unique<MainComponent>();
}

void VarnlowApplication::anotherInstanceStarted (const juce::String&)
{
}

void VarnlowApplication::systemRequestedQuit()
{
    quit();
}

//==============================================================================
VarnlowApplication::MainWindow::MainWindow (const juce::String& name, std::unique_ptr<juce::Component> content)
    : DocumentWindow (name,
                      juce::Desktop::getInstance().getDefaultLookAndFeel()
                          .findColour (juce::ResizableWindow::backgroundColourId),
                      DocumentWindow::allButtons,
                      false)
{
    // Everything that decides what kind of native window this is comes before the window exists: each
    // of these calls on a window already on the desktop replaces its native window with a new one,
    // and a close request sent to one that was replaced reaches no one.
    setUsingNativeTitleBar (true);
    setContentOwned (content != nullptr ? content.release() : new MainComponent(), true);
    setResizable (true, true);

    centreWithSize (getWidth(), getHeight());
    setTopLeftPosition (0, getY());

    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    addToDesktop();
    setVisible (true);
}

void VarnlowApplication::MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}
