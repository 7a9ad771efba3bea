#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/core/GVExoSkeletonAttachPointLabel.h"
#include "game/core/GVGameObject.h"
#include "game/gameplay/GVComicIntro.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVLayerGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/map/NewCardScreenPopup.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/game/LabelFit.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

namespace {

using gameplay_test::sendTouch;
using test::lettersOutside;

// The comic texts' labels on a shown page.
std::vector<engine::Label*> pageTexts(GVComic* comic) {
    std::vector<engine::Label*> labels;
    for (engine::Node* child : comic->getPage()->getChildren()) {
        if (auto* text = dynamic_cast<GVExoSkeletonAttachPointLabel*>(child)) labels.push_back(text->getLabel());
    }
    return labels;
}

// The wasteland's second stage from the sample bundle, with the art its
// asset group brings: the intro comic, then the opening dialogue.
class SampleStageDialogueTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        useWastelandStagesOnScreen();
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
    void quickTap() {
        const engine::Vec2 middle(534, 300);
        sendTouch(director, finger, engine::EventTouch::EventCode::BEGAN, middle);
        sendTouch(director, finger, engine::EventTouch::EventCode::ENDED, middle);
        frames(2);
    }
    // Return pressed for a frame and let go, through the stage's key tables.
    void strokeReturn() {
        constexpr int32_t kReturn = 10;
        GVFocusController* focus = GVFocusController::getInstance();
        focus->dispatchPress(focus->getCurrentContext(), kReturn, 0);
        frames(1);
        focus->dispatchRelease(focus->getCurrentContext(), kReturn, 0);
        frames(2);
    }
    void seconds(float time) { frames(static_cast<int>(time * 60 + 0.5f)); }
    // The second stage, from a seeded random source, two frames in: its
    // intro comic has begun. Wrap in ASSERT_NO_FATAL_FAILURE.
    void enterStageTwo() {
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("wasteland", 2, {});
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        frames(2);
    }
    // Pixels of a shot within `tolerance` of `colour`, one in three each
    // way, in the columns [x0, x1) and the rows [y0, y1) counted from the
    // bottom.
    static int count(render_test::Canvas& canvas, const render_test::Bytes& pixels,
                     std::array<int, 3> colour, int x0, int x1, int y0 = 0, int y1 = 600,
                     int tolerance = 12) {
        int found = 0;
        for (int y = y0; y < y1; y += 3) {
            for (int x = x0; x < x1; x += 3) {
                const render_test::Pixel p = canvas.at(pixels, x, y);
                found += std::abs(p[0] - colour[0]) < tolerance &&
                         std::abs(p[1] - colour[1]) < tolerance &&
                         std::abs(p[2] - colour[2]) < tolerance;
            }
        }
        return found;
    }
    // The summed brightness of the stage's grass and road above the middle.
    static long field(render_test::Canvas& canvas, const render_test::Bytes& pixels) {
        long sum = 0;
        for (int y = 420; y < 540; y += 4) {
            for (int x = 260; x < 620; x += 4) {
                const render_test::Pixel p = canvas.at(pixels, x, y);
                sum += p[0] + p[1] + p[2];
            }
        }
        return sum;
    }

    engine::Touch finger;
};

TEST_F(SampleStageDialogueTest, TheIntroComicTurnsOnTapsThenTheOpeningDialogueHoldsPlay) {
    ASSERT_NO_FATAL_FAILURE(enterStageTwo());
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
    EXPECT_GT(count(canvas, pixels, {58, 30, 92}, 0, 1068), 500) << "the speech box";
    EXPECT_GT(count(canvas, pixels, {230, 120, 30}, 800, 1068), 100) << "the scout, at the right";

    // A quick click, pressed and let go within one frame, turns the line as
    // a tap does; so does each stroke of Return, line after line.
    quickTap();
    seconds(1.0f);
    EXPECT_EQ(dialogue->getLineIndex(), 1);
    strokeReturn();
    seconds(1.0f);
    EXPECT_EQ(dialogue->getLineIndex(), 2);
    EXPECT_FALSE(stage->isPlaying()) << "held until the last line has gone";
    strokeReturn();
    seconds(0.5f);
    EXPECT_FALSE(dialogue->isActive());
    EXPECT_TRUE(stage->isPlaying());
}

