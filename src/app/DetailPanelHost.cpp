/*
 * Keeps at most one ActivatorDetail, for the activator WSJT-X's DX call names: show() replaces or
 * drops it, the refresh calls pass through to it, and setBounds() adds a new panel to the window
 * the first time it is laid out.
 */
#include "app/DetailPanelHost.h"

DetailPanelHost::DetailPanelHost (juce::Component& windowToShowIn, juce::ValueTree settingsTree, ActivatorDetail::Model modelToRead)
    : window (windowToShowIn), settings (settingsTree), model (std::move (modelToRead))
{
}

void DetailPanelHost::show (const juce::String& callsign)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (callsign.isEmpty() || ! model.roster.lookUp (callsign).has_value())
    {
        panel.reset();
        return;
    }

    panel = std::make_unique<ActivatorDetail> (callsign, settings, model);
    // onReply and onRespot read the host's functions when they are called, but openLink and
    // copyToClipboard are copied now, so those two must be set before the first show().
    panel->onReply = [this] (const WSJTXDecode& cq) { if (onReply) onReply (cq); };
    panel->openLink = openLink;
    panel->copyToClipboard = copyToClipboard;
    panel->onRespot = [this] { if (onRespot) onRespot(); };
}

void DetailPanelHost::refresh()
{
    if (panel != nullptr)
        panel->refresh();
}

void DetailPanelHost::refreshWithHistory()
{
    if (panel != nullptr)
    {
        panel->refresh();
        panel->updateMessageHistoryDisplay();
    }
}

void DetailPanelHost::setBounds (juce::Rectangle<int> area)
{
    if (panel == nullptr)
        return;

    if (panel->getParentComponent() != &window)
        window.addAndMakeVisible (*panel);

    panel->setVisible (true);
    panel->setBounds (area);
}
