// The first stage's own towers while its lessons run, reached by playing
// the lessons through the stage's cards, buttons and touches.
#include <gtest/gtest.h>

#include "engine/base/Value.h"
#include "game/hud/GVNotificationController.h"
#include "game/towers/RelocationChargeBar.h"
#include "tests/game/gameplay/LessonStageFixture.h"

namespace {

using engine::Value;
using engine::ValueMap;

class LessonStageTowersTest : public gameplay_test::LessonStageFixture {
protected:
    void TearDown() override {
        GVNotificationController::getInstance()->loadShownRecord(shownBefore);
        LessonStageFixture::TearDown();
    }
    GVTower* firstTower() const {
        for (GVTower* standing : stage->getLayerEntities()->getTowers()) {
            if (standing->getCardKey() == "tower_machinegunner") return standing;
        }
        return nullptr;
    }

    const ValueMap shownBefore = GVNotificationController::getInstance()->getShownRecord();
};

// A tap on a tower opens its menu only at the lessons' last wave call;
// refused or not, it selects the tower. A finger held on a tower between
// waves, the relocation tip seen, charges no bar and starts no move.
TEST_F(LessonStageTowersTest, TheLessonsOpenATowersMenuOnlyAtTheirLastWaveCallAndMoveNoTower) {
    GVNotificationController::getInstance()->loadShownRecord(
        {{"tips", Value(ValueMap{{"tutorial_relocate_tower", Value(true)}})}});
    struct Case {
        const char* name;
        int step;
        bool opens;
    };
    const Case cases[] = {{"the sniper lesson's wave call", 8, false}, {"waiting for the last wave call", 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(playLessonsUntil([&] { return tutorial->getStep() == c.step; })) << "step " << tutorial->getStep();
        ASSERT_EQ(tutorial->isWaitingWaveCall(), c.opens);
        ASSERT_TRUE(stage->isPreWave()) << "both wait between waves";
        GVTower* tower = firstTower();
        ASSERT_NE(tower, nullptr);
        tap(mapToWorld(tower->getPosition()));
        EXPECT_EQ(stage->getMenuObject() == tower, c.opens);
        EXPECT_EQ(stage->getSelectedObject(), tower);
        // A tap on open ground closes the menu.
        tap(mapToWorld(Vec2(700, 520)));
        EXPECT_EQ(stage->getMenuObject(), nullptr);
        if (c.opens) continue;

        // Held well past the bundle's hold time of 1 s.
        ASSERT_NE(tower->getChargeBar(), nullptr);
        Finger finger;
        const Vec2 at = mapToWorld(tower->getPosition());
        sendTouch(director, finger, Code::BEGAN, at);
        bool charged = false, relocating = false;
        for (int held = 0; held < 90; ++held) {
            frame();
            charged = charged || tower->getChargeBar()->isShown();
            relocating = relocating || tower->isRelocating();
        }
        sendTouch(director, finger, Code::ENDED, at);
        frame();
        EXPECT_FALSE(charged);
        EXPECT_FALSE(relocating);
        EXPECT_EQ(tower->getRelocationGhost(), nullptr);
        EXPECT_TRUE(tower->isVisible());
        EXPECT_EQ(tutorial->getStep(), c.step);
    }
}

}  // namespace
