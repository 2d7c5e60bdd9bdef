/*
 * Tests for the small widgets: the icon button and its icon paths, the glyph button and glyph
 * label, the label with hover buttons, and the LED. Each widget is drawn into an image by the
 * snapshot helpers, and its pixels, alpha or drawn bounds are checked; several images are also
 * saved for inspection by eye. mouseEventAt builds synthetic mouse events so that the hover
 * handlers can be called directly, without a real mouse.
 */
#include "support/Snapshot.h"
#include "support/TestHelpers.h"
#include "ui/CharIconButton.h"
#include "ui/CharIconLabel.h"
#include "ui/GuiClass.h"
#include "ui/IconButton.h"
#include "ui/IconPaths.h"
#include "ui/LabelWithButtons.h"
#include "ui/LedVector.h"
#include "ui/SkarvelLAF.h"
#include "ui/SkarvelLAFTop.h"

namespace
{
    // Background grey used behind the saved images and compared against in the hover test.
    const juce::Colour panelGrey (0xff555555);

    // Builds a mouse event for the given component at position zero, with no modifiers, no clicks
    // and no drag, timestamped now. Calling mouseEnter or mouseExit with it needs no real mouse.
    juce::MouseEvent mouseEventAt (juce::Component& component)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, {}, now, 0, false };
    }
}

//==============================================================================
TEST (IconButton, drawsOnlyWhatItsCallbackDrawsWithTheStateFlags)
{
    // Records the arguments of each call to the draw callback.
    struct Call { juce::Rectangle<int> bounds; bool highlighted, down; };
    std::vector<Call> calls;
    int clicks = 0;

    // IconButton takes a draw callback, a click callback and a tooltip.
    IconButton button ([&] (juce::Graphics& g, juce::Rectangle<int> bounds, bool highlighted, bool down)
                       {
                           calls.push_back ({ bounds, highlighted, down });
                           drawIconPath (g, folderIconPath(), bounds, juce::Colours::white, 0.6f);
                       },
                       [&] { ++clicks; }, "Browse for file");
    button.setSize (25, 25);

    // The component name is "icon", whatever the tooltip says.
    EXPECT_EQ (button.getName(), "icon");
    EXPECT_EQ (button.getTooltip(), "Browse for file");

    // One render each in the normal, over and down states; only the first image is kept.
    const auto normal = snapshot::render (button);
    button.setState (juce::Button::buttonOver);
    snapshot::render (button);
    button.setState (juce::Button::buttonDown);
    snapshot::render (button);

    // Three renders give exactly three calls: the callback runs once per paint, with the flags of
    // the current state.
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ (calls[0].bounds, juce::Rectangle<int> (0, 0, 25, 25));
    EXPECT_FALSE (calls[0].highlighted || calls[0].down);
    EXPECT_TRUE (calls[1].highlighted && ! calls[1].down);
    EXPECT_TRUE (calls[2].down);

    // The folder fills 60% of the button, centred: 15 px wide from x = 5.
    const auto drawn = snapshot::drawnBounds (normal, 128);
    // Centred in 25 px, a width of 15 starts at (25 - 15) / 2 = 5 and ends at 20; the tolerance of
    // 1 allows for antialiasing.
    EXPECT_NEAR (drawn.getX(), 5, 1);
    EXPECT_NEAR (drawn.getRight(), 20, 1);

    // The click callback has not run yet at this point.
    button.triggerClick();   // the click arrives as a message
    // Once the posted click is processed, the callback has run once.
    EXPECT_TRUE (testhelpers::runPostedWork());
    EXPECT_EQ (clicks, 1);
}

TEST (IconPaths, theThreeSymbolsRenderedLarge)
{
    struct Case { const char* name; juce::Path path; };
    const Case cases[] = {
        { "folder", folderIconPath() }, { "speaker", speakerIconPath() }, { "broadcast", broadcastIconPath() },
    };

    // Three 72 px cells for the large symbols, then three 14 px cells at card size to their right:
    // 3 * 72 + 3 * 14 = 258 wide, and 72 + 14 = 86 tall.
    juce::Image sheet (juce::Image::ARGB, 3 * 72 + 3 * 14, 72 + 14, true);
    juce::Graphics g (sheet);
    g.fillAll (panelGrey);

    for (int i = 0; i < 3; ++i)
    {
        const auto& path = cases[i].path;
        EXPECT_FALSE (path.isEmpty()) << cases[i].name;
        // Each path must fit inside a 24 x 24 box.
        EXPECT_TRUE (juce::Rectangle<float> (0, 0, 24, 24).contains (path.getBounds())) << cases[i].name;

        drawIconPath (g, path, { i * 72, 0, 72, 72 }, juce::Colours::white, 0.8f);
        // The small icons sit in the bottom row, starting at x = 216, at 14 px steps.
        drawIconPath (g, path, { i * 14 + 3 * 72, 72, 14, 14 }, juce::Colours::white, 1.0f);   // card size
    }

    snapshot::save (sheet, "icon-paths-folder-speaker-broadcast");
}

