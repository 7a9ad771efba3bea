/*
 * Checks the alert badge of the map: when its "run" passes start, how hiding stops them, how the
 * flare sweeps ahead of them and how opacity reaches its skeleton. The timing tests need no art
 * and count passes through getRunCount() while stepping small frames. The flare and fade tests
 * first load animation files from the source tree's bundle with loadBundleArt(), which has to come
 * before the badge is created, and unload them again so that later tests start without them.
 */
#include "game/screens/popups/UIMapAlertIcon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/SourceTree.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

class UIMapAlertIconTest : public test::ScreensTest {
protected:
    // Animation files as the map's asset groups load them from the bundle,
    // with the map's sheets.
    void loadBundleArt(const std::vector<std::string>& files) {
        // The result is dropped: the call is made for the sake of having the settings instance
        // before the art is loaded.
        GameSettings::getInstance();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("map-popups.plist");
        engine::FileUtils* fileUtils = engine::FileUtils::getInstance();
        // The paths are copied before the animations folder is added and put back after loading,
        // so that later file lookups are not answered from that folder.
        const std::vector<std::string> paths = fileUtils->getSearchPathsAsGiven();
        fileUtils->addSearchPath(fnd::sourceTreePath() + "/bundle/animations/");
        for (const std::string& file : files) GVUtils::loadAnimationFile(file);
        fileUtils->setSearchPaths(paths);
        loaded_ = files;
    }
    // With the animations folder on the paths again, or the files are not
    // found and their skeletons stay cached for the next test.
    void unloadBundleArt() {
        engine::FileUtils* fileUtils = engine::FileUtils::getInstance();
        const std::vector<std::string> paths = fileUtils->getSearchPathsAsGiven();
        fileUtils->addSearchPath(fnd::sourceTreePath() + "/bundle/animations/");
        for (const std::string& file : loaded_) GVUtils::unloadAnimationFile(file);
        fileUtils->setSearchPaths(paths);
        loaded_.clear();
    }
    void TearDown() override {
        // A test that ran to its end has already emptied loaded_, so this does nothing then. It
        // matters when a failed ASSERT left the test early with its art still loaded.
        unloadBundleArt();
        test::ScreensTest::TearDown();
    }

    UIMapAlertIcon* badge(bool red) {
        UIMapAlertIcon* icon = UIMapAlertIcon::create(red, false);
        if (icon != nullptr) scene->addChild(keep(icon));
        return icon;
    }
    // The times, from now, at which the badge starts its "run" passes
    // within `seconds`, in frames of 1/100 s.
    std::vector<float> runTimes(UIMapAlertIcon* icon, float seconds) {
        std::vector<float> times;
        // Counting starts from the passes already made, so only new ones are recorded. The times
        // are multiples of the 0.01 s frame, which is why the checks allow a little more than one
        // frame of error.
        int seen = icon->getRunCount();
        const float dt = 0.01f;
        for (float t = dt; t < seconds; t += dt) {
            frame(dt);
            for (; seen < icon->getRunCount(); ++seen) times.push_back(t);
        }
        return times;
    }

    std::vector<std::string> loaded_;
};

TEST_F(UIMapAlertIconTest, ARedBadgeRunsAfterOneRandomWaitEveryPass) {
    UIMapAlertIcon* icon = badge(true);
    ASSERT_NE(icon, nullptr);
    icon->setAlertVisible(true, 0);
    EXPECT_TRUE(icon->isVisible());
    // Even the longest wait gives two passes in this span: 2.0 s, then 2.0 + 1.2 = 3.2 s later at
    // 5.2 s. The shortest wait of 1.3 s gives three, at 1.3, 3.8 and 6.3 s.
    const std::vector<float> times = runTimes(icon, 7.5f);
    ASSERT_GE(times.size(), 2u);
    const float wait = times[0];
    EXPECT_GE(wait, 1.3f - 0.011f);
    EXPECT_LE(wait, 2.0f + 0.011f);
    for (size_t i = 1; i < times.size(); ++i) {
        // Each later pass: the same wait, the run (no time without its art)
        // and 1.2 s of rest.
        EXPECT_NEAR(times[i] - times[i - 1], wait + 1.2f, 0.03f) << "pass " << i;
    }
}

