#pragma once

#include "app/MainComponent.h"
#include "app/VarnlowApplication.h"

//==============================================================================
/** The demo build's application: Skarvel fed by the simulator in tools/ on 127.0.0.1, with a settings
    folder of its own ("Skarvel Demo" in the application-data folder) whose WSJT-X address is
    127.0.0.1 (unicast), so it joins no multicast group, leaves the operator's settings alone and
    sends nothing off the machine. A separate program (SkarvelDemo): the product has no such switch.
    Created by the demo's entry point; message thread only.
*/
class DemoApplication final : public VarnlowApplication
{
public:
    DemoApplication() = default;

    const juce::String getApplicationName() override     { return "Skarvel Demo"; }
    std::unique_ptr<juce::Component> createMainComponent() override;

    /** Where the simulator serves the spot services. */
    static constexpr const char* serviceUrl = "http://127.0.0.1:8765";

    /** The UDP port the demo listens on for the simulator's WSJT-X datagrams. */
    static constexpr int udpPort = 2241;

    /** The demo's own folder for its settings and log. */
    static juce::File getDemoFolder();

    /** The main component's options for the demo; writes the demo's first settings (operator Q9OP
        in JN47, WSJT-X on 127.0.0.1:2241, POTA included) when it has none yet, and a small hunter's
        log about the simulator's activators, listed in "My Logs" unless that setting exists. */
    static MainComponent::Options makeOptions (const juce::File& folder = getDemoFolder());

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DemoApplication)
};
