#pragma once

#include "activators/ActivatorDetail.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

//==============================================================================
/** The detail panel of the activator selected in WSJT-X: made when WSJT-X's DX call names an activator on
    the roster, gone when it names none, and placed in the main window where the owner lays it out. What
    the panel asks for (a reply, a link, the clipboard, a re-spot) goes out through the functions below.

    Owned by the main component, whose window shows the panel. Message thread only.
*/
class DetailPanelHost final
{
public:
    DetailPanelHost (juce::Component& window, juce::ValueTree settings, ActivatorDetail::Model model);

    std::function<void (const WSJTXDecode& cq)> onReply;
    std::function<void (const juce::String& url)> openLink;
    std::function<void (const juce::String& text)> copyToClipboard;
    std::function<void()> onRespot;

    /** Shows the activator with this callsign when the roster has it; no panel otherwise. */
    void show (const juce::String& callsign);

    /** Brings the panel up to date with the roster and the log. */
    void refresh();

    /** The same, and its message history too (which names the program that heard each line while several speak). */
    void refreshWithHistory();

    /** Puts the panel in the window, in this area. */
    void setBounds (juce::Rectangle<int> area);

    /** The panel shown, or nullptr. */
    ActivatorDetail* getPanel() const noexcept      { return panel.get(); }

private:
    juce::Component& window;
    juce::ValueTree settings;
    const ActivatorDetail::Model model;
    std::unique_ptr<ActivatorDetail> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetailPanelHost)
};
