/*
 * Drives the menu base's slides, fades and scene registration against a running test scene, with
 * time advanced by hand. The animated nodes are children of the scene while the menu only runs the
 * effects on them, so the nodes' position and opacity are what gets checked. The registration
 * tests hold each menu with an extra reference, so that its destruction falls on a known line and
 * the scene's pointer can be read right after it.
 */
#include <gtest/gtest.h>

#include "engine/2d/LayerColor.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using engine::Vec2;

class RegisteringMenu : public GVUIMapMenu {
public:
    // The flag is set between construction and init(), because by the time create() returns a
    // registering menu has to be the scene's current one.
    static RegisteringMenu* create(bool registers) {
        auto* menu = new RegisteringMenu();
        menu->registersAsCurrentMenu = registers;
        menu->init();
        menu->autorelease();
        return menu;
    }
};

class MenuBaseTest : public test::ScreensTest {
protected:
    // A node at (100, 200) on the running scene, animated by `menu`.
    engine::Node* target() {
        engine::Node* node = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 10, 10);
        node->setPosition(Vec2(100, 200));
        scene->addChild(node);
        return node;
    }
    // Runs frames up to `seconds` after the start (a frame is 1/100 s).
    void until(float seconds) {
        // Half a frame of slack absorbs the rounding of the summed float, so until(0.09f) runs
        // nine frames, not ten. The time carries over between calls: until(0.29f) after it runs
        // only twenty more.
        while (elapsed + 0.005f < seconds) {
            frame(0.01f);
            elapsed += 0.01f;
        }
    }
    float elapsed = 0;
};

TEST_F(MenuBaseTest, SlidesAndFadesFollowTheSharedTimings) {
    GVUIMapMenu* menu = GVUIMapMenu::create();
    scene->addChild(menu);
    engine::Node* fromTop = target();
    engine::Node* fromBelow = target();
    engine::Node* cover = target();
    menu->slideInFromTop(fromTop);
    menu->fadeInFromBelow(fromBelow);
    menu->fadeInCoverDefault(cover);
    // No frame has run yet, so the start places must be set by the calls themselves: 100 above and
    // 50 below the node's own (100, 200).
    EXPECT_EQ(fromTop->getPosition(), Vec2(100, 300));
    EXPECT_EQ(fromBelow->getPosition(), Vec2(100, 150));
    EXPECT_EQ(fromBelow->getOpacity(), 0);
    EXPECT_EQ(cover->getOpacity(), 0);

    until(0.09f);
    EXPECT_EQ(cover->getOpacity(), 0) << "the cover waits 0.1 s";
    until(0.29f);
    EXPECT_GT(cover->getOpacity(), 150);
    EXPECT_LT(cover->getOpacity(), 204);
    EXPECT_EQ(fromBelow->getOpacity(), 0) << "the fade from below waits 0.3 s";
    EXPECT_GT(fromTop->getPositionY(), 200.0f);
    until(0.32f);
    // 204 is 0.8 of 255, the cover's full opacity.
    EXPECT_EQ(cover->getOpacity(), 204);
    EXPECT_GT(fromBelow->getOpacity(), 0);
    EXPECT_LT(fromBelow->getOpacity(), 255);
    until(0.39f);
    EXPECT_GT(fromTop->getPositionY(), 200.0f) << "the slide lands at 0.4 s, not before";
    until(0.45f);
    EXPECT_EQ(fromTop->getPosition(), Vec2(100, 200));
    EXPECT_EQ(fromBelow->getPosition(), Vec2(100, 200));
    EXPECT_EQ(fromBelow->getOpacity(), 255);
}

TEST_F(MenuBaseTest, CoverFadesOutFromItsOwnOpacityBetweenAFifteenthAndAQuarterSecond) {
    GVUIMapMenu* menu = GVUIMapMenu::create();
    scene->addChild(menu);
    engine::Node* cover = target();
    // A value other than 204 shows that the fade starts from the opacity the node has, not from
    // the default one.
    cover->setOpacity(180);
    menu->fadeOutCover(cover);
    until(0.14f);
    EXPECT_EQ(cover->getOpacity(), 180);
    until(0.2f);
    EXPECT_GT(cover->getOpacity(), 0);
    EXPECT_LT(cover->getOpacity(), 180);
    until(0.26f);
    EXPECT_EQ(cover->getOpacity(), 0);
}

