/*
 * Covers the HUD layer at three levels: the banner text as a plain function, the events sent on
 * gold and oil changes, and the timed movement of banners, corner frame and boss bar. The fixture
 * puts a fresh HUD in the scene for each test. Time passes only through its stepping helper, so a
 * test starts an animation, steps it, then reads where the nodes ended up.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameplayTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/hud/GVLayerGUI.h"

namespace {

using engine::Vec2;

TEST(PhaseBannerText, BuildNumberedAndFinalWaves) {
    // No translations are loaded, so each key reads as itself.
    struct Case {
        int wave;
        int count;
        const char* text;
    };
    // Wave -1 reads as the build phase. The final text starts when the wave equals the count (10
    // of 10) and stays for a wave past it (12 of 10).
    for (const Case& c : {Case{-1, 10, "UI_WAVE_BUILD"}, Case{1, 10, "UI_WAVE_WAVE"},
                          Case{9, 10, "UI_WAVE_WAVE"}, Case{10, 10, "UI_WAVE_WAVE_FINAL"},
                          Case{12, 10, "UI_WAVE_WAVE_FINAL"}}) {
        SCOPED_TRACE(c.wave);
        EXPECT_EQ(GVLayerGUI::phaseBannerText(c.wave, c.count), c.text);
    }
}

class LayerGUITest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        hud = GVLayerGUI::create();
        ASSERT_NE(hud, nullptr);
        scene->addChild(hud, 6);
    }
    // Steps the node's action manager directly at 60 steps a second, so no real time passes and no
    // frame is drawn.
    void run(engine::Node* node, float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) node->getActionManager()->update(1.0f / 60.0f);
    }
    GVLayerGUI* hud = nullptr;
};

TEST_F(LayerGUITest, EachGoldChangePostsOneUpdate) {
    int golds = 0;
    int oils = 0;
    engine::EventDispatcher* events = director->getEventDispatcher();
    auto* gold = events->addCustomEventListener("update_gold", [&](engine::EventCustom*) { ++golds; });
    auto* oil = events->addCustomEventListener("update_oil", [&](engine::EventCustom*) { ++oils; });
    hud->addGold(50);
    hud->addGold(-20);
    hud->addOil(3);
    // The listeners capture local counters by reference, so they are removed before those counters
    // go out of scope.
    events->removeEventListener(gold);
    events->removeEventListener(oil);
    EXPECT_EQ(golds, 2);
    EXPECT_EQ(oils, 1);
    EXPECT_EQ(hud->getGold(), 30);
}

TEST_F(LayerGUITest, BannersRemoveThemselvesAndTheFrameFollowsThePhase) {
    hud->showBuildPhase();
    engine::Node* banner = hud->getPhaseBanner();
    ASSERT_NE(banner, nullptr);
    // Keeps the banner alive after it removes itself, so its parent can still be read below.
    banner->retain();
    run(hud, 0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hud->getCorner(i)->getOpacity(), 255);
    run(hud, 1.5f);
    EXPECT_EQ(banner->getParent(), nullptr);
    banner->release();
    EXPECT_EQ(hud->getPhaseBanner(), nullptr);

    hud->showWavePhase(false);
    run(hud, 0.6f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hud->getCorner(i)->getOpacity(), 0);
}

TEST_F(LayerGUITest, BossBarSlidesOnceAndTurnsBackMidway) {
    engine::Node* bar = engine::Node::create();
    bar->setPosition(500.0f, 700.0f);
    hud->setBossHealthBar(bar, true);
    run(bar, 0.1f);
    hud->showHealthBarBoss();
    EXPECT_TRUE(hud->isBossBarMovingIn());
    run(bar, 0.2f);
    EXPECT_EQ(bar->getPosition(), Vec2(500.0f, 500.0f));
    EXPECT_FALSE(hud->isBossBarMovingIn());

    // The second show finds the bar already at y 500. Hiding 0.1 s later clears the moving-in flag
    // at once, before another step runs, and the bar must still end at its starting height of 700.
    hud->showHealthBarBoss();
    run(bar, 0.1f);
    hud->hideHealthBarBoss();
    EXPECT_FALSE(hud->isBossBarMovingIn());
    run(bar, 0.3f);
    EXPECT_EQ(bar->getPosition(), Vec2(500.0f, 700.0f));
}

}  // namespace
