#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Turns every kind of change to a juce::ValueTree (properties, children, their order, parent,
    redirection) into one asynchronous call of valueTreeChanged() on the message thread; changes
    made before that call is delivered collapse into it.

    A base class: the subclass adds itself to a tree as a listener and implements valueTreeChanged().
*/
class ValueTreeAnyChangeListener : public juce::ValueTree::Listener,
                                   private juce::AsyncUpdater
{
public:
    ValueTreeAnyChangeListener();
    ~ValueTreeAnyChangeListener() override;

    /** Called on the message thread, once for any number of changes since the last call. */
    virtual void valueTreeChanged() = 0;

    /** Drops a change notification that has not been delivered yet. */
    void cancelPendingChange();

    //==============================================================================
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;
    void valueTreeParentChanged (juce::ValueTree&) override;
    void valueTreeRedirected (juce::ValueTree&) override;

private:
    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueTreeAnyChangeListener)
};