// The build phase before the second wave opens on its dialogue, which
// holds the stage from 0.6 s on: the phase's banner plays out all the same
// and is gone once the dialogue's cover is up, not held dimmed under it.
TEST_F(SampleStageDialogueTest, TheBuildBannerIsGoneOnceThePreWaveDialoguesCoverIsUp) {
    ASSERT_NO_FATAL_FAILURE(enterStageTwo());
    DialogueSystem* dialogue = DialogueSystem::getInstance();
    // The intro comic and the opening dialogue, tapped through.
    for (int i = 0; i < 40 && !dialogue->isActive(); ++i) {
        tap();
        seconds(0.3f);
    }
    ASSERT_TRUE(dialogue->isActive()) << "no opening dialogue";
    for (int i = 0; i < 20 && dialogue->isActive(); ++i) {
        tap();
        seconds(0.5f);
    }
    ASSERT_FALSE(dialogue->isActive()) << "the opening dialogue stays";

    // The first wave's enemies fall as they come, and the build phase of
    // the second begins.
    stage->launchNextWave();
    for (int frame = 0; frame < 60 * 90 && !dialogue->isActive(); ++frame) {
        if (frame % 20 == 0) stage->getLayerEntities()->killUnitsOfArmy(2, false);
        frames(1);
    }
    ASSERT_TRUE(dialogue->isActive()) << "the build phase before wave 2 opens no dialogue";
    engine::Node* banner = stage->getLayerGUI()->getPhaseBanner();
    ASSERT_NE(banner, nullptr) << "the build phase shows no banner";
    banner->retain();
    seconds(1.7f);
    EXPECT_FALSE(stage->isPlaying()) << "the dialogue holds the stage";
    EXPECT_EQ(banner->getParent(), nullptr) << "the banner stays under the dialogue's cover";
    banner->release();
}

// The wasteland's fifth stage announces the cluster strike before its
// second wave: play and the next-wave button wait under the darkened stage
// until the player taps the announcement away.
TEST_F(SampleStageDialogueTest, TheCardAnnouncedBeforeTheSecondWaveHoldsTheStageUntilItCloses) {
    GVUtils::seedRandom(7);
    stage = GVGameplayScene::createForStage("wasteland", 5, {});
    ASSERT_NE(stage, nullptr);
    stage->retain();
    director->replaceScene(stage);
    frames(2);
    ButtonNextWave* button = stage->getLayerGUI()->getNextWaveButton();
    ASSERT_NE(button, nullptr);
    const auto cardPopup = [this] {
        return dynamic_cast<NewCardScreenPopup*>(
            stage->getLayerGUI()->getChildByName(NewCardScreenPopup::kName));
    };
    // The first wave is called and its enemies fall as they come, so that
    // the build phase of the second begins.
    stage->launchNextWave();
    for (int frame = 0; frame < 60 * 90 && cardPopup() == nullptr; ++frame) {
        if (frame % 20 == 0) stage->getLayerEntities()->killUnitsOfArmy(2, false);
        frames(1);
    }
    EXPECT_EQ(stage->getCurrentWaveNumber(), 1);
    NewCardScreenPopup* popup = cardPopup();
    ASSERT_NE(popup, nullptr) << "the build phase before wave 2 announces the card";
    popup->retain();
    EXPECT_EQ(popup->getAnnouncedName(), "card_tactic_cluster_strike");
    EXPECT_FALSE(stage->isPlaying());
    EXPECT_FALSE(button->isEnabled());

    // The caption shows first, over the stage the cover darkens.
    seconds(0.7f);
    render_test::Canvas canvas(1068, 600);
    const render_test::Bytes caption = canvas.frame(stage);
    popup->setVisible(false);
    const render_test::Bytes plain = canvas.frame(stage);
    popup->setVisible(true);
    // The caption's gold, a little paler where it crosses the light behind it.
    EXPECT_GT(count(canvas, caption, {255, 217, 39}, 384, 684, 270, 330, 40), 20) << "the caption";
    EXPECT_LT(field(canvas, caption) * 2, field(canvas, plain)) << "the stage is not darkened";

    // Then the card's picture in the middle, on the teal face of a rare
    // tactic.
    seconds(2.4f);
    const render_test::Bytes picture = canvas.frame(stage);
    EXPECT_GT(count(canvas, picture, {31, 148, 153}, 434, 634, 180, 420), 100) << "the picture";

    for (int i = 0; i < 600 && !popup->isReady(); ++i) frames(1);
    ASSERT_TRUE(popup->isReady());
    EXPECT_FALSE(stage->isPlaying()) << "held while the announcement waits";
    EXPECT_FALSE(button->isEnabled());
    tap();
    seconds(0.6f);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    EXPECT_TRUE(stage->isPlaying());
    EXPECT_TRUE(button->isEnabled()) << "the card reached the stage's callback";
}

