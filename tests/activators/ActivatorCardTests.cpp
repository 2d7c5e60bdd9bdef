/*
 * Tests of a single ActivatorCard: its title and detail texts, the QRT label and the heard, worked
 * and need marks, where its parts go for a given size, its colours when selected, how it follows
 * roster announcements and what a click asks WSJT-X to select. Most cases build a OneCard, a
 * CardWorld holding one activator rebuilt into a one-card stack, and read the card through its
 * getters. The visual cases render the card with snapshot::renderOn on a dark grey background,
 * sample pixels with hasPixelNear and save the image for a person to look at.
 */
#include "CardTestSupport.h"
#include "support/Snapshot.h"

using namespace cardtests;

namespace
{
    // The exact background pixels of a selected and of an unselected card.
    const juce::Colour orange (0xffffa500), grey (0xff555555);

    /** The card of the activator in a stack of one, 240 x 70, shown under the program's look and feel. */
    struct OneCard
    {
        // dxCall becomes WSJT-X's DX call before the rebuild, so it decides whether the card
        // starts selected.
        explicit OneCard (const Activator& a, const juce::String& dxCall = {})
        {
            world.setRadio (14'074'000, "FT8", dxCall);
            world.add (a);
            // A 24-hour age limit keeps spots hours old, such as the 300-minute ones below, on a
            // card; it must be set before the rebuild reads it.
            world.settings.setProperty (SettingsIds::maxSpotAge, 24 * 60, nullptr);   // old spots too
            world.rebuild();
            selections.attachTo (world.stack);
            card = world.stack.getCard (0);
            // Resizing lays the card out at 240 x 70, the size the pixel positions in these tests
            // are measured on.
            card->setBounds (0, 0, 240, 70);
        }

        CardWorld world;
        Selections selections;
        // Points into world.stack, so it is valid only while this OneCard lives.
        ActivatorCard* card = nullptr;
    };

    /** True when some pixel inside the area is close to the colour. */
    bool hasPixelNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        // Scans the area as a half-open rectangle; an empty area finds nothing and gives false.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);

                // Each channel must differ by less than 24 from the colour, which lets
                // anti-aliased text count; alpha is not compared.
                if (std::abs (p.getRed() - colour.getRed()) < 24 && std::abs (p.getGreen() - colour.getGreen()) < 24
                     && std::abs (p.getBlue() - colour.getBlue()) < 24)
                    return true;
            }

        return false;
    }
}

