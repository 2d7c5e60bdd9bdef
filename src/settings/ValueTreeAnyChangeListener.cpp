/*
 * Every tree callback only triggers the AsyncUpdater, which merges repeats until delivery, and
 * each delivery makes one valueTreeChanged call on the message thread.
 */
#include "settings/ValueTreeAnyChangeListener.h"

ValueTreeAnyChangeListener::ValueTreeAnyChangeListener() = default;

ValueTreeAnyChangeListener::~ValueTreeAnyChangeListener()
{
    // Drops a pending update so no callback arrives for a subclass that is already destroyed.
    cancelPendingUpdate();
}

void ValueTreeAnyChangeListener::cancelPendingChange()
{
    cancelPendingUpdate();
}

// The changed tree and property are ignored; a subclass learns only that something changed.
void ValueTreeAnyChangeListener::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) { triggerAsyncUpdate(); }
void ValueTreeAnyChangeListener::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)            { triggerAsyncUpdate(); }
void ValueTreeAnyChangeListener::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)     { triggerAsyncUpdate(); }
void ValueTreeAnyChangeListener::valueTreeChildOrderChanged (juce::ValueTree&, int, int)             { triggerAsyncUpdate(); }
void ValueTreeAnyChangeListener::valueTreeParentChanged (juce::ValueTree&)                          { triggerAsyncUpdate(); }
void ValueTreeAnyChangeListener::valueTreeRedirected (juce::ValueTree&)                             { triggerAsyncUpdate(); }

void ValueTreeAnyChangeListener::handleAsyncUpdate()
{
    valueTreeChanged();
}