TEST_F(MenuBaseTest, ASlideStartedMidwayTakesTheNodesCurrentPlace) {
    GVUIMapMenu* menu = GVUIMapMenu::create();
    scene->addChild(menu);
    engine::Node* node = target();
    menu->slideInFromTop(node);
    until(0.3f);
    const Vec2 midway = node->getPosition();
    ASSERT_GT(midway.y, 200.0f);
    ASSERT_LT(midway.y, 300.0f);
    menu->slideOutToBottom(node);
    // Without the reset, until(0.25f) would run no frame, as 0.3 s have already been counted.
    elapsed = 0;
    until(0.25f);
    // The end is measured from the place at the start of the slide: from y = 220 it would be 120,
    // not 100.
    EXPECT_NEAR(node->getPositionY(), midway.y - 100, 0.01f);
}

TEST_F(MenuBaseTest, OnlyRegisteringMenusBecomeTheScenesCurrentMenuAndTheLastOneClearsIt) {
    RegisteringMenu* quiet = RegisteringMenu::create(false);
    quiet->retain();
    EXPECT_EQ(scene->getCurrentMenu(), nullptr);

    RegisteringMenu* first = RegisteringMenu::create(true);
    first->retain();
    EXPECT_EQ(scene->getCurrentMenu(), first);
    RegisteringMenu* second = RegisteringMenu::create(true);
    second->retain();
    EXPECT_EQ(scene->getCurrentMenu(), second);

    // release() gives back the test's own reference; the one left by autorelease() goes with the
    // pool, so both steps are needed to destroy the menu.
    quiet->release();
    test::drainAutoreleasePool();
    EXPECT_EQ(scene->getCurrentMenu(), second);
    first->release();
    test::drainAutoreleasePool();
    EXPECT_EQ(scene->getCurrentMenu(), second) << "the first is no longer current";
    second->release();
    test::drainAutoreleasePool();
    EXPECT_EQ(scene->getCurrentMenu(), nullptr);
}

TEST_F(MenuBaseTest, AMenuDestroyedAfterTheSceneChangedLeavesTheOldScenesPointer) {
    RegisteringMenu* menu = RegisteringMenu::create(true);
    menu->retain();
    ASSERT_EQ(scene->getCurrentMenu(), menu);
    // The scene is read after it has been replaced, so the test keeps it alive itself.
    scene->retain();
    auto* next = test::StandInScene::create("next");
    director->replaceScene(next);
    frame();
    ASSERT_EQ(director->getRunningScene(), next);
    menu->release();
    test::drainAutoreleasePool();
    EXPECT_EQ(scene->getCurrentMenu(), menu) << "a scene that no longer runs is not touched";
    EXPECT_EQ(next->getCurrentMenu(), nullptr);
    // The pointer now names a destroyed menu and was only compared, never followed. It is cleared
    // before the scene's own reference is given back.
    scene->setCurrentMenu(nullptr);
    scene->release();
}

TEST_F(MenuBaseTest, IsASpriteNamedByItsClassAndTheCoverTapDoesNothingInTheBase) {
    RegisteringMenu* menu = RegisteringMenu::create(false);
    scene->addChild(menu);
    EXPECT_NE(menu->getDescription().find("RegisteringMenu"), std::string::npos);
    EXPECT_EQ(menu->getFocusName(), menu->getDescription());
    EXPECT_TRUE(menu->isEnabled());
    // The touch is null, so the base must not read it; hide() likewise leaves the menu on its
    // parent.
    menu->onCoverTouch(nullptr);
    menu->hide();
    EXPECT_EQ(menu->getParent(), scene);
}

}  // namespace