//==============================================================================
TEST (CharIconButton, glyphAtHalfAlphaUntilHoveredInTheToggleStatesColour)
{
    // CharIconButton takes a glyph, a click callback and a tooltip, and uses the glyph's character
    // as its button text.
    CharIconButton button (IconTypeface::copy, [] {}, "Copy callsign to clipboard");
    button.setSize (21, 14);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::orange);

    EXPECT_EQ (button.getButtonText(), juce::String::charToString (0xf0c5));
    EXPECT_EQ (button.getTooltip(), "Copy callsign to clipboard");

    // Each case gives the state, whether the button is toggled, the expected maximum alpha (128 is
    // about half), and the expected glyph colour: the off colour, or the on colour when toggled.
    struct Case { juce::Button::ButtonState state; bool toggled; int alpha; juce::Colour colour; };
    const Case cases[] = {
        { juce::Button::buttonNormal, false, 128, juce::Colours::white },
        { juce::Button::buttonOver,   false, 255, juce::Colours::white },
        { juce::Button::buttonDown,   false, 255, juce::Colours::white },
        { juce::Button::buttonNormal, true,  128, juce::Colours::orange },
    };

    for (const auto& c : cases)
    {
        button.setState (c.state);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        const auto image = snapshot::render (button);

        EXPECT_NEAR (snapshot::maxAlpha (image), c.alpha, 2) << c.state;

        // The glyph (a copy symbol, as tall as the button) is centred and nearly fills the height.
        const auto drawn = snapshot::drawnBounds (image, 64);
        EXPECT_GE (drawn.getHeight(), 10) << c.state;
        // The centre of a 21 px button is at 10.5.
        EXPECT_NEAR (drawn.getCentreX(), 10.5f, 1.5f) << c.state;

        // Colour read back from a half-transparent pixel: allow for rounding.
        const auto pixel = image.getPixelAt (drawn.getX() + 2, drawn.getBottom() - 2);
        EXPECT_NEAR (pixel.getRed(), c.colour.getRed(), 4) << c.state;
        EXPECT_NEAR (pixel.getGreen(), c.colour.getGreen(), 4) << c.state;
        EXPECT_NEAR (pixel.getBlue(), c.colour.getBlue(), 4) << c.state;
    }

    // Back to normal and untoggled before building the strip.
    button.setState (juce::Button::buttonNormal);
    button.setToggleState (false, juce::dontSendNotification);
    // Normal at x = 0 and hovered at x = 30, each 21 px wide, on 60 px of grey.
    juce::Image strip (juce::Image::ARGB, 60, 14, true);
    {
        juce::Graphics g (strip);
        g.fillAll (panelGrey);
        g.drawImageAt (snapshot::render (button), 0, 0);
        button.setState (juce::Button::buttonOver);
        g.drawImageAt (snapshot::render (button), 30, 0);
    }
    snapshot::save (strip, "char-icon-button-normal-and-hovered");
}

TEST (CharIconLabel, drawsTheGlyphCentredAtTheTopAtItsFontHeight)
{
    // CharIconLabel takes a glyph and a tooltip.
    CharIconLabel label (IconTypeface::calendarCheck, "Worked today");
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::red);   // never drawn
    label.setSize (28, 30);

    EXPECT_EQ (label.getTooltip(), "Worked today");
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredTop);

    struct Case { int fontHeight; int minGlyphHeight, maxGlyphHeight; };
    const Case cases[] = { { 14, 11, 15 }, { -1, 24, 31 } };   // -1: the label's height

    for (const auto& c : cases)
    {
        // fontHeight is a public field, read at the next paint.
        label.fontHeight = c.fontHeight;
        const auto image = snapshot::render (label);
        const auto drawn = snapshot::drawnBounds (image, 64);

        EXPECT_GE (drawn.getHeight(), c.minGlyphHeight) << c.fontHeight;
        EXPECT_LE (drawn.getHeight(), c.maxGlyphHeight) << c.fontHeight;
        // Top alignment: the glyph starts within 4 px of the top edge.
        EXPECT_LE (drawn.getY(), 4) << c.fontHeight;
        // The centre of a 28 px label is at 14.
        EXPECT_NEAR (drawn.getCentreX(), 14.0f, 1.5f) << c.fontHeight;
        EXPECT_EQ (image.getPixelAt (0, 29).getAlpha(), 0) << c.fontHeight;   // no background
    }

    label.fontHeight = 14;
    snapshot::save (snapshot::renderOn (label, panelGrey), "char-icon-label-worked-mark");
}

