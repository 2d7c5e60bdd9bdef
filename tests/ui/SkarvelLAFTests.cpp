/*
 * Tests for the GUI-class tagging helpers and for the shared look and feel. They cover label fonts
 * picked from the nearest style class, the fonts loaded from embedded assets, the "noButton" link
 * style, toggle-button layout and property-panel rows. Components under test are parented to a
 * SkarvelLAFTop so that they draw with the shared SkarvelLAF. Most checks read pixels, alpha or
 * drawn bounds from images made by the snapshot helpers, and several images are also saved for
 * inspection by eye.
 */
#include "support/Snapshot.h"
#include "ui/GuiClass.h"
#include "ui/SkarvelLAF.h"
#include "ui/SkarvelLAFTop.h"

//==============================================================================
TEST (GuiClass, ownClassAndNearestAncestorsClass)
{
    // Only card gets a class, so inner has none of its own but finds card's, and top, with nothing
    // above it, finds none.
    juce::Component top, card, inner;
    top.addChildComponent (card);
    card.addChildComponent (inner);
    setGuiClass (card, "activatorCard");

    EXPECT_EQ (getGuiClass (inner), "");
    EXPECT_EQ (findGuiClass (inner), "activatorCard");
    EXPECT_EQ (findGuiClass (top), "");

    setGuiClass (inner, "bigHeader");
    EXPECT_EQ (getGuiClass (inner), "bigHeader");
    EXPECT_EQ (findGuiClass (inner), "bigHeader");

    // An empty class counts as none: the search goes on upwards.
    setGuiClass (inner, "");
    EXPECT_EQ (findGuiClass (inner), "activatorCard");
}

TEST (SkarvelLAF, labelFontFollowsTheNearestStyleClass)
{
    // Each case gives the classes of the two enclosing components, the font height the label
    // should get, and whether its typeface should be the display font.
    struct Case { const char* outerClass; const char* innerClass; float expectedHeight; bool displayFont; };
    const Case cases[] = {
        { "activatorCard",   "",                    24.0f, true  },   // label in a card in the stack
        { "activatorDetail", "",                    24.0f, true  },
        { "activatorDetail", "bigHeader",           52.0f, true  },   // the nearer class wins
        { "",                "bandActivitySummary", 16.0f, true  },
        { "",                "",                    13.0f, false },   // directly in the main component: own font
        { "settingsPanel",   "",                    13.0f, false },
        { "activatorCard",   "noButton",            13.0f, false },
    };

    for (const auto& c : cases)
    {
        // A fresh top for each case keeps classes from one case out of the next; it is declared
        // before the components so it is destroyed after them.
        SkarvelLAFTop top;
        juce::Component outer, inner;
        juce::Label label ({}, "W7A/AE-001");
        // The label's own 13 px font is what comes back when no class found on the way up asks for
        // another.
        label.setFont (juce::Font (13.0f));

        top.addAndMakeVisible (outer);
        outer.addAndMakeVisible (inner);
        inner.addAndMakeVisible (label);
        setGuiClass (outer, c.outerClass);
        setGuiClass (inner, c.innerClass);

        // The font is asked of the look and feel directly, without rendering, so only the class
        // lookup from the label upwards decides the result.
        const auto font = top.laf->getLabelFont (label);
        EXPECT_FLOAT_EQ (font.getHeight(), c.expectedHeight) << c.outerClass << " / " << c.innerClass;
        EXPECT_EQ (font.getTypefaceName() == top.laf->displayFont.getTypefaceName(), c.displayFont)
            << c.outerClass << " / " << c.innerClass;
    }
}

TEST (SkarvelLAF, fontsComeFromTheEmbeddedAssets)
{
    // The same shared instance the top components use; the fonts are read from it without any
    // component.
    juce::SharedResourcePointer<SkarvelLAF> laf;

    EXPECT_FLOAT_EQ (laf->displayFont.getHeight(), 30.0f);
    EXPECT_FLOAT_EQ (laf->messageFont.getHeight(), 26.0f);
    // FreeType names a typeface loaded from memory by its family, Windows (GDI) by its full name.
   #if JUCE_WINDOWS
    EXPECT_EQ (laf->displayFont.getTypefaceName(), "Roboto Condensed Bold");
    EXPECT_EQ (laf->messageFont.getTypefaceName(), "Roboto Medium");
   #else
    EXPECT_EQ (laf->displayFont.getTypefaceName(), "Roboto Condensed");
    EXPECT_EQ (laf->messageFont.getTypefaceName(), "Roboto");
   #endif
    // The look and feel also sets the scrollbar thumb colour.
    EXPECT_EQ (laf->findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xffd3d3d3));
}

