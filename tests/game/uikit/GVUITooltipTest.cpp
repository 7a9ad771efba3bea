/*
 * Builds GVUITooltip objects from small style maps and checks their layout, arrow, touch handling,
 * hiding and creation failures. textMap makes one text entry of a style, and the fixture's make
 * turns a style into a tooltip attached to the root, which a test then measures, touches or hides.
 * The expected numbers rest on the frames registered in SetUp and on the fixed arguments inside
 * make, so a change to either shifts them. Label heights are read back from the tooltip instead of
 * being written down, as they depend on the font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/uikit/UiKitTestSupport.h"

namespace {

using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Shared by the style maps and by the label measured separately in the width test, so both use the
// same font.
const char* const kFontStyle = "DejaVuSans-Bold.ttf";

// The font entry is a map with a colour map nested in it. An alignment of 2 means right-aligned,
// which the stacking test uses for its bottom text.
ValueMap textMap(const std::string& text, int alignment = 0) {
    ValueMap color{{"r", Value(10)}, {"g", Value(20)}, {"b", Value(30)}};
    ValueMap font{{"name", Value(kFontStyle)}, {"size", Value(14)}, {"color", Value(color)}};
    return ValueMap{{"text", Value(text)},
                    {"font", Value(font)},
                    {"horizontal_alignment", Value(alignment)}};
}

class TooltipTest : public test::UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        // The last two numbers of an entry are the frame's size: the width 20 of icon.png comes
        // back as the caption offset 20 + 5 in the image row test. The box and arrow frames share
        // the stem "tipbox" that make hands to create.
        addFrames({{"tipbox.png", 0, 0, 60, 40},
                   {"tipbox_arrow.png", 64, 0, 10, 10},
                   {"icon.png", 0, 48, 20, 20}});
    }

    // A tooltip centred on (x, y) of the root, shown at once without effect.
    GVUITooltip* make(const ValueMap& style, const Size& textSize = Size(200, 0),
                      float marginH = 10, float marginV = 10, const Vec2& arrow = Vec2::ZERO,
                      const Vec2& position = Vec2(534, 300)) {
        // The 6 is the gap between title and main text and the 4 the gap above the bottom text;
        // the stacking test adds both to the box height. The anchor (0.5, 0.5) is what makes the
        // position the centre of the box.
        GVUITooltip* tooltip = GVUITooltip::create("tipbox", textSize, style, 0, nullptr, true,
                                                   position, marginH, marginV, Vec2(0.5f, 0.5f),
                                                   6, arrow, 4);
        // create may return null, and the failure test relies on make passing that null on without
        // touching the root.
        if (tooltip != nullptr) root->addChild(tooltip);
        return tooltip;
    }
};

TEST_F(TooltipTest, TextsStackDownFromTheTopInsideTheMargins) {
    ValueMap style{{"main_text", Value(textMap("MAIN"))},
                   {"title_text", Value(textMap("TITLE"))},
                   {"bottom_text", Value(textMap("BOTTOM", 2))}};
    GVUITooltip* tooltip = make(style);
    ASSERT_NE(tooltip, nullptr);
    const Size box = tooltip->getBoxSize();
    const float title = tooltip->getTitleLabel()->getContentSize().height;
    const float main = tooltip->getMainLabel()->getContentSize().height;
    const float bottom = tooltip->getBottomLabel()->getContentSize().height;
    EXPECT_FLOAT_EQ(box.width, 2 * 10 + 200);
    // Both margins, the three label heights and the two gaps add up to the whole box, so nothing
    // else may take up height.
    EXPECT_FLOAT_EQ(box.height, 2 * 10 + title + 6 + main + bottom + 4);
    // y counts upward from the bottom of the box, so positions are worked out from the box height
    // downward. A label's y is its top edge: the main text starts one title height and the gap of
    // 6 below the title's y.
    EXPECT_EQ(tooltip->getTitleLabel()->getPosition(), Vec2(10, box.height - 10));
    EXPECT_EQ(tooltip->getMainLabel()->getPosition(), Vec2(10, box.height - 10 - title - 6));
    // Right-aligned: the label is as wide as the text box, so it starts at the margin too.
    EXPECT_FLOAT_EQ(tooltip->getBottomLabel()->getPosition().y,
                    box.height - 10 - title - 6 - main - 4);

    // Without a title the main text starts right under the top margin.
    GVUITooltip* plain = make(ValueMap{{"main_text", Value(textMap("MAIN"))}});
    // The gap of 6 belongs to the title and goes away with it, as the y checked below is the box
    // height less the margin alone.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTitleLabel(), nullptr);
    EXPECT_FLOAT_EQ(plain->getMainLabel()->getPosition().y, plain->getBoxSize().height - 10);
}

TEST_F(TooltipTest, ImageRowsSitUnderASpacerTwentyNinePointsPerRow) {
    ValueVector images;
    for (const char* name : {"ROW_A", "ROW_B", "ROW_C"}) {
        images.push_back(Value(ValueMap{{"image", Value("icon.png")}, {"name", Value(name)}}));
    }
    GVUITooltip* tooltip =
        make(ValueMap{{"main_text", Value(textMap("UNUSED"))}, {"images", Value(images)}});
    ASSERT_NE(tooltip, nullptr);
    // With images in the style the main label serves as a spacer, whatever its text: 3 rows x 29 =
    // 87. The box adds the two margins of 10 and no other gap, which gives 107.
    EXPECT_FLOAT_EQ(tooltip->getMainLabel()->getContentSize().height, 87);
    EXPECT_FLOAT_EQ(tooltip->getBoxSize().height, 87 + 2 * 10);

    std::vector<Vec2> rows;
    for (engine::Node* child : tooltip->getBox()->getChildren()) {
        auto* icon = dynamic_cast<engine::Sprite*>(child);
        // Only a sprite that has a child counts as a row, since the caption hangs on its icon.
        // Other children of the box, such as the labels, are passed over.
        if (icon == nullptr || icon->getChildren().empty()) continue;
        EXPECT_FLOAT_EQ(icon->getScale(), 0.7f);
        auto* caption = dynamic_cast<engine::Label*>(icon->getChildren().front());
        ASSERT_NE(caption, nullptr);
        // The caption is placed in the icon's own coordinates, before the 0.7 scale: the full icon
        // width 20 plus 5.
        EXPECT_EQ(caption->getPosition(), Vec2(20 + 5, 0));
        EXPECT_EQ(caption->getOverflow(), engine::Label::Overflow::SHRINK);
        rows.push_back(icon->getPosition());
    }
    // The first row is at the box height 107 less the margin 10, so 97. The next ones follow 28
    // lower each, one less than the 29 that a row adds to the spacer. The comparison also fixes
    // the number and order of the rows.
    EXPECT_EQ(rows, (std::vector<Vec2>{Vec2(30, 97), Vec2(30, 69), Vec2(30, 41)}));
}

TEST_F(TooltipTest, TextWidthZeroFitsTheWidestLabel) {
    ValueMap style{{"main_text", Value(textMap("A rather longer main text"))},
                   {"title_text", Value(textMap("Short"))},
                   {"border_width_left", Value(4)}};
    // Measured outside any tooltip, with the same text, font and size as the main text, to get the
    // width the tooltip has to find by itself.
    engine::Label* natural = engine::Label::createWithTTF(
        "A rather longer main text", GVUtils::getFontPath(kFontStyle), 14);
    ASSERT_NE(natural, nullptr);
    const float widest = natural->getContentSize().width;

    // The given width 0 less the border is not positive: the labels decide.
    GVUITooltip* tooltip = make(style, Size(0, 0), 8, 10);
    ASSERT_NE(tooltip, nullptr);
    // The widest label gets 5 extra points, then come both side margins of 8 and the left border
    // of 4. The short title must not influence the result.
    EXPECT_NEAR(tooltip->getBoxSize().width, widest + 5 + 2 * 8 + 4, 0.01);
    EXPECT_NEAR(tooltip->getMainLabel()->getPosition().x, 8 + 4, 0.01) << "after the border";
}

TEST_F(TooltipTest, MinimumHeightOnlyLiftsShortBoxes) {
    const float natural = make(ValueMap{{"main_text", Value(textMap("MAIN"))}})->getBoxSize().height;
    struct Case {
        float minHeight;
        float expected;
    };
    // Zero, a negative value and a value just below the natural height change nothing; only 150
    // takes effect. That last case needs a natural height below 150, which one line of 14 point
    // text with its margins keeps.
    const Case cases[] = {{0, natural}, {-50, natural}, {natural - 1, natural}, {150, 150}};
    for (const Case& c : cases) {
        GVUITooltip* tooltip = make(
            ValueMap{{"main_text", Value(textMap("MAIN"))}, {"min_height", Value(c.minHeight)}});
        ASSERT_NE(tooltip, nullptr);
        EXPECT_FLOAT_EQ(tooltip->getBoxSize().height, c.expected) << "min_height " << c.minHeight;
    }
}

// A target beyond one limit puts the arrow on that side, and beyond two limits on the corner. At
// rotation 0 the arrow faces down; the angle grows clockwise, so left is 90, up 180 and right 270,
// with the corners in between.
TEST_F(TooltipTest, ArrowPointsFromTheSideOrCornerFacingTheTarget) {
    EXPECT_EQ(make(ValueMap{{"main_text", Value(textMap("MAIN"))}})->getArrow(), nullptr)
        << "target (0, 0): no arrow";

    // A 220 x 100 box centred on (500, 300): the limits are x 383..617 and
    // y 243..357.
    GVUITooltip* tooltip =
        make(ValueMap{{"main_text", Value(textMap("MAIN"))}, {"min_height", Value(100)}},
             Size(200, 0), 10, 10, Vec2(520, 400), Vec2(500, 300));
    ASSERT_NE(tooltip, nullptr);
    // The positions below hold only for exactly this size, so the test stops here if the box came
    // out different.
    ASSERT_EQ(tooltip->getBoxSize().width, 220);
    ASSERT_EQ(tooltip->getBoxSize().height, 100);
    engine::Sprite* arrow = tooltip->getArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getParent(), tooltip->getBox());
    EXPECT_EQ(arrow->getAnchorPoint(), Vec2(0.5f, 1));
    // The box starts at x 500 - 110 = 390, so target x 520 becomes 130 inside it.
    EXPECT_EQ(arrow->getPosition(), Vec2(130, 83));
    EXPECT_EQ(arrow->getRotation(), 180);

    // The offset moves an arrow on a side towards the middle of the box: for a target above, y is
    // 83 with offset 0 and 78 with offset 5.
    struct Case {
        Vec2 target;
        float offset;
        Vec2 position;
        float rotation;
    };
    // The order matters: the last two rows expect the arrow to stay as the row before them left
    // it. Their x of 198 comes from that row's offset 5, although they pass 0 themselves.
    const Case cases[] = {
        {{300, 400}, 0, {26, 74}, 135},  {{700, 400}, 0, {194, 74}, 225},
        {{520, 400}, 5, {130, 78}, 180}, {{300, 200}, 0, {26, 26}, 45},
        {{700, 200}, 0, {194, 26}, 315}, {{480, 200}, 5, {90, 22}, 0},
        {{300, 310}, 0, {17, 60}, 90},   {{700, 290}, 5, {198, 40}, 270},
        // On the limits themselves: not beyond them.
        {{383, 357}, 0, {198, 40}, 270}, {{617, 243}, 0, {198, 40}, 270},
    };
    for (const Case& c : cases) {
        tooltip->placeAt(c.target.x, c.target.y, c.offset);
        EXPECT_EQ(arrow->getPosition(), c.position) << c.target.x << "," << c.target.y;
        EXPECT_EQ(arrow->getRotation(), c.rotation) << c.target.x << "," << c.target.y;
    }
}

TEST_F(TooltipTest, TouchOutsideHidesUnlessTurnedOff) {
    struct Case {
        const char* name;
        bool closeOnOutsideTouch;
        bool hideOnOutsideTouch;
        bool hides;
    };
    const Case cases[] = {
        {"default", true, true, true},
        {"close_on_outside_touch false: no listener", false, true, false},
        {"hideOnOutsideTouch cleared", true, false, false},
    };
    // The two switches act at different times: the style entry is read when the tooltip is built,
    // the setter changes it afterwards. Either one turned off must keep the tooltip visible and
    // the callback silent.
    for (const Case& c : cases) {
        ValueMap style{{"main_text", Value(textMap("MAIN"))},
                       {"close_on_outside_touch", Value(c.closeOnOutsideTouch)}};
        GVUITooltip* tooltip = make(style);
        ASSERT_NE(tooltip, nullptr) << c.name;
        tooltip->setHideOnOutsideTouch(c.hideOnOutsideTouch);
        int outside = 0;
        tooltip->setOnOutsideTouch([&outside](engine::Touch*, engine::Event*) { ++outside; });

        touch(534, 300);  // the middle of the box
        EXPECT_TRUE(tooltip->isVisible()) << c.name;
        // The box is 220 wide around x 534, so it covers 424 to 644 and x 100 is well outside.
        touch(100, 300);
        EXPECT_EQ(tooltip->isVisible(), !c.hides) << c.name;
        EXPECT_EQ(outside, c.hides ? 1 : 0) << c.name;

        // Once hidden, further touches are not its business.
        touch(100, 300);
        EXPECT_EQ(outside, c.hides ? 1 : 0) << c.name;
        // Takes the tooltip off the root, so the next case's touches meet only its own tooltip and
        // the callback does not outlive the counter it refers to.
        tooltip->removeFromParent();
    }
}

TEST_F(TooltipTest, HideRunsItsCallbackOnlyWhenAnimated) {
    GVUITooltip* tooltip = make(ValueMap{{"main_text", Value(textMap("MAIN"))}});
    ASSERT_NE(tooltip, nullptr);
    int calls = 0;
    // Hiding without animation takes effect at once and drops the callback, so the counter is
    // still 0 afterwards.
    tooltip->hide(false, [&calls] { ++calls; });
    EXPECT_FALSE(tooltip->isVisible());
    EXPECT_EQ(calls, 0);

    struct Case {
        int style;
        bool visibleAfter;
    };
    // Style 3 fades the box to opacity 0 but leaves the tooltip itself visible, so isVisible alone
    // does not tell that it was hidden. Style 1 ends invisible.
    for (const Case& c : {Case{3, true}, Case{1, false}}) {
        tooltip->setEffectStyle(c.style);
        tooltip->show(true);
        engine::ActionManager* actions = director->getActionManager();
        // Steps the actions by hand for 40 x 0.05 = 2 seconds, so the result does not depend on
        // real time.
        for (int i = 0; i < 40; ++i) actions->update(0.05f);
        ASSERT_TRUE(tooltip->isVisible());
        tooltip->hide(true, [&calls] { ++calls; });
        for (int i = 0; i < 40; ++i) actions->update(0.05f);
        EXPECT_EQ(tooltip->isVisible(), c.visibleAfter) << "style " << c.style;
        if (c.style == 3) {
            EXPECT_EQ(tooltip->getBox()->getOpacity(), 0);
        }
    }
    // One call for each of the two animated hides and none from the plain hide at the start.
    EXPECT_EQ(calls, 2);
}

TEST_F(TooltipTest, MissingBoxArrowOrMainTextFailsTheTooltip) {
    const ValueMap good{{"main_text", Value(textMap("MAIN"))}};
    EXPECT_EQ(GVUITooltip::create("nobox", Size(200, 0), good, 0, nullptr, true, Vec2(), 0, 0,
                                  Vec2(), 0, Vec2(), 0),
              nullptr);
    // A box frame without a matching arrow frame. The target (10, 10) is not zero, so an arrow is
    // asked for and its absence makes create fail.
    addFrames({{"plain.png", 0, 0, 60, 40}});
    EXPECT_EQ(GVUITooltip::create("plain", Size(200, 0), good, 0, nullptr, true, Vec2(), 0, 0,
                                  Vec2(), 0, Vec2(10, 10), 0),
              nullptr)
        << "an arrow target without an arrow frame";
    EXPECT_EQ(make(ValueMap{{"title_text", Value(textMap("TITLE"))}}), nullptr);
}

}  // namespace