//==============================================================================
TEST (LabelWithButtons, buttonsFollowShortTextAndSitAtTheRightOfLongText)
{
    // The label's own font, scaled so that the text measures just under 40 px: 40 when rounded up.
    const juce::String text ("AE7AA");
    // The text's width per pixel of font height, measured at 100 px to keep rounding small.
    // Dividing 39.9 by it gives a font in which the text measures just under 40; the assert checks
    // that width scales this way.
    const auto unitWidth = juce::Font (100.0f).getStringWidthFloat (text) / 100.0f;
    const juce::Font font (39.9f / unitWidth);
    ASSERT_EQ ((int) std::ceil (font.getStringWidthFloat (text)), 40);

    // Each case gives the component width, the number of buttons, the expected label width and the
    // expected x of each button.
    struct Case { int width, numButtons, labelWidth; std::vector<int> buttonX; };
    // Worked: each button is 21 wide, at a pitch of 28, so three take 84, and the label gets 300 -
    // 84 = 216 or 100 - 84 = 16. With 40 px of text, the first button goes at 21 + 40 + 2 = 63. At
    // width 100 that would pass the label's end, so the buttons start at 16 instead.
    const Case cases[] = {
        { 300, 3, 216, { 63, 91, 119 } },   // short text: right after it
        { 100, 3,  16, { 16, 44, 72 } },    // narrow: at the right end
        { 300, 0, 300, {} },                // no buttons: the label fills the component
    };

    for (const auto& c : cases)
    {
        LabelWithButtons row ("header", text);
        row.getLabel().setFont (font);

        for (int i = 0; i < c.numButtons; ++i)
            row.addButton (IconTypeface::copy, [] {}, "button " + juce::String (i));

        row.setSize (c.width, 30);

        EXPECT_EQ (row.getLabel().getBounds(), juce::Rectangle<int> (0, 0, c.labelWidth, 30)) << c.width;
        ASSERT_EQ (row.getNumButtons(), c.numButtons);

        for (int i = 0; i < c.numButtons; ++i)
            EXPECT_EQ (row.getButton (i)->getBounds(), juce::Rectangle<int> (c.buttonX[(size_t) i], 8, 21, 14)) << c.width << " #" << i;
    }
}