TEST (SkarvelLAF, noButtonIsAFlatRightAlignedLinkThatBrightensUnderTheMouse)
{
    SkarvelLAFTop top;
    top.setSize (300, 30);

    // Both buttons carry the same text, so the drawings differ only through the "noButton" class.
    juce::TextButton plain ("v0.92 de SKARVEL"), link ("v0.92 de SKARVEL");
    setGuiClass (link, "noButton");

    for (auto* b : { &plain, &link })
    {
        // As children of top, both buttons draw with the shared look and feel.
        top.addAndMakeVisible (b);
        b->setSize (150, 30);
    }

    // The link gets a 16 px font at a button height of 30, and the plain button 15 px at a height
    // of 20.
    EXPECT_FLOAT_EQ (top.laf->getTextButtonFont (link, 30).getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (top.laf->getTextButtonFont (plain, 20).getHeight(), 15.0f);

    const auto plainImage = snapshot::render (plain);
    const auto normal = snapshot::render (link);
    link.setState (juce::Button::buttonOver);
    const auto hovered = snapshot::render (link);

    // The plain button fills its rounded background; the link draws nothing but its text.
    EXPECT_EQ (plainImage.getPixelAt (75, 2).getAlpha(), 255);
    // Top centre and left middle are both empty for the link: it has no background, and its text
    // starts far from the left edge.
    EXPECT_EQ (normal.getPixelAt (75, 2).getAlpha(), 0);
    EXPECT_EQ (normal.getPixelAt (2, 15).getAlpha(), 0);

    // Half alpha until hovered, full alpha under the mouse.
    EXPECT_NEAR (snapshot::maxAlpha (normal), 128, 2);
    EXPECT_EQ (snapshot::maxAlpha (hovered), 255);

    // Right-aligned: the text ends a few pixels from the right edge, and starts well right of the left one.
    const auto text = snapshot::drawnBounds (hovered);
    EXPECT_GE (text.getRight(), 150 - 12);
    EXPECT_LE (text.getRight(), 150 - 2);
    EXPECT_GT (text.getX(), 20);

    // The normal and hovered links are placed side by side on dark grey, each 150 px wide, to give
    // one saved picture.
    juce::Image strip (juce::Image::ARGB, 300, 30, true);
    {
        // The Graphics lives in its own scope so it is gone before the strip is saved.
        juce::Graphics g (strip);
        g.fillAll (juce::Colour (0xff303030));
        g.drawImageAt (normal, 0, 0);
        g.drawImageAt (hovered, 150, 0);
    }
    snapshot::save (strip, "laf-nobutton-normal-and-hovered");
    snapshot::save (snapshot::renderOn (plain, juce::Colour (0xff303030)), "laf-plain-text-button");
}

TEST (SkarvelLAF, toggleButtonDrawsItsTextRightOfTheTickBox)
{
    SkarvelLAFTop top;
    top.setSize (256, 30);

    juce::ToggleButton toggle ("Filter by band and mode");
    toggle.setToggleState (true, juce::dontSendNotification);
    // White text makes the label visible in the alpha checks below.
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colours::white);
    top.addAndMakeVisible (toggle);
    toggle.setBounds (top.getLocalBounds());

    const auto image = snapshot::render (toggle);
    snapshot::save (snapshot::renderOn (toggle, juce::Colour (0xff303030)), "laf-toggle-button");

    // The tick box spans x 4 to 21.6; the text starts at x 28.
    EXPECT_GT (snapshot::maxAlpha (image, { 4, 0, 18, 30 }), 200);
    // The 4 px between the tick box and the text stay empty.
    EXPECT_EQ (snapshot::maxAlpha (image, { 23, 0, 4, 30 }), 0);
    EXPECT_GT (snapshot::maxAlpha (image, { 28, 0, 100, 30 }), 200);

    toggle.setEnabled (false);
    // Disabled, the text is drawn at about half alpha at most, 130 out of 255, where enabled text
    // passes 200.
    EXPECT_LE (snapshot::maxAlpha (snapshot::render (toggle), { 28, 0, 228, 30 }), 130);
}

