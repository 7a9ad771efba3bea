// The first stage's lessons on the stage itself: the bubbles that explain
// the counters stand inside the window and off the counters, in every
// language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/hud/GVLayerGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/uikit/GVUITooltip.h"
#include "tests/game/LabelFit.h"
#include "tests/game/LessonBubbleFit.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

namespace {

using engine::Vec2;
using gameplay_test::sendTouch;

class SampleStageLessonBubblesTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        useWastelandStagesOnScreen();
    }
    static GameTutorial* lessons() { return GameTutorial::getInstance(); }
    GVGameplayTutorialStage* lessonStage() const {
        return dynamic_cast<GVGameplayTutorialStage*>(lessons()->getStage());
    }
    // The first stage, up to its first lesson's hand on the tower card.
    // Wrap in ASSERT_NO_FATAL_FAILURE.
    void enterFirstStage() {
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("wasteland", 1, {});
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        engine::Sprite* hand = nullptr;
        for (int i = 0; i < 60 * 8; ++i) {
            frames(1);
            hand = lessons()->getHandSprite();
            if (lessons()->getStep() == 1 && hand != nullptr && hand->isVisible()) return;
        }
        FAIL() << "the first lesson does not come, step " << lessons()->getStep();
    }
    // A finger pressed at one world point, moved to another over ten frames
    // and lifted there.
    void drag(const Vec2& from, const Vec2& to) {
        sendTouch(director, finger, engine::EventTouch::EventCode::BEGAN, from);
        frames(1);
        for (int i = 1; i <= 10; ++i) {
            sendTouch(director, finger, engine::EventTouch::EventCode::MOVED, from + (to - from) * (i / 10.0f));
            frames(1);
        }
        sendTouch(director, finger, engine::EventTouch::EventCode::ENDED, to);
        frames(1);
    }
    void tap(const Vec2& at) {
        sendTouch(director, finger, engine::EventTouch::EventCode::BEGAN, at);
        frames(2);
        sendTouch(director, finger, engine::EventTouch::EventCode::ENDED, at);
        frames(1);
    }
    // The lesson's bubble once it shows the text of `key`; null when it does
    // not within three seconds.
    GVUITooltip* bubbleOf(const std::string& key) {
        for (int i = 0; i < 180; ++i) {
            GVUITooltip* bubble = lessonStage() != nullptr ? lessonStage()->getTooltip() : nullptr;
            if (bubble != nullptr && bubble->getName() == key && bubble->isVisible()) {
                frames(40);  // its pop-in over
                return bubble;
            }
            frames(1);
        }
        return nullptr;
    }
    engine::Touch finger;
};

// The gold counter's two bubbles hung from the middle of its icon, over the
// counter, the lives beside it and the wave counter below, and past the
// window's left edge.
TEST_F(SampleStageLessonBubblesTest, TheGoldBubblesStandInsideTheWindowAndOffTheCountersInEveryLanguage) {
    const engine::Size window(1068, 600);
    test::forEachLanguage([&](const std::string& table) {
        SCOPED_TRACE(table);
        ASSERT_NO_FATAL_FAILURE(enterFirstStage());
        GVPowerCard* card = stage->getLayerGUI()->getPowerController()->findCard("tower_machinegunner");
        ASSERT_NE(card, nullptr);
        const Vec2 target = stage->getLayerEntities()->convertToWorldSpace(GameTutorial::towerTarget());
        drag(card->getParent()->convertToWorldSpace(card->getPosition()), target);
        GVUITooltip* first = bubbleOf("TUTORIAL_INGAME_JUNK_INFO_1");
        ASSERT_NE(first, nullptr) << "the first tower's drop brings no gold bubble";
        test::expectBubbleClearOfCounters(first, stage->getLayerGUI()->getGameHud(), window);
        // A tap on the lessons' cover turns it.
        tap(Vec2(700, 40));
        test::expectBubbleClearOfCounters(bubbleOf("TUTORIAL_INGAME_JUNK_INFO_2"),
                                          stage->getLayerGUI()->getGameHud(), window);
        leaveStage();
    });
}

}  // namespace
