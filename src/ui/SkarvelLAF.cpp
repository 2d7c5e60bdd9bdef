/*
 * Styles the program's widgets with two embedded fonts, a condensed bold display font and a medium
 * message font. Buttons whose gui class is "noButton" draw no background. Their text is
 * right-aligned and at half alpha until hovered. Other buttons keep the LookAndFeel_V4 drawing.
 * Labels take a display-font size chosen by the gui class found for them, or keep their own font.
 * Property panels get flat grey rows, a content column starting at propertyContentX and larger
 * section headers. The label drawing reads the content position, so the names stop short of the
 * editors.
 */
#include "ui/SkarvelLAF.h"

#include "ui/GuiClass.h"

#include <BinaryData.h>

namespace
{
    // Builds a new typeface from the embedded data on each call; the constructor calls it once per
    // font.
    juce::Font fontFromData (const void* data, int size, float height)
    {
        return juce::Font (juce::Typeface::createSystemTypefaceFor (data, (size_t) size)).withHeight (height);
    }

    bool isNoButton (const juce::Component& button)
    {
        return getGuiClass (button) == "noButton";
    }
}

//==============================================================================
SkarvelLAF::SkarvelLAF()
    : displayFont (fontFromData (BinaryData::RobotoCondensedBold_ttf, BinaryData::RobotoCondensedBold_ttfSize, 30.0f)),
      messageFont (fontFromData (BinaryData::RobotoMedium_ttf, BinaryData::RobotoMedium_ttfSize, 26.0f))
{
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd3d3d3));
}

//==============================================================================
void SkarvelLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                       bool highlighted, bool down)
{
    // A noButton draws no background at all, only its text.
    if (! isNoButton (button))
        LookAndFeel_V4::drawButtonBackground (g, button, backgroundColour, highlighted, down);
}

juce::Font SkarvelLAF::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // noButton text is fixed at 16 px; other buttons scale with their height, e.g. a 24-px button
    // gets an 18-px font.
    return displayFont.withHeight (isNoButton (button) ? 16.0f : (float) buttonHeight * 0.75f);
}

void SkarvelLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    if (! isNoButton (button))
    {
        LookAndFeel_V4::drawButtonText (g, button, highlighted, down);
        return;
    }

    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    // Half alpha until hovered, so hovering shows as the text brightening.
    g.setColour (button.findColour (juce::TextButton::textColourOnId).withMultipliedAlpha (highlighted ? 1.0f : 0.5f));

    const auto width = button.getWidth(), height = button.getHeight();
    // For a 100 x 24 button with a 16-px font: yIndent is 4 and cornerSize is 12. fontIndent is
    // round(9.6) = 10. Each side indent is min(10, 2 + 6) = 8 when not connected, leaving 84 px
    // for the text.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (width, height) / 2;
    const auto fontIndent = juce::roundToInt (font.getHeight() * 0.6f);
    const auto leftIndent = juce::jmin (fontIndent, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontIndent, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;

    // A button too narrow for its indents draws no text rather than a negative-width box.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, height - yIndent * 2,
                          juce::Justification::centredRight, 2);
}

void SkarvelLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    constexpr auto tickSize = 17.6f;

    // The 17.6-px tick box sits 4 px from the left and is centred vertically.
    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickSize) * 0.5f, tickSize, tickSize,
                 button.getToggleState(), button.isEnabled(), highlighted, down);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (displayFont.withHeight (16.0f));

    // isEnabled() is also false while a parent is disabled.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // The text starts at 28 px, clear of the box's right edge at 21.6. jmax keeps a very narrow
    // button from getting a negative width, and the text may wrap to 10 lines.
    g.drawFittedText (button.getButtonText(), { 28, 0, juce::jmax (0, button.getWidth() - 30), button.getHeight() },
                      juce::Justification::centredLeft, 10);
}

//==============================================================================
juce::Font SkarvelLAF::getLabelFont (juce::Label& label)
{
    // Labels without one of these classes keep whatever font was set on them.
    const auto guiClass = findGuiClass (label);

    if (guiClass == "activatorCard" || guiClass == "activatorDetail")
        return displayFont.withHeight (24.0f);

    if (guiClass == "bandActivitySummary")
        return displayFont.withHeight (16.0f);

    if (guiClass == "bigHeader")
        return displayFont.withHeight (52.0f);

    return label.getFont();
}

//==============================================================================
void SkarvelLAF::drawPropertyPanelSectionHeader (juce::Graphics& g, const juce::String& name, bool isOpen,
                                                 int width, int height)
{
    // For a 36-px header the box is 27 px, inset by 4.5, and the text starts at 9 + 27 + 2 = 38.
    const auto buttonSize = (float) height * 0.75f;
    const auto buttonIndent = ((float) height - buttonSize) * 0.5f;

    drawTreeviewPlusMinusBox (g, { buttonIndent, buttonIndent, buttonSize, buttonSize },
                              findColour (juce::ResizableWindow::backgroundColourId), isOpen, false);

    const auto textX = (int) (buttonIndent * 2.0f + buttonSize + 2.0f);

    g.setColour (findColour (juce::PropertyComponent::labelTextColourId));
    g.setFont (displayFont.withHeight (24.0f));
    g.drawText (name, textX, 0, width - textX - 4, height, juce::Justification::centredLeft, true);
}

void SkarvelLAF::drawPropertyComponentBackground (juce::Graphics& g, int width, int height, juce::PropertyComponent&)
{
    g.setColour (juce::Colour (0xff555555));
    // The last pixel row is left unfilled, giving a 1-px gap between rows.
    g.fillRect (0, 0, width, height - 1);
}

void SkarvelLAF::drawPropertyComponentLabel (juce::Graphics& g, int, int, juce::PropertyComponent& component)
{
    // A disabled row draws its name at 60 % alpha.
    g.setColour (component.findColour (juce::PropertyComponent::labelTextColourId)
                     .withMultipliedAlpha (component.isEnabled() ? 1.0f : 0.6f));
    g.setFont (displayFont.withHeight (20.0f));

    const auto content = getPropertyComponentContentPosition (component);

    // The name ends 5 px before the editor: a longer one is squeezed rather than hidden under the editor.
    g.drawFittedText (component.getName(), 10, content.getY(), juce::jmax (0, content.getX() - 15), content.getHeight(),
                      juce::Justification::centredLeft, 2);
}

juce::Rectangle<int> SkarvelLAF::getPropertyComponentContentPosition (juce::PropertyComponent& component)
{
    // The editor spans from propertyContentX to the right edge and stops above the 1-px gap left
    // by the background.
    return { propertyContentX, 0, component.getWidth() - propertyContentX, component.getHeight() - 1 };
}

int SkarvelLAF::getPropertyPanelSectionHeaderHeight (const juce::String& sectionTitle)
{
    // Sections with an empty title get no header at all.
    return sectionTitle.isNotEmpty() ? 36 : 0;
}