//==============================================================================
TEST (SkarvelLAF, propertyRowsPutTheLabelFromX10AndTheEditorFromX175)
{
    SkarvelLAFTop top;
    top.setSize (400, 200);

    juce::Value port { juce::var ("2237") };
    juce::PropertyPanel panel;
    top.addAndMakeVisible (panel);
    panel.setBounds (top.getLocalBounds());

    // A raw new, because addSection takes ownership of the rows.
    auto* row = new juce::TextPropertyComponent (port, "UDP port", 5, false);
    juce::Array<juce::PropertyComponent*> rows { row };
    panel.addSection ({}, rows);   // no title: no header

    // Only a titled section gets a header, 36 px tall; an empty title gives 0.
    EXPECT_EQ (top.laf->getPropertyPanelSectionHeaderHeight ({}), 0);
    EXPECT_EQ (top.laf->getPropertyPanelSectionHeaderHeight ("WSJT-X"), 36);

    // The row is 25 px tall, but the editor gets only 24 of them.
    ASSERT_EQ (row->getHeight(), 25);
    // With no header, the row starts at the panel's top edge.
    EXPECT_EQ (row->getScreenPosition().y - panel.getScreenPosition().y, 0);
    // The editor starts at x = 175 and takes the rest of the row's width.
    const juce::Rectangle<int> editorArea (175, 0, row->getWidth() - 175, 24);
    EXPECT_EQ (top.laf->getPropertyComponentContentPosition (*row), editorArea);
    ASSERT_EQ (row->getNumChildComponents(), 1);
    EXPECT_EQ (row->getChildComponent (0)->getBounds(), editorArea);

    // The label's text lies in the column x = 10 ... 170; the row's background is 0xff555555 whatever
    // the row's own colours say.
    row->setColour (juce::PropertyComponent::backgroundColourId, juce::Colours::red);
    row->setColour (juce::PropertyComponent::labelTextColourId, juce::Colours::white);
    const auto image = snapshot::render (*row);
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xff555555));
    EXPECT_EQ (image.getPixelAt (2, 24).getAlpha(), 0);   // the last line is left for the gap

    // Scanning columns left to right, the first pixel that is not background marks where the label
    // text starts; the outer condition ends the scan once one is found, since the break only
    // leaves the inner loop.
    int firstTextX = -1;
    for (int x = 0; x < 175 && firstTextX < 0; ++x)
        for (int y = 0; y < 24; ++y)
            if (image.getPixelAt (x, y) != juce::Colour (0xff555555))
            {
                firstTextX = x;
                break;
            }

    // The text begins 10 to 13 px in, allowing for where the first glyph's ink starts.
    EXPECT_GE (firstTextX, 10);
    EXPECT_LE (firstTextX, 13);

    // A name too long for the column is squeezed into it, ending 5 px before the editor.
    juce::TextPropertyComponent longRow (port, "Auto Erase on Freq Change", 5, false);
    // This second row is not in the panel; it is laid out by hand at full width.
    top.addAndMakeVisible (longRow);
    longRow.setBounds (0, 100, 400, 25);
    longRow.setColour (juce::PropertyComponent::labelTextColourId, juce::Colours::white);
    const auto longImage = snapshot::render (longRow);

    // Every non-background pixel overwrites the value, so it ends as the rightmost column that
    // holds text.
    int lastTextX = -1;
    for (int x = 0; x < 175; ++x)
        for (int y = 0; y < 24; ++y)
            if (longImage.getPixelAt (x, y) != juce::Colour (0xff555555))
                lastTextX = x;

    // Past 120 the long name still uses most of the column, and it ends before 170, 5 px short of
    // the editor at 175.
    EXPECT_GT (lastTextX, 120);
    EXPECT_LT (lastTextX, 170);

    // A titled section is added for the saved picture; the panel takes ownership of the new row,
    // and the bounds are set again to lay it out.
    panel.addSection ("WSJT-X", { new juce::TextPropertyComponent (port, "Second", 5, false) });
    panel.setBounds (top.getLocalBounds());
    snapshot::save (snapshot::renderOn (panel, juce::Colour (0xff303030)), "laf-property-panel");
}
