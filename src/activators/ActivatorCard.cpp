#include "activators/ActivatorCard.h"

#include "spots/SpotTexts.h"
#include "ui/GuiClass.h"
#include "ui/IconPaths.h"

namespace
{
    const juce::Colour cardGrey (0xff555555);
    const juce::Colour selectedOrange (0xffffa500);

    /** The heard mark, scaled once to iconSize with its top left corner at the origin; every card copies
        this one path rather than building its own. */
    const juce::Path& heardIconPath()
    {
        static const juce::Path path = []
        {
            auto icon = broadcastIconPath();
            const auto size = (float) ActivatorCard::iconSize;
            icon.applyTransform (icon.getTransformToScaleToFit (0.0f, 0.0f, size, size, true, juce::Justification::topLeft));
            return icon;
        }();

        return path;
    }
}

//==============================================================================
ActivatorCard::ActivatorCard (const juce::String& callsignToShow)
    : juce::Button ("ActivatorCard"),
      callsign (callsignToShow),
      workedIcon (IconTypeface::calendarCheck, {})
{
    // The look and feel draws every label of a card in the display font at 24 px.
    setGuiClass (*this, "activatorCard");

    for (auto* label : { &titleLabel, &detailLabel, &qrtLabel })
    {
        addAndMakeVisible (label);
        label->setInterceptsMouseClicks (false, false);
    }

    qrtLabel.setJustificationType (juce::Justification::topRight);

    heardIcon.setPath (heardIconPath());
    heardIcon.setInterceptsMouseClicks (false, false);
    addChildComponent (heardIcon);

    workedIcon.fontHeight = iconSize;
    workedIcon.setInterceptsMouseClicks (false, false);
    addChildComponent (workedIcon);

    showSelected (false);
}

ActivatorCard::~ActivatorCard() = default;

//==============================================================================
void ActivatorCard::show (const ActivatorRecord& record, const SortFacts& newFacts, bool selected, juce::int64 now)
{
    JUCE_ASSERT_MESSAGE_THREAD

    facts = newFacts;
    showSelected (selected);

    titleLabel.setText (joinNonEmpty ({ callsign, record.getLocationCode() }, " @ "), juce::dontSendNotification);

    qrtLabel.setText (facts.qrt ? "QRT" : "", juce::dontSendNotification);
    qrtLabel.setVisible (facts.qrt);
    heardIcon.setVisible (! facts.qrt && facts.heard);
    workedIcon.setVisible (! facts.qrt && facts.worked);

    detailLabel.setText (spotAgeText (record.spot, now), juce::dontSendNotification);

    if (! everShown)
    {
        everShown = true;
        resized();
    }
}

void ActivatorCard::showSelected (bool selected)
{
    // Clicks never toggle a card: only the stack says which card is selected.
    if (selected == getToggleState() && everShown)
        return;

    setToggleState (selected, juce::dontSendNotification);

    const auto textColour = selected ? juce::Colours::black : findColour (juce::Label::textColourId);

    for (auto* label : { &titleLabel, &detailLabel, &qrtLabel })
    {
        if (selected)
            label->setColour (juce::Label::textColourId, textColour);
        else
            label->removeColour (juce::Label::textColourId);
    }

    const auto iconColour = selected ? juce::Colours::black : juce::Colours::white;
    heardIcon.setFill (iconColour);
    workedIcon.setColour (juce::Label::textColourId, iconColour);
    repaint();
}

//==============================================================================
void ActivatorCard::paint (juce::Graphics& g)
{
    g.setColour (getToggleState() ? selectedOrange : cardGrey);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void ActivatorCard::resized()
{
    const auto width = juce::jmax (0, getWidth() - 16);
    const auto height = juce::jmax (0, getHeight() - 16);
    const auto top = (int) ((float) height * 0.49f);
    const auto right = juce::jmin (width, 50);
    const auto heardWidth = juce::jmin (right, iconSize);
    const auto workedWidth = juce::jmin (right - heardWidth, 2 * iconSize);

    qrtLabel.setBounds (8 + width - right, 8, right, top);
    heardIcon.setBounds (8 + width - heardWidth, 8, heardWidth, top);
    workedIcon.setBounds (8 + width - heardWidth - workedWidth, 8, workedWidth, top);
    titleLabel.setBounds (8, 8, width - right, top);
    detailLabel.setBounds (8, 8 + top, width, juce::jmin (height - top, top));
}