TEST (LabelWithButtons, hoverShowsTheButtonsAndLeavingHidesThem)
{
    SkarvelLAFTop top;
    top.setSize (420, 60);
    // The nearer "bigHeader" class on the header wins over "activatorDetail", giving the 52 px
    // display font.
    setGuiClass (top, "activatorDetail");

    LabelWithButtons header ("header", "AE7AA");
    setGuiClass (header, "bigHeader");
    top.addAndMakeVisible (header);
    header.getLabel().setColour (juce::Label::textColourId, juce::Colours::white);
    header.addButton (IconTypeface::copy, [] {}, "Copy callsign to clipboard");
    header.addButton (IconTypeface::link, [] {}, "Open QRZ page");
    header.addButton (IconTypeface::mapMarker, [] {}, "Show on PSKReporter");
    header.setBounds (top.getLocalBounds());

    // The label takes the big header's font, and the buttons follow the text measured in it.
    const auto textWidth = (int) std::ceil (top.laf->displayFont.withHeight (52.0f).getStringWidthFloat ("AE7AA"));
    // The same 21 + text width + 2 rule as the layout test, now with the text measured in the 52
    // px display font.
    EXPECT_EQ (header.getButton (0)->getX(), 21 + textWidth + 2);
    bool labelTakesClicks = true, childrenTakeClicks = true;
    // The label intercepts no clicks, neither for itself nor for its children.
    header.getLabel().getInterceptsMouseClicks (labelTakesClicks, childrenTakeClicks);
    EXPECT_FALSE (labelTakesClicks || childrenTakeClicks);

    // True when every button's visibility equals the expected value; with no buttons, it is true.
    const auto allVisible = [&] (bool expected)
    {
        for (int i = 0; i < header.getNumButtons(); ++i)
            if (header.getButton (i)->isVisible() != expected)
                return false;
        return true;
    };

    // The buttons start hidden until the mouse enters.
    EXPECT_TRUE (allVisible (false));
    const auto hidden = snapshot::renderOn (top, panelGrey);

    header.mouseEnter (mouseEventAt (header));
    EXPECT_TRUE (allVisible (true));
    const auto shown = snapshot::renderOn (top, panelGrey);
    // Button 1's centre at y = 30 is no longer plain grey once the buttons are shown.
    EXPECT_NE (shown.getPixelAt (header.getButton (1)->getBounds().getCentreX(), 30), panelGrey);

    header.mouseExit (mouseEventAt (header));   // the mouse is over none of the buttons
    EXPECT_TRUE (allVisible (false));

    header.clearButtons();
    EXPECT_EQ (header.getNumButtons(), 0);
    // With no buttons, the label takes the full 420 px width.
    EXPECT_EQ (header.getLabel().getWidth(), 420);
    header.mouseEnter (mouseEventAt (header));   // nothing to show, nothing breaks

    // The hidden render above the shown one, 60 px each.
    juce::Image both (juce::Image::ARGB, 420, 120, true);
    {
        juce::Graphics g (both);
        g.drawImageAt (hidden, 0, 0);
        g.drawImageAt (shown, 0, 60);
    }
    snapshot::save (both, "label-with-buttons-hidden-then-hovered");
}

//==============================================================================
TEST (LedVector, drawsTheCircleOfTheSmallerSideCentredInTheValuesColour)
{
    // led.value refers to this Value, so assigning to online changes what the LED shows.
    juce::Value online (false);

    LedVector led;
    led.offColour = panelGrey;
    led.onColour = juce::Colour (0xff32cd32);
    led.value.referTo (online);

    // Each case gives the size, the shape flag, the value, and the expected centre and side of the
    // drawn shape.
    struct Case { int width, height; bool circular, on; juce::Point<int> centre; int side; };
    // For 21 x 35, the centre is at (21 / 2, 35 / 2) = (10, 17) in integers, and the side is the
    // smaller one, 21.
    const Case cases[] = {
        { 60, 20, true,  true,  { 30, 10 }, 20 },   // wider than high: circle of the height, in the middle
        { 60, 20, true,  false, { 30, 10 }, 20 },
        { 21, 35, true,  true,  { 10, 17 }, 21 },   // the main window's link indicator
        { 30, 30, false, true,  { 15, 15 }, 30 },   // square lamp
    };

    for (const auto& c : cases)
    {
        led.circular = c.circular;
        online = c.on;
        EXPECT_EQ ((bool) led.value.getValue(), c.on);
        led.setSize (c.width, c.height);
        // setSize calls resized only when the size changes; the second case keeps 60 x 20, so the
        // explicit call still lays out with the new flag.
        led.resized();   // the shape follows the circular flag at the next layout

        const auto image = snapshot::render (led);
        const auto expected = c.on ? led.onColour : led.offColour;
        // Bounds of the pixels whose alpha exceeds 128.
        const auto drawn = snapshot::drawnBounds (image, 128);
        const auto label = juce::String (c.width) + "x" + juce::String (c.height) + (c.on ? " on" : " off");

        EXPECT_EQ (image.getPixelAt (c.centre.x, c.centre.y), expected) << label;
        EXPECT_NEAR (drawn.getWidth(), c.side, 1) << label;
        EXPECT_NEAR (drawn.getHeight(), c.side, 1) << label;
        EXPECT_NEAR (drawn.getCentreX(), c.centre.x, 1) << label;
        EXPECT_NEAR (drawn.getCentreY(), c.centre.y, 1) << label;

        // The corners of the square are lit only for the square lamp.
        const auto corner = image.getPixelAt ((c.width - c.side) / 2, (c.height - c.side) / 2);
        EXPECT_EQ (corner.getAlpha() > 128, ! c.circular) << label;

        snapshot::save (snapshot::renderOn (led, juce::Colour (0xff303030)), "led-vector-" + label.replace (" ", "-"));
    }
}
