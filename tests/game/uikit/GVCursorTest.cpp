/*
 * Checks the shared cursor behind getInstance: how it clamps and converts positions, which of its
 * two sprites shows, and how both move to a new scene. The fixture fetches the cursor after the
 * base set-up and hands it back enabled and visible.
 */
#include <gtest/gtest.h>

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "game/uikit/focus/GVCursor.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

class GVCursorTest : public test::FocusTest {
protected:
    void SetUp() override {
        test::FocusTest::SetUp();
        cursor = GVCursor::getInstance();
    }
    void TearDown() override {
        // The cursor outlives the test, so a disabled or hidden state would leak into the next
        // one.
        cursor->enable();
        cursor->setVisible(true);
        test::FocusTest::TearDown();
    }
    GVCursor* cursor = nullptr;
};

TEST_F(GVCursorTest, PositionIsClampedToTheWindowAndConvertedForTouches) {
    struct Case {
        engine::Vec2 in;
        engine::Vec2 stored;
        engine::Vec2 view;
    };
    // The stored point is clamped to 0..1068 by 0..600. The view point doubles it and counts y
    // from the top, so y = 50 gives (600 - 50) * 2 = 1100.
    const Case cases[] = {
        {{-50, 10000}, {0, 600}, {0, 0}},
        {{2000, -1}, {1068, 0}, {2136, 1200}},
        {{100, 50}, {100, 50}, {200, 1100}},
    };
    for (const Case& c : cases) {
        cursor->setPosition(c.in.x, c.in.y);
        EXPECT_EQ(cursor->getPosition(), c.stored);
        EXPECT_EQ(cursor->getViewPosition(), c.view);
        EXPECT_EQ(cursor->getDefaultSprite()->getPosition(), c.stored);
    }
}

TEST_F(GVCursorTest, LooksFollowVisibleAndDisabled) {
    engine::Sprite* normal = cursor->getDefaultSprite();
    engine::Sprite* pressed = cursor->getPressedSprite();

    cursor->setVisible(false);
    cursor->showPressed();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    cursor->enable();  // not visible: shows nothing
    EXPECT_FALSE(normal->isVisible());

    cursor->setVisible(true);
    cursor->showPressed();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    cursor->showReleased();
    EXPECT_TRUE(normal->isVisible());

    cursor->disable();
    // A disabled cursor ignores showPressed even while it is visible.
    cursor->showPressed();
    EXPECT_FALSE(pressed->isVisible());
    cursor->setVisible(true);  // shows the normal sprite though still disabled
    EXPECT_TRUE(normal->isVisible());
    EXPECT_TRUE(cursor->isDisabled());
}

TEST_F(GVCursorTest, SpritesFollowSceneChangesOnTop) {
    auto* first = engine::Scene::create();
    auto* second = engine::Scene::create();
    // The extra references keep both pointers valid for the parent checks after the director lets
    // go of a scene.
    first->retain();
    second->retain();
    director->replaceScene(first);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(cursor->getDefaultSprite()->getParent(), first);
    EXPECT_EQ(cursor->getPressedSprite()->getLocalZOrder(), 9999);

    director->replaceScene(second);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(cursor->getDefaultSprite()->getParent(), second);
    EXPECT_EQ(cursor->getPressedSprite()->getParent(), second);
    first->release();
    second->release();
}

}  // namespace
