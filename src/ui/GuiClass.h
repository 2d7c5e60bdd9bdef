#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Style classes: a component may carry the property "guiClass" naming a style that SkarvelLAF applies
    to it and to the labels inside it. Message thread only.
*/

/** The component's own "guiClass", empty when it has none. */
juce::String getGuiClass (const juce::Component& component);

/** The "guiClass" of the component or, when that is empty, of its nearest ancestor that has one;
    empty when none has. */
juce::String findGuiClass (const juce::Component& component);

/** Stores the component's "guiClass". */
void setGuiClass (juce::Component& component, const juce::String& guiClass);
