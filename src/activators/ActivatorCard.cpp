/*
 * Draws and lays out one activator card. show() takes a roster record and its SortFacts, sets the
 * title, age and QRT texts, shows the heard and worked marks and the need badge unless the
 * activator is QRT, and calls showSelected to recolour everything for the DX call. paint() fills
 * the rounded background grey or orange from the toggle state, and resized() places the QRT label,
 * marks, badge, title and detail inside an 8 px inset. The badge's ideal width feeds that layout,
 * so show() lays the card out again only on its first call or when the badge text changes.
 */
#include "activators/ActivatorCard.h"

#include "spots/SpotTexts.h"
#include "ui/GuiClass.h"
#include "ui/IconPaths.h"
#include "ui/SkarvelLAF.h"

namespace
{
    const juce::Colour cardGrey (0xff555555);
    const juce::Colour selectedOrange (0xffffa500);

    /** The heard mark, scaled once to iconSize with its top left corner at the origin; every card copies
        this one path rather than building its own. */
    const juce::Path& heardIconPath()
    {
        // Built on the first call only. Scaling to fit with proportions kept makes the icon's
        // longer side iconSize (14 px) and shrinks the other side to match.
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
/** The badge of a needed spot: its text in black on a rounded patch of the need's colour. */
class ActivatorCard::NeedBadge final : public juce::Component
{
public:
    NeedBadge()
    {
        // The badge lets clicks fall through to the card button beneath it.
        setInterceptsMouseClicks (false, false);
    }

    void show (Need needToShow)
    {
        need = needToShow;
        // A need that isNeeded rejects hides the badge, and getText then returns empty; show()
        // compares that text to decide whether to lay out again.
        setVisible (isNeeded (need));
        repaint();
    }

    juce::String getText() const    { return isVisible() ? needBadgeText (need) : juce::String(); }

    juce::Font getFont() const
    {
        // Any look and feel other than SkarvelLAF gets a bold font of the same height instead.
        if (auto* laf = dynamic_cast<SkarvelLAF*> (&getLookAndFeel()))
            return laf->displayFont.withHeight (fontHeight);

        return juce::Font (fontHeight, juce::Font::bold);
    }

    /** The width the badge needs for its text. */
    int getIdealWidth() const
    {
        // The width is the measured text rounded, plus padding on both sides; for example, text
        // measuring 40.4 px rounds to 40 and gives 48. A need that is not needed gives 0, matching
        // the hidden badge.
        return isNeeded (need) ? juce::roundToInt (getFont().getStringWidthFloat (needBadgeText (need))) + 2 * padding : 0;
    }

    void paint (juce::Graphics& g) override
    {
        // Green for a new reference, light blue for a new band, violet for every other need.
        const auto colour = need == Need::newReference ? juce::Colour (0xff32cd32)
                          : need == Need::newBand      ? juce::Colour (0xff87cefa)
                                                       : juce::Colour (0xffee82ee);
        g.setColour (colour);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
        g.setColour (juce::Colours::black);
        g.setFont (getFont());
        // The text is centred inside the bounds less the side padding and is not shortened with an
        // ellipsis if it is too wide.
        g.drawText (needBadgeText (need), getLocalBounds().reduced (padding, 0), juce::Justification::centred, false);
    }

    static constexpr float fontHeight = 16.0f;
    static constexpr int padding = 4;
    static constexpr int height = 18;

private:
    Need need = Need::none;
};

//==============================================================================
ActivatorCard::ActivatorCard (const juce::String& callsignToShow)
    : juce::Button ("ActivatorCard"),
      callsign (callsignToShow),
      workedIcon (IconTypeface::calendarCheck, {})
{
    // The look and feel draws every label of a card in the display font at 24 px.
    setGuiClass (*this, "activatorCard");

    // The labels ignore the mouse so every click on the card reaches the Button itself.
    for (auto* label : { &titleLabel, &detailLabel, &qrtLabel })
    {
        addAndMakeVisible (label);
        label->setInterceptsMouseClicks (false, false);
    }

    qrtLabel.setJustificationType (juce::Justification::topRight);

    heardIcon.setPath (heardIconPath());
    heardIcon.setInterceptsMouseClicks (false, false);
    // addChildComponent leaves the marks and badge hidden until show() decides from the facts.
    addChildComponent (heardIcon);

    workedIcon.fontHeight = iconSize;
    workedIcon.setInterceptsMouseClicks (false, false);
    addChildComponent (workedIcon);

    needBadge = std::make_unique<NeedBadge>();
    addChildComponent (*needBadge);

    // everShown is still false here, so showSelected cannot return early and applies the
    // unselected colours once.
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
    // QRT hides both marks and the badge, leaving only the title, age and QRT text.
    heardIcon.setVisible (! facts.qrt && facts.heard);
    workedIcon.setVisible (! facts.qrt && facts.worked);

    // The text before the change is kept because only the badge's width alters the layout between
    // calls.
    const auto badgeWas = needBadge->getText();
    needBadge->show (facts.qrt ? Need::none : facts.need);

    detailLabel.setText (spotAgeText (record.spot, now), juce::dontSendNotification);

    // The first show always lays out; later calls do so only when the badge text changed.
    if (! everShown || needBadge->getText() != badgeWas)
    {
        everShown = true;
        resized();
    }
}

const juce::Component& ActivatorCard::getNeedBadge() const noexcept
{
    return *needBadge;
}

juce::String ActivatorCard::getNeedBadgeText() const
{
    return needBadge->getText();
}

void ActivatorCard::showSelected (bool selected)
{
    // Clicks never toggle a card: only the stack says which card is selected.
    if (selected == getToggleState() && everShown)
        return;

    // Setting the state without notification keeps listeners quiet; selection comes only from the
    // stack through show().
    setToggleState (selected, juce::dontSendNotification);

    // An unselected label removes its own colour and falls back to the look and feel's text
    // colour.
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
    // Everything sits inside an 8 px inset on each side; a card under 16 px gets zero sizes
    // instead of negative ones.
    const auto width = juce::jmax (0, getWidth() - 16);
    const auto height = juce::jmax (0, getHeight() - 16);
    // The title row takes 49% of the inner height and the detail row the rest, capped at the same
    // height. For example, an inner height of 84 gives a top of 41 and a detail height of min(43,
    // 41) = 41.
    const auto top = (int) ((float) height * 0.49f);
    // The right column is at most 50 px. The heard mark takes up to 14 px of it and the worked
    // mark up to 28 px of the rest; a width of 300 gives 50, 14 and 28.
    const auto right = juce::jmin (width, 50);
    const auto heardWidth = juce::jmin (right, iconSize);
    const auto workedWidth = juce::jmin (right - heardWidth, 2 * iconSize);

    qrtLabel.setBounds (8 + width - right, 8, right, top);
    heardIcon.setBounds (8 + width - heardWidth, 8, heardWidth, top);
    workedIcon.setBounds (8 + width - heardWidth - workedWidth, 8, workedWidth, top);
    // The badge sits at the right of the title line, just left of the heard mark, and the title gives
    // way to it.
    const auto badgeWidth = juce::jmin (needBadge->getIdealWidth(), juce::jmax (0, width - heardWidth - 4));
    // The badge ends 4 px left of the heard column. Its width is capped so it cannot run past the
    // inset's left edge.
    const auto badgeRight = 8 + width - heardWidth - (heardWidth > 0 ? 4 : 0);
    const auto badgeHeight = juce::jmin (NeedBadge::height, top);
    needBadge->setBounds (badgeRight - badgeWidth, 8 + (top - badgeHeight) / 2, badgeWidth, badgeHeight);

    // A visible badge ends the title 4 px before the badge's x, measured from the inset at 8. With
    // a width of 300 and a badge of 48, the badge ends at 290 and starts at 242, so the title gets
    // 230.
    const auto titleWidth = needBadge->isVisible() ? juce::jmax (0, needBadge->getX() - 4 - 8) : width - right;
    titleLabel.setBounds (8, 8, titleWidth, top);
    // The detail line spans the full inner width under the title row.
    detailLabel.setBounds (8, 8 + top, width, juce::jmin (height - top, top));
}
