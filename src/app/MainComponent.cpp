#include "app/MainComponent.h"

MainComponent::MainComponent()
{
    setSize (710, 750);
}

MainComponent::~MainComponent() = default;

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff303030));
}

void MainComponent::resized()
{
}