// Each comic text keeps within its balloon and the continue hint within its
// marker's pale face, in every language, on the stage's own intro comic:
// the hint's box ran past the marker (Russian, French, Turkish and Dutch lost
// their last letters) and the texts' boxes were wider than their balloons.
TEST_F(SampleStageDialogueTest, ComicTextsStayInTheirBalloonsAndTheHintOnItsMarkerInEveryLanguage) {
    render_test::Canvas canvas(1068, 600);
    bool first = true;
    test::forEachLanguage([&](const std::string& table) {
        SCOPED_TRACE(table);
        ASSERT_NO_FATAL_FAILURE(enterStageTwo());
        auto* comic = dynamic_cast<GVComicIntro*>(stage->getComic());
        ASSERT_NE(comic, nullptr);
        comic->retain();
        seconds(1.1f);
        for (int page = 0; page < comic->getPageCount(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            ASSERT_TRUE(comic->getPage() != nullptr && comic->getPageIndex() == page);
            tap();  // the page finishes and its marker shows
            frames(6);
            const std::vector<engine::Label*> texts = pageTexts(comic);
            ASSERT_FALSE(texts.empty());
            for (engine::Label* text : texts) {
                const engine::Size box = text->getDimensions();
                EXPECT_EQ(lettersOutside(text, text, engine::Rect(0, 0, box.width, box.height)), "")
                    << text->getString();
            }
            engine::Sprite* marker = comic->getContinueMarker();
            ASSERT_TRUE(marker != nullptr && comic->getTapLabel() != nullptr);
            // The marker's face, inside its 3-point rim.
            const engine::Size face = marker->getContentSize();
            EXPECT_EQ(lettersOutside(comic->getTapLabel(), marker, engine::Rect(3, 3, face.width - 6, face.height - 6)),
                      "")
                << comic->getTapLabel()->getString();
            if (first) {
                // Every text's box, 2 points out from each corner, lies on
                // its balloon's white.
                const render_test::Bytes pixels = canvas.frame(stage);
                for (engine::Label* text : texts) {
                    const engine::Size box = text->getDimensions();
                    for (const engine::Vec2& corner :
                         {engine::Vec2(-2, -2), engine::Vec2(box.width + 2, -2), engine::Vec2(-2, box.height + 2),
                          engine::Vec2(box.width + 2, box.height + 2)}) {
                        const engine::Vec2 at = text->convertToWorldSpace(corner);
                        const render_test::Pixel p = canvas.at(pixels, int(at.x), int(at.y));
                        EXPECT_TRUE(p[0] > 240 && p[1] > 240 && p[2] > 230)
                            << text->getString() << ": (" << at.x << ", " << at.y << ") is off the balloon";
                    }
                }
            }
            tap();  // the page turns, or the comic ends
            seconds(0.6f);
        }
        first = false;
        comic->release();
        leaveStage();
    });
}

}  // namespace
