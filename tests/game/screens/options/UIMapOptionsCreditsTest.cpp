/*
 * Drives the credits screen from outside: the page length per language, the stacking of the
 * entries, the scroll that starts by itself, and the close button. Most tests build a small
 * property list as text, and the fixture's open writes it to the settings folder, sets the
 * language and only then creates the screen. The checks read back the page's children and the
 * position of the list's inner container. One test writes no file, so it shows the bundle's own
 * credits. Loops that open several screens close each one and run a frame before the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/save/GameSave.h"
#include "game/screens/options/UIMapOptionsCredits.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/focus/GVFocus.h"
#include "tests/game/screens/options/OptionsTestSupport.h"

namespace {

using engine::Vec2;

// Builds one element of the texts array. The gap is the space in points above the entry, and the
// colour is fixed at 200, 180, 150, which the stacking test expects back. The text goes in
// unescaped, so it must not hold characters such as & or <. Leaving out the font key makes an
// entry that the screen skips.
std::string entry(int gap, const std::string& text, int size, bool withFont = true) {
    return "<dict><key>y_position</key><integer>" + std::to_string(gap) +
           "</integer><key>text</key><string>" + text + "</string>" +
           (withFont ? "<key>font</key><string>Freeroad Bold.ttf</string>" : "") +
           "<key>font_size</key><integer>" + std::to_string(size) +
           "</integer><key>color</key><dict><key>r</key><integer>200</integer><key>g</key>"
           "<integer>180</integer><key>b</key><integer>150</integer></dict></dict>";
}

// An empty body gives a well-formed list whose root dictionary has no keys.
std::string creditsFile(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + body +
           "</dict></plist>";
}

// With no entries the credits and texts keys are still there around an empty array, which is a
// different case from a file that lacks them.
std::string creditsWith(const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& e : entries) list += e;
    return creditsFile("<key>credits</key><dict><key>texts</key><array>" + list +
                       "</array></dict>");
}

// Googletest makes a new fixture for each test, so a credits file written by one test is not in
// the settings folder of the next.
class UIMapOptionsCreditsTest : public test::OptionsTest {
protected:
    // The file and the language must be in place before the screen is created. The settings folder
    // comes first in the search paths, so this file wins over one of the same name in the bundle.
    // Each call overwrites the file and makes a new options menu, and owner then points to the
    // latest one.
    UIMapOptionsCredits* open(int language, const std::string& file) {
        settings.write("credits_settings.plist", file);
        GameSave::getInstance()->setLanguage(language);
        return openFromOptions(&UIMapOptionsCredits::create);
    }
    // The entry labels of the page, in the order they were added.
    std::vector<engine::Label*> entries(UIMapOptionsCredits* screen) {
        // Two filters pick the entries: the cast drops the logo, and the anchor at the top middle
        // drops the opening line, a label anchored at its centre.
        std::vector<engine::Label*> labels;
        for (engine::Node* child : screen->getPage()->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label != nullptr && label->getAnchorPoint() == Vec2(0.5f, 1)) labels.push_back(label);
        }
        return labels;
    }
    // Grows as the roll moves towards its end: on the 3600 page it goes from 600 - 3600 = -3000 at
    // the top to 0 at the bottom.
    float innerY(UIMapOptionsCredits* screen) {
        return screen->getList()->getInnerContainerPosition().y;
    }
};

TEST_F(UIMapOptionsCreditsTest, ThePageIsLongerForLanguagesWithLongerTexts) {
    struct Case {
        const char* name;
        int language;
        float length;
    };
    // Code 40 belongs to no language and falls back to the 3600 points that English gets.
    const Case cases[] = {
        {"English", 0, 3600}, {"Japanese", 11, 4500}, {"Arabic", 14, 6300}, {"outside", 40, 3600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIMapOptionsCredits* screen = open(c.language, creditsWith({}));
        ASSERT_NE(screen, nullptr);
        EXPECT_FLOAT_EQ(screen->getPage()->getContentSize().height, c.length);
        EXPECT_FLOAT_EQ(screen->getList()->getInnerContainerSize().height, c.length);
        // The list starts at the top of the page.
        EXPECT_FLOAT_EQ(innerY(screen), 600 - c.length);
        // The close handler is called directly, as if a touch had ended on the button, so that the
        // next pass does not open over this screen.
        screen->onCloseTouched(screen->getCloseButton(), engine::ui::Widget::TouchEventType::ENDED);
        frame();
    }
}

TEST_F(UIMapOptionsCreditsTest, EntriesStackDownFromTheTopByTheirGaps) {
    // The gap of the entry without a font is 17, unlike the others, so counting it by mistake
    // would shift the last label.
    UIMapOptionsCredits* screen = open(
        0, creditsWith({entry(20, "Design", 30), entry(35, "Some One", 22),
                        entry(17, "no font", 22, false), entry(10, "Another Name", 18)}));
    ASSERT_NE(screen, nullptr);
    const std::vector<engine::Label*> labels = entries(screen);
    ASSERT_EQ(labels.size(), 3u) << "the entry without a font is skipped";
    EXPECT_EQ(labels[0]->getString(), "Design");
    EXPECT_EQ(labels[1]->getString(), "Some One");
    EXPECT_EQ(labels[2]->getString(), "Another Name");
    const float top = 3600;
    // The first 300 points belong to the opening line and the logo. An entry's position is its top
    // edge, so the first one sits at 3600 - 320 = 3280.
    EXPECT_FLOAT_EQ(labels[0]->getPositionY(), top - (300 + 20));
    EXPECT_FLOAT_EQ(labels[0]->getPositionX(), 534);
    // Each offset is the running total truncated to whole points.
    int offset = int(300 + 20 + labels[0]->getContentSize().height);
    // If the first label were 36.5 points tall, 356.5 would be cut to 356 and the second label
    // would start at 3600 - 391 = 3209. Keeping the fraction would give 3208.5 and fail.
    EXPECT_FLOAT_EQ(labels[1]->getPositionY(), top - float(offset + 35));
    offset = int(float(offset + 35) + labels[1]->getContentSize().height);
    // Only the 10 of this entry is added, so the skipped entry leaves no space behind.
    EXPECT_FLOAT_EQ(labels[2]->getPositionY(), top - float(offset + 10));
    const engine::Color4B color = labels[0]->getTextColor();
    EXPECT_EQ(engine::Color3B(color.r, color.g, color.b), engine::Color3B(200, 180, 150));
}

TEST_F(UIMapOptionsCreditsTest, AFileWithoutTheListShowsTheOpeningAndTheLogoOnly) {
    // Each file gets one step further: no credits key, credits without texts, texts that is not an
    // array, and an array with nothing in it.
    const std::string files[] = {
        creditsFile(""),
        creditsFile("<key>credits</key><dict></dict>"),
        creditsFile("<key>credits</key><dict><key>texts</key><string>none</string></dict>"),
        creditsWith({}),
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        UIMapOptionsCredits* screen = open(0, file);
        ASSERT_NE(screen, nullptr);
        // The two children are the opening label and the logo.
        EXPECT_EQ(screen->getPage()->getChildrenCount(), 2u);
        EXPECT_TRUE(entries(screen).empty());
        screen->onCloseTouched(screen->getCloseButton(), engine::ui::Widget::TouchEventType::ENDED);
        frame();
    }
}

// The page's head as drawn: the opening line, then the logo, then the first
// entry, none of them over another.
TEST_F(UIMapOptionsCreditsTest, TheOpeningLineTheLogoAndTheFirstEntryDoNotOverlap) {
    UIMapOptionsCredits* screen = open(0, creditsWith({entry(40, "Design", 30)}));
    ASSERT_NE(screen, nullptr);
    engine::Node* opening = nullptr;
    engine::Node* logo = nullptr;
    // The logo is recognised as the child that is not a label, so another child of that kind on
    // the page would confuse this search.
    for (engine::Node* child : screen->getPage()->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (label != nullptr && label->getAnchorPoint() == Vec2(0.5f, 0.5f)) opening = label;
        if (label == nullptr) logo = child;
    }
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(logo, nullptr);
    const std::vector<engine::Label*> labels = entries(screen);
    ASSERT_EQ(labels.size(), 1u);
    // The y axis points up, so the lower edge of the upper item must be above the upper edge of
    // the one below. The comparison is strict: edges that just touch fail.
    EXPECT_GT(opening->getBoundingBox().getMinY(), logo->getBoundingBox().getMaxY())
        << "the opening line runs into the logo";
    EXPECT_GT(logo->getBoundingBox().getMinY(), labels[0]->getBoundingBox().getMaxY());
}

// The bundle's roll in every language, on each length of page: where the
// page ends, the last view still shows its last entry, not a blank screen,
// and no entry runs off the page. One credits file serves every language,
// so the longer pages are filled by the longer texts of their languages.
TEST_F(UIMapOptionsCreditsTest, TheBundlesRollEndsOnItsLastEntryOnEveryPageLength) {
    struct Case {
        float length;
        std::vector<int> languages;
    };
    // The three lists together hold every code from 0 to 15 once.
    const Case cases[] = {
        {3600, {0, 1, 2, 3, 4, 5, 6, 8, 15}},
        {4500, {7, 9, 10, 11, 12, 13}},
        {6300, {14}},
    };
    for (const Case& c : cases) {
        for (int language : c.languages) {
            SCOPED_TRACE("language " + std::to_string(language));
            GameSave::getInstance()->setLanguage(language);
            // No credits file is written first, so the search goes past the settings folder to the
            // bundle.
            UIMapOptionsCredits* screen = openFromOptions(&UIMapOptionsCredits::create);
            ASSERT_NE(screen, nullptr);
            ASSERT_FLOAT_EQ(screen->getPage()->getContentSize().height, c.length);
            const std::vector<engine::Label*> labels = entries(screen);
            ASSERT_FALSE(labels.empty());
            const engine::Rect last = labels.back()->getBoundingBox();
            // The end of the roll shows the page's lowest window height.
            const float view = screen->getList()->getContentSize().height;
            // Heights are measured from the page's bottom edge, so the last window covers 0 up to
            // the list's height, and the last entry must lie wholly within it.
            EXPECT_GE(last.getMinY(), 0.0f) << "the last entry runs off the page";
            EXPECT_LE(last.getMaxY(), view) << "the roll ends on a blank screen";
            screen->onCloseTouched(screen->getCloseButton(), engine::ui::Widget::TouchEventType::ENDED);
            frame();
        }
    }
}

TEST_F(UIMapOptionsCreditsTest, ScrollsToTheEndAtAFixedSpeedTwoSecondsAfterComingToRest) {
    UIMapOptionsCredits* screen = open(0, creditsWith({entry(20, "Design", 30)}));
    ASSERT_NE(screen, nullptr);
    engine::ui::ListView* list = screen->getList();
    const float start = innerY(screen);
    // The runs of 1.9 and 0.15 seconds fall on either side of the two-second wait.
    run(1.9f);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_FLOAT_EQ(innerY(screen), start);
    run(0.15f);
    ASSERT_TRUE(list->isAutoScrolling());
    // The idle time goes back to zero when the scroll starts, so the next wait is counted from the
    // beginning.
    EXPECT_FLOAT_EQ(screen->getIdleTime(), 0);
    const float from = innerY(screen);
    run(1.0f);
    // (3600 - 768) / 30 points each second.
    EXPECT_NEAR(innerY(screen) - from, 94.4f, 2.0f);

    // Dragged back up (a touch stops the scroll) and let go.
    const Vec2 middle(534, 300);
    // The finger moves down the screen and pulls the page with it, which lowers the inner y,
    // against the direction of the scroll.
    drag(middle, middle + Vec2(0, -200));
    frame();
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_LT(innerY(screen), from + 94.4f);
    run(1.0f);
    EXPECT_FALSE(list->isAutoScrolling()) << "still within the two seconds";
    // Together with the second before it this makes 2.2 seconds since the release, enough for a
    // full new wait.
    run(1.2f);
    ASSERT_TRUE(list->isAutoScrolling());
    const float again = innerY(screen);
    run(1.0f);
    EXPECT_NEAR(innerY(screen) - again, 94.4f, 2.0f) << "the same speed from anywhere";
}

TEST_F(UIMapOptionsCreditsTest, NoScrollStartsWhileTheEndIsInView) {
    UIMapOptionsCredits* screen = open(0, creditsWith({}));
    ASSERT_NE(screen, nullptr);
    // At the bottom there is nothing left to scroll to, and the idle time is expected to stay at
    // zero through the three seconds instead of building up.
    screen->getList()->jumpToBottom();
    EXPECT_FLOAT_EQ(innerY(screen), 0);
    run(3.0f);
    EXPECT_FALSE(screen->getList()->isAutoScrolling());
    EXPECT_FLOAT_EQ(screen->getIdleTime(), 0);
}

TEST_F(UIMapOptionsCreditsTest, OnlyAReleaseOnTheCloseButtonCloses) {
    UIMapOptionsCredits* screen = open(0, creditsWith({}));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(owner->getCreditsMenu(), screen);
    GVButton* close = screen->getCloseButton();
    // Focus cannot leave the close button.
    EXPECT_EQ(GVFocus::getFocused(), static_cast<GVFocus*>(close));
    for (int direction = 0; direction < 4; ++direction) {
        EXPECT_EQ(close->getNeighbour(direction), static_cast<GVFocus*>(close));
    }
    // In the top-right corner, 50 points in from both edges.
    EXPECT_EQ(close->convertToWorldSpace(engine::Vec2(0, 0)) +
                  Vec2(close->getContentSize().width / 2, close->getContentSize().height / 2),
              Vec2(1018, 550));

    const Vec2 at = worldCentre(close);
    // The finger is lifted far from where it went down, so the button gets a cancelled touch and
    // not an ended one.
    drag(at, at + Vec2(-400, -300));
    frame();
    EXPECT_EQ(screen->getParent(), running()) << "a cancelled touch does not close";
    EXPECT_EQ(owner->getCreditsMenu(), screen);

    // The parent is read after the screen has left the scene, so the object must outlive its
    // removal.
    keep(screen);
    touch(at.x, at.y);
    frame();
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(owner->getCreditsMenu(), nullptr);
}

}  // namespace
