/*
 * Puts a VLUIMenuBackground panel into a scene and checks its layout, title, clip, close button
 * and fades. The fixture's show() places the panel with its corner at a known point and steps one
 * frame, and each test then changes the panel through its public calls and reads its parts back.
 * Expected sizes rest on a border of 80 on each side, so a page of 660 by 330 gives a panel of 820
 * by 490. Touches use world coordinates, and animations advance when the test runs the scene for a
 * given time.
 */
#include <gtest/gtest.h>

#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/screens/options/VLUIMenuBackground.h"
#include "game/uikit/GVButton.h"
#include "tests/game/screens/options/OptionsTestSupport.h"

namespace {

using engine::Size;
using engine::Vec2;

// Fixture whose show() gives each test a panel already in the scene, or null after a recorded
// failure, so callers check the pointer before using it.
class VLUIMenuBackgroundTest : public test::OptionsTest {
protected:
    // A panel in the running scene, its bottom-left corner at (100, 50).
    VLUIMenuBackground* show(const Size& page, const std::string& title,
                             VLUIMenuBackground::CloseCallback onClose = {}) {
        VLUIMenuBackground* panel = VLUIMenuBackground::create(page, title, std::move(onClose));
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr) return nullptr;
        // With the anchor in the corner, the position below is the panel's lower left corner and
        // not its middle.
        panel->setAnchorPoint(Vec2(0, 0));
        panel->setPosition(Vec2(100, 50));
        scene->addChild(panel);
        frame();
        return panel;
    }
};

