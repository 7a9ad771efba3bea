/*
 * Checks the GVUtils helpers that animate nodes and build list views and text buttons. ActionsTest
 * supplies a sheet and one running node, and its run method steps the node's action manager by
 * hand, so the animations advance by known amounts of time instead of by the clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SkeletonTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "engine/base/Color.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/VLListViewOneTouch.h"

namespace {

// A node that runs its actions when the test steps them.
class ActionsTest : public skeleton_test::SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        node = engine::Node::create();
        // Keeps the node alive until TearDown releases it, even if the autorelease pool is emptied
        // in between.
        node->retain();
        node->onEnter();  // a running node: the action manager steps it
    }
    void TearDown() override {
        // Undoes SetUp in reverse, while the node still holds its reference.
        node->stopAllActions();
        node->onExit();
        node->release();
        SheetTest::TearDown();
        engine::FontAtlasCache::purge();  // after the pool took the titles
    }
    void run(float seconds, float dt = 0.01f) {
        for (float t = 0; t < seconds; t += dt) node->getActionManager()->update(dt);
    }
    engine::Node* node = nullptr;
};

TEST_F(ActionsTest, PressFeedbackScales) {
    node->setScale(2);
    GVUtils::playBounceAnimation(node, "", 2);
    run(0.2f);
    EXPECT_FLOAT_EQ(node->getScale(), 2) << "the bounce ends at the normal scale";

    // A release still running goes on beside a press that does not stop it.
    GVUtils::playReleaseScale(node, true, 3);
    GVUtils::playPressScale(node, false, 2);
    EXPECT_EQ(node->getActionManager()->getNumberOfRunningActionsInTarget(node), 2);
    // Passing true stops both running actions before the new one starts, so the count falls from 2
    // to 1.
    GVUtils::playPressScale(node, true, 2);
    EXPECT_EQ(node->getActionManager()->getNumberOfRunningActionsInTarget(node), 1);
    run(0.1f);
    // A press settles slightly below the normal scale, at 1.9 for a scale of 2.
    EXPECT_FLOAT_EQ(node->getScale(), 1.9f);
}

TEST_F(ActionsTest, LemniscateComesBackToItsPointEveryLoop) {
    // Makes whatever the helper draws from the game's generator the same in every run.
    GVUtils::seedRandom(3);
    node->setPosition(engine::Vec2(50, 60));
    GVUtils::addBezierMovementLemniscate(0.5f, true, engine::Vec2(10, 0), engine::Vec2(30, 20),
                                         node);
    run(1.0f + 0.005f, 0.005f);  // the approach: twice (10, 0)
    // The approach covers (10, 0) twice, from x 50 to 70, and that point is where each loop has to
    // return.
    EXPECT_NEAR(node->getPosition().x, 70, 0.5f);
    EXPECT_NEAR(node->getPosition().y, 60, 0.5f);
    bool wandered = false;
    for (int loop = 0; loop < 2; ++loop) {
        // 200 steps of 0.005 are one second, one full loop.
        for (int i = 0; i < 200; ++i) {
            node->getActionManager()->update(0.005f);
            wandered = wandered || node->getPosition().distance(engine::Vec2(70, 60)) > 5;
        }
        EXPECT_NEAR(node->getPosition().x, 70, 0.5f) << loop;
        EXPECT_NEAR(node->getPosition().y, 60, 0.5f) << loop;
    }
    // Without this a node that simply stayed at (70, 60) would pass the checks above.
    EXPECT_TRUE(wandered);
}

TEST_F(ActionsTest, ListViewsTakeTheBackgroundSizeButKeepTheInnerSize) {
    engine::ui::ListView* list =
        GVUtils::createListView(engine::Size(100, 50), "body.png", 2, 5, 6, 0.5f, 1, 4);
    ASSERT_NE(list, nullptr);
    // The view shrinks to the 20 x 10 of body.png, while the requested 100 x 50 remains as the
    // area to scroll.
    EXPECT_TRUE(list->getContentSize().equals(engine::Size(20, 10)));
    EXPECT_TRUE(list->getInnerContainerSize().equals(engine::Size(100, 50)));
    EXPECT_EQ(list->getDirection(), engine::ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(list->getPosition(), engine::Vec2(5, 6));
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 4);

    VLListViewOneTouch* plain =
        GVUtils::createOneTouchListView(engine::Size(100, 50), "", 1, 0, 0, 0, 0, 0);
    ASSERT_NE(plain, nullptr);
    // An empty background name leaves the requested size in place.
    EXPECT_TRUE(plain->getContentSize().equals(engine::Size(100, 50)));
}

TEST_F(ActionsTest, TextButtonsShowTheLocalisedTitle) {
    // Clears the texts before and after, so the lookup misses and nothing carries over to other
    // tests. A key without a text is shown as it is.
    GVUtils::resetLocalization();
    GVButton* button = GVUtils::createTextButtonWithCallback(
        "body.png", "arm.png", "", "NO_SUCH_KEY", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        12, engine::Color3B(10, 20, 30), nullptr, 7, 8, 0, 0, engine::Color4B(0, 0, 0, 255), "", 0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleText(), "NO_SUCH_KEY");
    EXPECT_EQ(button->getPosition(), engine::Vec2(7, 8));
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    const engine::Vec2 centred = button->getTitleRenderer()->getPosition();
    // Half of the 20 x 10 background.
    EXPECT_EQ(centred, engine::Vec2(10, 5)) << "a zero offset leaves the title centred";
    GVUtils::resetLocalization();
}

}  // namespace
