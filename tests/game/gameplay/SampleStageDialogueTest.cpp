#include <gtest/gtest.h>

#include <cstdlib>

#include "RendererTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/gameplay/GVComicIntro.h"
#include "game/meta/CardManager.h"
#include "game/screens/DialogueSystem.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

namespace {

using gameplay_test::sendTouch;

// The wasteland's second stage from the sample bundle, with the art its
// asset group brings: the intro comic, then the opening dialogue.
class SampleStageDialogueTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        addWastelandStages();
        useScreen();
        CardManager::getInstance()->resetCollection();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("dialogue.plist");
        GVUtils::loadAnimationFile("comic_wasteland2_animations.plist");
    }
    void TearDown() override {
        DialogueSystem::destroyInstance();
        GVUtils::unloadAnimationFile("comic_wasteland2_animations.plist");
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("dialogue.plist");
        SampleStageTest::TearDown();
    }
    void tap() {
        const engine::Vec2 middle(534, 300);
        sendTouch(director, finger, engine::EventTouch::EventCode::BEGAN, middle);
        frames(3);
        sendTouch(director, finger, engine::EventTouch::EventCode::ENDED, middle);
        frames(2);
    }
    void seconds(float time) { frames(static_cast<int>(time * 60 + 0.5f)); }

    engine::Touch finger;
};

TEST_F(SampleStageDialogueTest, TheIntroComicTurnsOnTapsThenTheOpeningDialogueHoldsPlay) {
    GVUtils::seedRandom(7);
    stage = GVGameplayScene::createForStage("wasteland", 2, {});
    ASSERT_NE(stage, nullptr);
    stage->retain();
    director->replaceScene(stage);
    frames(2);
    auto* comic = dynamic_cast<GVComicIntro*>(stage->getComic());
    ASSERT_NE(comic, nullptr) << "the stage opens on its intro comic";
    comic->retain();
    DialogueSystem* dialogue = DialogueSystem::getInstance();
    EXPECT_FALSE(dialogue->isActive());

    seconds(1.1f);
    ASSERT_NE(comic->getPage(), nullptr);
    EXPECT_EQ(comic->getPageCount(), 2);
    tap();
    EXPECT_FALSE(comic->isPageAnimating()) << "the first tap finishes the page";
    tap();
    seconds(0.6f);
    EXPECT_EQ(comic->getPageIndex(), 1) << "the second turns it";
    EXPECT_EQ(comic->getFrameCounter(), 5);
    tap();
    tap();
    EXPECT_FALSE(dialogue->isActive()) << "the level starts when the comic has gone";
    seconds(1.6f);
    EXPECT_EQ(comic->getParent(), nullptr);
    comic->release();

    ASSERT_TRUE(dialogue->isActive());
    EXPECT_EQ(dialogue->getLines().size(), 3u);
    seconds(0.35f);
    EXPECT_TRUE(stage->isPlaying());
    seconds(0.2f);
    EXPECT_FALSE(stage->isPlaying()) << "paused 0.6 s after the start";
    seconds(1.0f);
    EXPECT_EQ(dialogue->getLineIndex(), 0);
    ASSERT_NE(dialogue->getRightPortrait(), nullptr);
    ASSERT_NE(dialogue->getContainer(), nullptr);

    // The speech box's violet face and the scout's orange coat are drawn.
    render_test::Canvas canvas(1068, 600);
    const render_test::Bytes pixels = canvas.frame(stage);
    const auto count = [&](int r, int g, int b, int x0, int x1) {
        int found = 0;
        for (int y = 0; y < 600; y += 3) {
            for (int x = x0; x < x1; x += 3) {
                const render_test::Pixel p = canvas.at(pixels, x, y);
                found += std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12;
            }
        }
        return found;
    };
    EXPECT_GT(count(58, 30, 92, 0, 1068), 500) << "the speech box";
    EXPECT_GT(count(230, 120, 30, 800, 1068), 100) << "the scout, at the right";

    tap();
    seconds(1.0f);
    EXPECT_EQ(dialogue->getLineIndex(), 1);
    tap();
    seconds(1.0f);
    EXPECT_EQ(dialogue->getLineIndex(), 2);
    EXPECT_FALSE(stage->isPlaying()) << "held until the last line has gone";
    tap();
    seconds(0.5f);
    EXPECT_FALSE(dialogue->isActive());
    EXPECT_TRUE(stage->isPlaying());
}

}  // namespace