TEST_F(VLUIMenuBackgroundTest, APageGetsABorderOfEightyAndTheHeaderSitsOnTheTopEdge) {
    // The header's places follow from the panel's size: the close button is 12 in from the right
    // and 6 below the top, the bar's centre 22 and the title box's 28 below it. For a height of
    // 490 that makes 484, 468 and 462.
    struct Case {
        const char* name;
        Size page;
        Size panel;
        Vec2 close, bar, titleBox;
    };
    const Case cases[] = {
        {"language screen", Size(660, 330), Size(820, 490), Vec2(808, 484), Vec2(410, 468),
         Vec2(410, 462)},
        {"options menu at creation", Size(100, 200), Size(260, 360), Vec2(248, 354),
         Vec2(130, 338), Vec2(130, 332)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VLUIMenuBackground* panel = show(c.page, "Language");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(test::sameSize(panel->getContentSize(), c.panel));
        EXPECT_TRUE(test::sameSize(panel->getFrame()->getContentSize(), c.panel));
        EXPECT_EQ(panel->getFrame()->getPosition(), Vec2(0, 0));
        EXPECT_EQ(panel->getCloseButton()->getPosition(), c.close);
        EXPECT_EQ(panel->getHeaderBar()->getPosition(), c.bar);
        EXPECT_EQ(panel->getTitleBox()->getPosition(), c.titleBox);
        // The bar spans the panel; its clip and fill sit on its centre.
        const float barHeight = panel->getHeaderBar()->getContentSize().height;
        EXPECT_TRUE(test::sameSize(panel->getHeaderBar()->getContentSize(), Size(c.panel.width, barHeight)));
        EXPECT_TRUE(test::sameSize(panel->getBarClip()->getContentSize(), Size(c.panel.width, barHeight)));
        // Clip and fill are placed in the bar's own space, so their centre is half the bar's width
        // and height, not a point on the panel.
        EXPECT_EQ(panel->getBarClip()->getPosition(), Vec2(c.panel.width / 2, barHeight / 2));
        EXPECT_EQ(panel->getBarFill()->getPosition(), Vec2(c.panel.width / 2, barHeight / 2));
        // Each case starts with a scene free of the previous panel.
        panel->removeFromParent();
    }
}

TEST_F(VLUIMenuBackgroundTest, TheTitleBoxFollowsTheTitleButMovesOnlyOnRelayout) {
    VLUIMenuBackground* panel = show(Size(660, 330), "Sound");
    ASSERT_NE(panel, nullptr);
    engine::Label* label = panel->getTitleLabel();
    // The title is drawn by two labels; the second is a child of the first and must get the same
    // text.
    auto* half = dynamic_cast<engine::Label*>(label->getChildByName("half"));
    ASSERT_NE(half, nullptr) << "the shadow copy of the title";
    const float shortWidth = panel->getTitleBox()->getContentSize().width;
    // The box is 60 wider than the text on each side: a text of 200 would give a box of 320.
    EXPECT_FLOAT_EQ(shortWidth, label->getBoundingBox().size.width + 120);
    EXPECT_FLOAT_EQ(panel->getTitleBox()->getContentSize().height, 58);
    // Taken as a copy before the title changes, to compare with later. Its height of 29 is half
    // the box's 58.
    const Vec2 labelAt = label->getPosition();
    EXPECT_EQ(labelAt, Vec2(shortWidth / 2, 29));

    // False updates the texts and the box's width but leaves the label at the centre of the old,
    // narrower box.
    panel->setTitle("A much longer title of the page", false);
    EXPECT_EQ(label->getString(), "A much longer title of the page");
    EXPECT_EQ(half->getString(), "A much longer title of the page");
    const float longWidth = panel->getTitleBox()->getContentSize().width;
    EXPECT_FLOAT_EQ(longWidth, label->getBoundingBox().size.width + 120);
    EXPECT_GT(longWidth, shortWidth);
    EXPECT_FLOAT_EQ(panel->getTitleBox()->getContentSize().height, 58);
    EXPECT_EQ(label->getPosition(), labelAt) << "nothing moves without relayout";
    EXPECT_EQ(panel->getTitleBox()->getPosition(), Vec2(410, 462));

    // The text is the same as before, so setTitle() must not return early on an unchanged title:
    // the relayout is still due.
    panel->setTitle("A much longer title of the page", true);
    EXPECT_EQ(label->getPosition(), Vec2(longWidth / 2, 29));
    // The box is anchored on its middle: it widens evenly about the centre line.
    EXPECT_EQ(panel->getTitleBox()->getPosition(), Vec2(410, 462));
}

TEST_F(VLUIMenuBackgroundTest, EachFitLeavesOneStencilOfTheBarsSize) {
    VLUIMenuBackground* panel = show(Size(100, 200), "Options");
    ASSERT_NE(panel, nullptr);
    const Size pages[] = {Size(660, 330), Size(500, 300), Size(700, 380)};
    for (const Size& page : pages) {
        engine::Node* previous = panel->getBarClip()->getStencil();
        ASSERT_NE(previous, nullptr);
        // Holding the old stencil keeps it readable after the fit, and keeps its address from
        // being reused, which would spoil the comparison of pointers.
        previous->retain();
        panel->fitToSize(page);
        // A frame passes before the count is read, so references due for release at its end are
        // gone.
        frame();
        engine::Node* stencil = panel->getBarClip()->getStencil();
        EXPECT_NE(stencil, previous);
        EXPECT_NE(dynamic_cast<engine::DrawNode*>(stencil), nullptr);
        EXPECT_EQ(previous->getReferenceCount(), 1u) << "the clip let the old stencil go";
        // Gives back the reference taken above, which is the last one.
        previous->release();
        // Two borders of 80 add 160: 660 becomes 820, 500 becomes 660 and 700 becomes 860.
        EXPECT_FLOAT_EQ(panel->getBarClip()->getContentSize().width, page.width + 160);
    }
}

TEST_F(VLUIMenuBackgroundTest, HidingTheBarKeepsTheTitle) {
    VLUIMenuBackground* panel = show(Size(660, 330), "Credits");
    ASSERT_NE(panel, nullptr);
    panel->setBarVisible(false);
    EXPECT_FALSE(panel->getHeaderBar()->isVisible());
    // The fill is inside the bar, so it goes with it.
    EXPECT_EQ(panel->getBarFill()->getParent()->getParent(), panel->getHeaderBar());
    EXPECT_TRUE(panel->getTitleBox()->isVisible());
    EXPECT_TRUE(panel->getTitleLabel()->isVisible());
    panel->setBarVisible(true);
    EXPECT_TRUE(panel->getHeaderBar()->isVisible());
}

TEST_F(VLUIMenuBackgroundTest, OnlyAReleaseOnTheCloseButtonCloses) {
    int closes = 0;
    VLUIMenuBackground* panel = show(Size(660, 330), "Language", [&closes] { ++closes; });
    ASSERT_NE(panel, nullptr);
    const Vec2 close = worldCentre(panel->getCloseButton());

    // Pressed, then dragged off and let go: a cancelled touch.
    drag(close, close + Vec2(-300, -200));
    run(0.2f);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(panel->getParent(), scene);

    touch(close.x, close.y);
    // The callback has run by the time the touch returns; it does not wait for the bounce.
    EXPECT_EQ(closes, 1);
    run(0.2f);
    EXPECT_FLOAT_EQ(panel->getCloseButton()->getScale(), 1.0f) << "the bounce ends at rest";

    // A panel without a callback plays its bounce and stays.
    VLUIMenuBackground* silent = show(Size(660, 330), "Language");
    ASSERT_NE(silent, nullptr);
    // Both panels stand at the same place, so the first is removed to leave the touch to the one
    // without a callback.
    panel->removeFromParent();
    const Vec2 silentClose = worldCentre(silent->getCloseButton());
    touch(silentClose.x, silentClose.y);
    run(0.2f);
    EXPECT_EQ(silent->getParent(), scene);
}

TEST_F(VLUIMenuBackgroundTest, FadesInAndOutWithEverythingInIt) {
    VLUIMenuBackground* panel = show(Size(660, 330), "Language");
    ASSERT_NE(panel, nullptr);
    // Hidden first, so that animateIn() has to make the panel visible itself.
    panel->setVisible(false);
    panel->animateIn();
    EXPECT_TRUE(panel->isVisible());
    // The label's displayed opacity includes its parents', so 0 here shows that the panel's fade
    // reaches its contents.
    EXPECT_EQ(panel->getTitleLabel()->getDisplayedOpacity(), 0);
    run(0.2f);
    EXPECT_EQ(panel->getTitleLabel()->getDisplayedOpacity(), 255);

    bool done = false;
    // The panel is read after animateOut() has taken it from its parent, so something besides the
    // scene has to hold it.
    keep(panel);
    panel->animateOut([&done] { done = true; }, true);
    // Half way: the panel is partly faded and the callback has not run. Callback, hiding and
    // removal all come by the end of the second 0.1.
    run(0.1f);
    EXPECT_FALSE(done);
    EXPECT_LT(panel->getCloseButton()->getDisplayedOpacity(), 255);
    run(0.1f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getParent(), nullptr);
}

}  // namespace
