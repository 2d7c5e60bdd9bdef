/*
 * Ctrl+W and the close button both end in the window deleting itself.
 */
#include "ui/BasicWindow.h"

bool BasicWindow::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    // Upper-casing makes both 'w' and 'W' match.
    if (code >= 33 && code <= 175
        && juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code) == 'W'
        && key.getModifiers().isCtrlDown())
    {
        closeButtonPressed();
        return true;
    }

    return false;
}

void BasicWindow::closeButtonPressed()
{
    delete this;
}