TEST_F(UIMapAlertIconTest, AGreenBadgeNeverRunsAndFalseHidesAtOnce) {
    UIMapAlertIcon* green = badge(false);
    UIMapAlertIcon* red = badge(true);
    ASSERT_NE(green, nullptr);
    ASSERT_NE(red, nullptr);
    green->setAlertVisible(true, 0);
    red->setAlertVisible(true, 0);
    run(1.0f);
    // At 1.0 s the red badge is still in its wait, which lasts at least 1.3 s. The 3.0 s that
    // follow go past the longest wait of 2.0 s, so a count of 0 means the loop has really stopped.
    red->setAlertVisible(false, 0);
    EXPECT_FALSE(red->isVisible());
    run(3.0f);
    EXPECT_EQ(green->getRunCount(), 0);
    EXPECT_TRUE(green->isVisible());
    EXPECT_EQ(red->getRunCount(), 0) << "hiding stops the loop";
}

TEST_F(UIMapAlertIconTest, AFlaredBadgeSweepsItsFlareBeforeEveryRun) {
    // The badge, its flare's frames and the flare's animations as the map's
    // asset group loads them from the bundle.
    loadBundleArt({"MapAlertAnimRed_animations.plist", UIMapAlertIcon::kFlareAnimations});
    engine::SpriteFrameCache* sheets = engine::SpriteFrameCache::getInstance();

    UIMapAlertIcon* icon = UIMapAlertIcon::create(true, true);
    ASSERT_NE(icon, nullptr);
    scene->addChild(keep(icon));
    GVGameObject* flare = icon->getFlare();
    ASSERT_NE(flare, nullptr);
    EXPECT_EQ(flare->getParent(), icon);
    EXPECT_EQ(flare->getPosition(), engine::Vec2(-150, -5));
    engine::SpriteFrame* rest = sheets->getSpriteFrameByName("map_gui_top_level_container_flare_loop_0009.png");
    engine::SpriteFrame* first = sheets->getSpriteFrameByName("map_gui_top_level_container_flare_loop_0001.png");
    ASSERT_NE(rest, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(flare->isFrameDisplayed(rest));
    EXPECT_TRUE(flare->hasAnimation("run") && flare->hasAnimation("idle"));

    icon->setAlertVisible(true, 0);
    bool swept = false;
    // Up to 400 frames of 0.01 s give the badge 4 s for its wait and the sweep, and the loop ends
    // with the first run.
    for (int i = 0; i < 400 && icon->getRunCount() == 0; ++i) {
        frame(0.01f);
        // Remembers that the sweep's first frame was seen at any moment, because by the time the
        // run starts the flare is back on its rest frame.
        swept = swept || flare->isFrameDisplayed(first);
    }
    ASSERT_EQ(icon->getRunCount(), 1);
    EXPECT_TRUE(swept) << "the flare sweeps before the badge's run";
    EXPECT_TRUE(flare->isFrameDisplayed(rest)) << "and rests on its idle frame";
    unloadBundleArt();
}

TEST_F(UIMapAlertIconTest, ABadgeFadesWithTheCardItSitsOn) {
    loadBundleArt({"MapAlertAnimRed_animations.plist"});
    engine::Node* card = engine::Node::create();
    // The card has to pass its opacity on to its children, since the first two checks change the
    // card and read the badge's skeleton.
    card->setCascadeOpacityEnabled(true);
    scene->addChild(keep(card));
    UIMapAlertIcon* icon = UIMapAlertIcon::create(true, false);
    ASSERT_NE(icon, nullptr);
    card->addChild(icon);
    ASSERT_NE(icon->getExoSkeleton(), nullptr);
    icon->setAlertVisible(true, 0);
    card->setOpacity(0);
    EXPECT_FLOAT_EQ(icon->getExoSkeleton()->getOpacityFactor(), 0.0f) << "a hidden card hides its badge";
    card->setOpacity(255);
    EXPECT_FLOAT_EQ(icon->getExoSkeleton()->getOpacityFactor(), 1.0f);
    // The card is back at 255 here, so a factor of 0 can come only from the badge's own fade. The
    // 0.5 s of frames outlast its 0.3 s.
    icon->runAction(GVFadeOut::create(0.3f));
    run(0.5f);
    EXPECT_FLOAT_EQ(icon->getExoSkeleton()->getOpacityFactor(), 0.0f) << "the badge's own fade";
    unloadBundleArt();
}

}  // namespace
