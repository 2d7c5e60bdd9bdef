/*
 * Keeps a style name in a component's property set and looks it up through the parent chain.
 */
#include "ui/GuiClass.h"

namespace
{
    const juce::Identifier guiClassId ("guiClass");
}

juce::String getGuiClass (const juce::Component& component)
{
    return component.getProperties()[guiClassId].toString();
}

juce::String findGuiClass (const juce::Component& component)
{
    // Walks from the component itself upwards; the first non-empty value wins.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
    {
        auto guiClass = getGuiClass (*c);

        if (guiClass.isNotEmpty())
            return guiClass;
    }

    return {};
}

void setGuiClass (juce::Component& component, const juce::String& guiClass)
{
    component.getProperties().set (guiClassId, guiClass);
}
