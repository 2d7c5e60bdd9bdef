#include "activators/ActivatorCard.h"

#include "radio/Bands.h"
#include "radio/SpotTexts.h"
#include "spots/SpotRecord.h"
#include "ui/GuiClass.h"
#include "ui/IconPaths.h"
#include "wsjtx/WSJTXInterface.h"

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
ActivatorCard::ActivatorCard (const ActivatorRecord& record)
    : juce::Button ("ActivatorCard"),
      callsign (record.callsign),
      workedIcon (IconTypeface::calendarCheck, {})
{
    // The look and feel draws every label of a card in the display font at 24 px.
    setGuiClass (*this, "activatorCard");

    const auto selected = radioStatus->getLastStatus().dxCall == callsign;

    // The only place where a card's toggle state is set: clicks never toggle it.
    if (selected)
        setToggleState (true, juce::dontSendNotification);

    for (auto* label : { &titleLabel, &detailLabel, &qrtLabel })
    {
        addAndMakeVisible (label);
        label->setInterceptsMouseClicks (false, false);

        if (selected)
            label->setColour (juce::Label::textColourId, juce::Colours::black);
    }

    qrtLabel.setJustificationType (juce::Justification::topRight);

    const auto iconColour = selected ? juce::Colours::black : juce::Colours::white;

    heardIcon.setPath (heardIconPath());
    heardIcon.setFill (iconColour);
    heardIcon.setInterceptsMouseClicks (false, false);
    addChildComponent (heardIcon);

    workedIcon.setColour (juce::Label::textColourId, iconColour);
    workedIcon.fontHeight = iconSize;
    workedIcon.setInterceptsMouseClicks (false, false);
    addChildComponent (workedIcon);

    show (record);

    roster->addActionListener (this);
    startTimer (refreshIntervalMs);
}

ActivatorCard::~ActivatorCard()
{
    roster->removeActionListener (this);
    stopTimer();
}

//==============================================================================
void ActivatorCard::refresh()
{
    // The copy is taken under the roster's lock; the components are touched after it is released.
    if (const auto record = roster->lookUp (callsign))
        show (*record);
    else
        resized();
}

void ActivatorCard::show (const ActivatorRecord& record)
{
    const auto now = juce::Time::currentTimeMillis();
    const auto reference = record.getLocationCode();
    const auto hz = spotFrequencyHz (record.spot);

    facts.spotTime = record.getSpotTime();
    facts.spotBand = hz > 0 ? bandNameForFrequency (hz, false) : juce::String();
    facts.spotMode = record.getSpotMode();
    facts.program = static_cast<int> (record.spot[SpotIds::program]);
    facts.qrt = record.isQRT();
    facts.heard = record.heardRecently (now);
    facts.worked = loggedContacts->hasContact (callsign, reference);

    titleLabel.setText (joinNonEmpty ({ callsign, reference }, " @ "), juce::dontSendNotification);

    qrtLabel.setText (facts.qrt ? "QRT" : "", juce::dontSendNotification);
    qrtLabel.setVisible (facts.qrt);
    heardIcon.setVisible (! facts.qrt && facts.heard);
    workedIcon.setVisible (! facts.qrt && facts.worked);

    detailLabel.setText (spotAgeText (record.spot, now), juce::dontSendNotification);

    resized();
}

void ActivatorCard::timerCallback()
{
    refresh();
}

void ActivatorCard::actionListenerCallback (const juce::String& message)
{
    if (message == callsign)
        refresh();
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

void ActivatorCard::clicked()
{
    // Clicking the selected card clears WSJT-X's DX call and grid (one blank each); any other card asks
    // WSJT-X to make its activator the DX station. The card shows the new selection only once WSJT-X
    // has echoed it and the stack is rebuilt.
    const auto selected = getToggleState();
    const auto record = selected ? std::optional<ActivatorRecord>() : roster->lookUp (callsign);
    const juce::String dxCall = selected ? juce::String (" ") : callsign;
    const juce::String dxGrid = selected ? juce::String (" ") : record ? record->getGridSquare() : juce::String();

    if (auto* link = linkSlot->get())
        link->sendConfigure (dxCall, dxGrid);

    repaint();
}