//==============================================================================
TEST (ActivatorCard, showsTheSpotAndItsMarks)
{
    struct Case
    {
        const char* name;
        Activator activator;
        const char* title;
        const char* detail;
        bool qrt, heard, worked;
    };

    // An Activator given only a call renders as 20m CW, 5 min old at QQ/ZZ-001; 65 minutes read "1
    // hour ago"; a frequency outside every band is shown in MHz with three decimals (4 500 000 Hz
    // gives "4.500 MHz"); frequency 0 leaves the band out; QRT hides both icons although the spot
    // is heard and worked.
    const Case cases[] = {
        { "plain",        { "Q1AAA" },                                                 "Q1AAA @ QQ/ZZ-001", "20m CW, 5 min ago", false, false, false },
        { "heard",        { "Q1AAA", 0, "QQ/ZZ-001", 7'074'000, "FT8", 12, 3 },         "Q1AAA @ QQ/ZZ-001", "40m FT8, 12 min ago", false, true, false },
        { "heard long ago", { "Q1AAA", 0, "QQ/ZZ-001", 7'074'000, "FT8", 12, 30 },     "Q1AAA @ QQ/ZZ-001", "40m FT8, 12 min ago", false, false, false },
        { "worked",       { "Q1AAA", 1, "QQ-0042", 14'062'000, "CW", 65, -1, false, true }, "Q1AAA @ QQ-0042", "20m CW, 1 hour ago", false, false, true },
        { "heard, worked", { "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", 5, 1, false, true }, "Q1AAA @ QQ/ZZ-001", "20m CW, 5 min ago", false, true, true },
        { "QRT",          { "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", 5, 1, true, true },  "Q1AAA @ QQ/ZZ-001", "20m CW, 5 min ago", true, false, false },
        { "no frequency", { "Q1AAA", 1, "QQ-0042", 0, "SSB", 2 },                      "Q1AAA @ QQ-0042", "SSB, 2 min ago", false, false, false },
        { "off the bands", { "Q1AAA", 1, "QQ-0042", 4'500'000, "SSB", 2 },            "Q1AAA @ QQ-0042", "4.500 MHz SSB, 2 min ago", false, false, false },
        { "no mode",      { "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "", 7 },               "Q1AAA @ QQ/ZZ-001", "20m, 7 min ago", false, false, false },
        { "no band, no mode", { "Q1AAA", 0, "QQ/ZZ-001", 0, "", 7 },                   "Q1AAA @ QQ/ZZ-001", "7 min ago", false, false, false },
        { "no reference", { "Q1AAA", 0, "", 14'062'000, "CW", 7 },                      "Q1AAA", "20m CW, 7 min ago", false, false, false },
    };

    for (const auto& c : cases)
    {
        OneCard one (c.activator);
        const auto& card = *one.card;

        EXPECT_EQ (card.getName(), "ActivatorCard") << c.name;
        EXPECT_EQ (card.getTitleLabel().getText(), c.title) << c.name;
        EXPECT_EQ (card.getDetailLabel().getText(), c.detail) << c.name;
        EXPECT_EQ (card.getQrtLabel().isVisible(), c.qrt) << c.name;
        EXPECT_EQ (card.getHeardIcon().isVisible(), c.heard) << c.name;
        EXPECT_EQ (card.getWorkedIcon().isVisible(), c.worked) << c.name;
        // No DX call was given, so no card is selected.
        EXPECT_FALSE (card.getToggleState()) << c.name;

        if (c.qrt)
        {
            EXPECT_EQ (card.getQrtLabel().getText(), "QRT");
        }
    }
}

TEST (ActivatorCard, selectedCardIsOrangeWithBlackTextAndIcons)
{
    // Heard and worked, so that both icons show.
    const Activator marked { "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", 5, 1, false, true };

    OneCard selected (marked, "Q1AAA");
    // "Q1AA" is a prefix of the card's call, yet it does not select the card.
    OneCard other (marked, "Q1AA");   // the DX call must match exactly

    ASSERT_TRUE (selected.card->getToggleState());
    ASSERT_FALSE (other.card->getToggleState());

    const auto selectedImage = snapshot::renderOn (*selected.card, juce::Colour (0xff303030));
    const auto otherImage = snapshot::renderOn (*other.card, juce::Colour (0xff303030));
    snapshot::save (selectedImage, "ActivatorCard-selected");
    snapshot::save (otherImage, "ActivatorCard-unselected");

    // A point near the left edge at mid-height, inside the card and clear of any text.
    const juce::Point<int> background (4, 35);
    EXPECT_EQ (selectedImage.getPixelAt (background.x, background.y), orange);
    EXPECT_EQ (otherImage.getPixelAt (background.x, background.y), grey);

    // The corners are rounded: the window shows through.
    EXPECT_EQ (selectedImage.getPixelAt (0, 0), juce::Colour (0xff303030));

    const auto title = selected.card->getTitleLabel().getBounds();
    const auto heard = selected.card->getHeardIcon().getBounds();
    const auto worked = selected.card->getWorkedIcon().getBounds();

    // The selected card draws its title and both icons in black with no white; the unselected card
    // the other way round.
    for (auto area : { title, heard, worked })
    {
        EXPECT_TRUE (hasPixelNear (selectedImage, area, juce::Colours::black)) << area.toString();
        EXPECT_FALSE (hasPixelNear (selectedImage, area, juce::Colours::white)) << area.toString();
        EXPECT_TRUE (hasPixelNear (otherImage, area, juce::Colours::white)) << area.toString();
        EXPECT_FALSE (hasPixelNear (otherImage, area, juce::Colours::black)) << area.toString();
    }
}

TEST (ActivatorCard, cardsWithEmptyPartsAreDrawnWithoutStraySeparators)
{
    // Looked at as an operator would: build/debug/test-artifacts/ActivatorCard-no-mode.png and its
    // neighbours.
    struct Case { const char* image; Activator activator; };

    // Each case leaves parts empty: the mode; band and mode; reference and mode together, with a
    // 95-minute-old spot.
    const Case cases[] = {
        { "ActivatorCard-no-mode",          { "Q6FFF", 0, "QQ/ZZ-001", 14'062'000, "", 7 } },
        { "ActivatorCard-no-band-no-mode",  { "Q6FFF", 0, "QQ/ZZ-001", 0, "", 7 } },
        { "ActivatorCard-no-reference",     { "Q6FFF", 0, "", 7'032'000, "", 95 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.image);
        OneCard one (c.activator);
        snapshot::save (snapshot::renderOn (*one.card, juce::Colour (0xff303030)), c.image);

        for (auto* label : { &one.card->getTitleLabel(), &one.card->getDetailLabel() })
        {
            const auto text = label->getText();
            // A separator left beside an empty part would show as " ,", a leading comma, a space
            // at either end or a trailing "@".
            EXPECT_FALSE (text.contains (" ,") || text.startsWith (",") || text.endsWithChar (' ')
                           || text.endsWith ("@") || text.startsWithChar (' ')) << text;
        }
    }
}

TEST (ActivatorCard, aQrtCardShowsQrtAndNoIcons)
{
    OneCard one ({ "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", 5, 1, true, true });

    const auto image = snapshot::renderOn (*one.card, juce::Colour (0xff303030));
    snapshot::save (image, "ActivatorCard-qrt");

    EXPECT_EQ (one.card->getQrtLabel().getText(), "QRT");
    EXPECT_TRUE (one.card->getQrtLabel().isVisible());
    EXPECT_FALSE (one.card->getHeardIcon().isVisible());
    EXPECT_FALSE (one.card->getWorkedIcon().isVisible());

    // "QRT" is drawn at the top right, in the default (white) label colour.
    EXPECT_TRUE (hasPixelNear (image, one.card->getQrtLabel().getBounds(), juce::Colours::white));
}

// Trace for 256 x 70: an 8 px inset leaves 240 x 54; the rows are 26 px at y 8 and 34; the right
// column of 50 px starts at 198; the heard icon takes the last 14 px (248 - 14 = 234) and the
// worked icon 28 px left of it (206); the title gets 240 - 50 = 190 and the detail the full 240.
TEST (ActivatorCard, layoutFollowsTheCardSize)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> title, detail, qrt, heard, worked;
    };

    // At 46 wide the inner width is 30, so the column shrinks to 30 at x 8, the heard icon sits at
    // 8 + 30 - 14 = 24 and the worked icon gets the remaining 16. At 10 x 70 or 240 x 10 the inset
    // leaves no width or no height, and every part keeps its x and y with that side 0.
    const Case cases[] = {
        // The standard card: two rows of 26 px; the right column of 50 px holds QRT, or the two icons.
        { 256, 70, { 8, 8, 190, 26 }, { 8, 34, 240, 26 }, { 198, 8, 50, 26 }, { 234, 8, 14, 26 }, { 206, 8, 28, 26 } },
        { 240, 70, { 8, 8, 174, 26 }, { 8, 34, 224, 26 }, { 182, 8, 50, 26 }, { 218, 8, 14, 26 }, { 190, 8, 28, 26 } },
        // Narrower than the right column: the icons take what there is, the title nothing.
        { 46, 70,  { 8, 8, 0, 26 },   { 8, 34, 30, 26 },  { 8, 8, 30, 26 },    { 24, 8, 14, 26 },  { 8, 8, 16, 26 } },
        // Below 16 px the inner area is empty.
        { 10, 70,  { 8, 8, 0, 26 },   { 8, 34, 0, 26 },   { 8, 8, 0, 26 },     { 8, 8, 0, 26 },    { 8, 8, 0, 26 } },
        { 240, 10, { 8, 8, 174, 0 },  { 8, 8, 224, 0 },   { 182, 8, 50, 0 },   { 218, 8, 14, 0 },  { 190, 8, 28, 0 } },
    };

    // Worked today, so that no badge takes room on the title line.
    OneCard one ({ "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", 5, -1, false, true });

    // One card is resized in place for every case, so the layout must follow each setSize and not
    // only the first.
    for (const auto& c : cases)
    {
        one.card->setSize (c.width, c.height);
        const auto& card = *one.card;
        const auto where = juce::String (c.width) + " x " + juce::String (c.height);

        EXPECT_EQ (card.getTitleLabel().getBounds(), c.title) << where;
        EXPECT_EQ (card.getDetailLabel().getBounds(), c.detail) << where;
        EXPECT_EQ (card.getQrtLabel().getBounds(), c.qrt) << where;
        EXPECT_EQ (card.getHeardIcon().getBounds(), c.heard) << where;
        EXPECT_EQ (card.getWorkedIcon().getBounds(), c.worked) << where;
    }

}

TEST (ActivatorCard, refreshesWhenTheRosterAnnouncesItsActivator)
{
    OneCard one ({ "Q1AAA" });
    const auto now = juce::Time::currentTimeMillis();

    // Another activator's change leaves this card alone, even when this record changed meanwhile
    // without an announcement of its own (the messages are delivered later, on the message thread).
    one.world.roster->updateFromDecode ({}, "Q1BBB", now, false);
    // Q1BBB's decode must leave this card unheard once both posted items have run.
    ASSERT_TRUE (testhelpers::runPostedWork (2));   // the roster's update, then its announcement
    EXPECT_FALSE (one.card->getHeardIcon().isVisible());

    one.world.roster->updateFromDecode ({}, "Q1AAA", now, false);
    // The announcement arrives through the message loop, so the loop runs until the icon shows
    // rather than checking at once.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return one.card->getHeardIcon().isVisible(); }));

    // A new spot that says QRT.
    one.world.roster->updateFromSpot (makeSpot ({ "Q1AAA", 0, "QQ/ZZ-002", 7'032'000, "CW", 0, -1, true }, now));
    // A new QRT spot at another reference on 40m replaces both texts and, being QRT, hides the
    // heard mark set just before.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return one.card->getQrtLabel().isVisible(); }));
    EXPECT_EQ (one.card->getTitleLabel().getText(), "Q1AAA @ QQ/ZZ-002");
    EXPECT_EQ (one.card->getDetailLabel().getText(), "40m CW, 0 min ago");
    EXPECT_FALSE (one.card->getHeardIcon().isVisible());
}

TEST (ActivatorCard, keepsItsTextsWhenItsActivatorLeftTheRoster)
{
    // 300 minutes read as "5 hours ago"; the test then expects the purge to remove this record.
    OneCard one ({ "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", 300 });

    one.world.roster->purge (one.world.now);
    ASSERT_FALSE (one.world.roster->lookUp ("Q1AAA"));

    // With the record gone the refresh leaves the card's last texts in place.
    one.world.stack.refreshCards();
    EXPECT_EQ (one.card->getTitleLabel().getText(), "Q1AAA @ QQ/ZZ-001");
    EXPECT_EQ (one.card->getDetailLabel().getText(), "20m CW, 5 hours ago");
}

//==============================================================================
TEST (ActivatorCard, clickAsksWSJTXToSelectOrClear)
{
    struct Case
    {
        const char* name;
        const char* dxCall;          // WSJT-X's DX call when the card is made
        bool purgedBeforeClick;
        const char* sent;            // call|grid
    };

    // A click on an unselected card sends its call and grid; on the selected card it sends " | "
    // instead. After the purge the grid is no longer known, so only the call goes; a selected card
    // still sends " | " when its record is gone.
    const Case cases[] = {
        { "select",            "Q9ZZZ", false, "Q1AAA|QQ12ab" },
        { "clear",             "Q1AAA", false, " | " },
        { "left the roster",   "",      true,  "Q1AAA|" },
        { "selected and gone", "Q1AAA", true,  " | " },
    };

    for (const auto& c : cases)
    {
        OneCard one ({ "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", c.purgedBeforeClick ? 300 : 5 }, c.dxCall);

        if (c.purgedBeforeClick)
            one.world.roster->purge (one.world.now);

        const auto wasSelected = one.card->getToggleState();
        one.card->triggerClick();
        // The request may come through the message loop, so the loop runs until one is recorded;
        // if none comes, the comparison below fails.
        testhelpers::runMessageLoopUntil ([&] { return ! one.selections.sent.isEmpty(); });

        EXPECT_EQ (one.selections.sent, juce::StringArray (c.sent)) << c.name;

        // The click never changes the card's own state: only WSJT-X's echo and a rebuild do.
        EXPECT_EQ (one.card->getToggleState(), wasSelected) << c.name;
    }
}

TEST (ActivatorCard, keptAcrossRebuildsAndRecolouredWhenTheSelectionMoves)
{
    CardWorld world;
    world.add ({ "Q1AAA", 0, "QQ/ZZ-001", 14'062'000, "CW", 1 });
    world.add ({ "Q2BBB", 0, "QQ/ZZ-002", 14'062'000, "CW", 2 });
    world.rebuild();

    // Kept to prove that later rebuilds reuse this object instead of making a new card.
    auto* first = world.stack.getCard (0);
    ASSERT_EQ (world.stack.getNumCardsMade(), 2);
    EXPECT_FALSE (first->getToggleState());

    world.setRadio (14'074'000, "FT8", "Q1AAA");
    world.rebuild();
    EXPECT_EQ (world.stack.getCard (0), first);
    EXPECT_TRUE (first->getToggleState());
    // Selection recolours the existing card: its title turns black, and loses black again when the
    // DX call is cleared.
    EXPECT_EQ (first->getTitleLabel().findColour (juce::Label::textColourId), juce::Colours::black);

    world.setRadio (14'074'000, "FT8", "");
    world.rebuild();
    EXPECT_FALSE (first->getToggleState());
    EXPECT_NE (first->getTitleLabel().findColour (juce::Label::textColourId), juce::Colours::black);
    EXPECT_EQ (world.stack.getNumCardsMade(), 2);
}

TEST (ActivatorCard, aNeededSpotShowsItsBadgeAndWorkedTodayTheWorkedMark)
{
    const auto now = juce::Time::currentTimeMillis();
    // Thirty days ago, so a logged contact counts for the reference but never as worked today.
    const auto lastMonth = now - 30LL * 24 * 60 * minute;

    struct Case
    {
        const char* name;
        Activator activator;
        juce::int64 loggedHz;           /**< a contact last month at the reference, on this frequency; 0 none */
        const char* loggedMode;
        const char* badge;
        bool worked;
        juce::uint32 badgeColour;
    };

    // Each logged contact has the case's program and reference. Logged on 40m gives NEW BAND on
    // 20m; logged in FT8 gives NEW MODE for a CW spot; logged on 20m FT4, an FT8 spot gets no
    // badge, so these two modes are not told apart here; QRT hides the badge; worked today shows
    // only the worked mark.
    const Case cases[] = {
        { "never worked",          { "Q1AAA/P", 0, "HB/BE-101", 14'062'000, "CW" },  0,         "",    "NEW",      false, 0xff32cd32 },
        { "worked on 40m",         { "Q2BBB", 0, "I/PM-272", 14'074'000, "FT8" },    7'074'000, "FT8", "NEW BAND", false, 0xff87cefa },
        { "worked in FT8 only",    { "Q3CCC", 1, "US-1234", 14'062'000, "CW" },      14'074'000, "FT8", "NEW MODE", false, 0xffee82ee },
        { "worked today",          { "Q4DDD", 1, "US-5678", 14'074'000, "FT8", 5, -1, false, true }, 0, "", "", true, 0 },
        { "nothing new",           { "Q5EEE", 0, "G/LD-001", 14'074'000, "FT8" },    14'075'000, "FT4", "",         false, 0 },
        { "QRT hides the badge",   { "Q6FFF", 0, "F/AB-300", 14'074'000, "FT8", 5, -1, true }, 0, "", "", false, 0 },
    };

    // One 240 px column with an 80 px row per case, cleared to transparent, into which each card
    // is drawn.
    juce::Image column (juce::Image::ARGB, 240, 80 * (int) std::size (cases), true);

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);

        CardWorld world;
        world.setRadio (14'074'000, "FT8");

        // loggedHz 0 logs nothing, so the reference counts as never worked.
        if (c.loggedHz > 0)
            world.hunterLog->addContact ("Q9OLD", lastMonth, c.loggedHz, c.loggedMode, c.activator.program, c.activator.reference);

        world.add (c.activator);
        world.rebuild();
        ASSERT_EQ (world.stack.getNumCards(), 1);
        auto& card = *world.stack.getCard (0);
        card.setBounds (0, 0, 240, 70);

        EXPECT_EQ (card.getNeedBadgeText(), c.badge);
        EXPECT_EQ (card.getNeedBadge().isVisible(), juce::String (c.badge).isNotEmpty());
        EXPECT_EQ (card.getWorkedIcon().isVisible(), c.worked);
        // The sort facts and the worked icon must agree on worked today.
        EXPECT_EQ (card.getSortFacts().worked, c.worked);

        const auto image = snapshot::renderOn (card, juce::Colour (0xff303030));
        juce::Graphics (column).drawImageAt (image, 0, 80 * (int) i);

        // Only cases with a badge check its room and pixels.
        if (c.badgeColour != 0)
        {
            const auto badge = card.getNeedBadge().getBounds();
            EXPECT_GT (badge.getWidth(), 20);
            // The badge sits between the title and the heard icon, so the title is narrowed for
            // it.
            EXPECT_LE (card.getTitleLabel().getRight(), badge.getX()) << "the title gives way to the badge";
            EXPECT_LE (badge.getRight(), card.getHeardIcon().getX()) << "the heard mark keeps its place";
            EXPECT_TRUE (hasPixelNear (image, badge, juce::Colour (c.badgeColour)));
            EXPECT_TRUE (hasPixelNear (image, badge, juce::Colours::black)) << "black text on the badge";
        }

    }

    // The column of all cases is saved as one image for a person to compare.
    snapshot::save (column, "ActivatorCard-needs");
}
