/*
 * Plays the tower skill lesson against a stage that records what it is told, and checks what is
 * shown, where the hand and tooltips point and when a lesson may start. The lesson is a singleton,
 * so the fixture resets it before and after each test and puts the save's viewed flag back.
 * Nothing moves on its own: advance() feeds the scheduler frames and tap() stands for the player,
 * so a test alternates the two and reads the step after each. A full run passes through steps 0,
 * 4, 1, 4, 3 and back to 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Scheduler.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/save/GameSave.h"
#include "tests/game/meta/FakeTowerSkillStage.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using tutorial_test::FakeTowerSkillStage;

// The lesson on a recording stage in a running scene (1068 x 600), its
// clock moved by hand, the save's flag clear.
class TowerSkillLessonTest : public test::FocusTest {
protected:
    void SetUp() override {
        FocusTest::SetUp();
        runRootInScene();
        lesson = GameTutorialTowerSkill::getInstance();
        lesson->reset();
        save = GameSave::getInstance();
        // The flag is read before it is cleared, since the save is shared and TearDown has to put
        // the old value back.
        savedFlag = save->getTutorialIngameTowerSkillViewed();
        save->setTutorialIngameTowerSkillViewed(false);
    }
    void TearDown() override {
        // A test may end in the middle of a lesson, so the singleton is reset while the scene of
        // the base fixture still exists.
        lesson->reset();
        save->setTutorialIngameTowerSkillViewed(savedFlag);
        FocusTest::TearDown();
    }
    void advance(float seconds) {
        // Rounding to whole frames keeps the total exact: 2.05 s becomes 123 updates of 2.05 / 123
        // s. Less than half a frame gives no update at all.
        const long ticks = std::lround(seconds * 60);
        for (long i = 0; i < ticks; ++i) director->getScheduler()->update(seconds / ticks);
    }
    // A tap on the cover; what it starts runs at the next frame.
    void tap() {
        lesson->nextTooltipText();
        advance(1.0f / 60);
    }
    // Started on `stage`, through the first tooltip to the hand at the tower.
    void untilTowerStep(FakeTowerSkillStage& stage) {
        // The first tooltip is up by 2.05 s. The wait cannot be cut much, because a tap before the
        // tooltip is ignored and the lesson would stay at step 0.
        lesson->start(&stage);
        advance(2.05f);
        tap();
    }

    GameTutorialTowerSkill* lesson = nullptr;
    GameSave* save = nullptr;
    bool savedFlag = false;
};

// Walks one lesson from start to finish: step 0 during the opening, 4 while a tooltip waits for a
// tap, 1 with the hand at the tower, 4 again for the fuel tooltip, 3 at the skill button, and 0
// once completed.
TEST_F(TowerSkillLessonTest, StepsRunFourOneFourThreeAndCompletionSavesTheFlag) {
    FakeTowerSkillStage stage;
    lesson->start(&stage);
    EXPECT_TRUE(lesson->isActive());
    EXPECT_TRUE(stage.cover);
    EXPECT_TRUE(stage.notificationsAside);
    EXPECT_FALSE(stage.nextWaveEnabled);
    EXPECT_EQ(stage.nextWaveProgram, 15);
    EXPECT_TRUE(stage.cameraLocked);

    // Taps before the tooltip do nothing.
    for (float wait : {0.5f, 0.95f}) {
        // With the frame each tap adds, the two rounds end at about 0.52 s and 1.48 s, the second
        // past the shadow but still short of the tooltip.
        advance(wait);
        tap();
        EXPECT_EQ(lesson->getStep(), 0);
        EXPECT_TRUE(stage.tooltips.empty());
        EXPECT_FALSE(stage.hand);
    }
    EXPECT_TRUE(stage.shadow) << "the shadow comes after 1 s";
    // This brings the clock to about 2.08 s, when the first tooltip is due.
    advance(0.6f);
    ASSERT_EQ(lesson->getStep(), 4);
    ASSERT_EQ(stage.tooltips.size(), 1u);
    EXPECT_EQ(stage.tooltips[0].key, "TUTORIAL_INGAME_TOWER_SKILL_NEW_SKILL");
    lesson->OnTouchTower();
    lesson->complete();
    EXPECT_EQ(lesson->getStep(), 4) << "a touch or the skill outside their steps do nothing";

    tap();
    EXPECT_EQ(lesson->getStep(), 1);
    EXPECT_FALSE(stage.cover);
    EXPECT_FALSE(stage.tooltipShown);
    EXPECT_TRUE(stage.hand);
    // A tower is told apart by its address alone, so the address of any other object serves as a
    // wrong tower.
    const int other = 0;
    EXPECT_FALSE(lesson->isWaitingForTower(&other));
    EXPECT_TRUE(lesson->isWaitingForTower(stage.towerId));

    lesson->OnTouchTower();
    EXPECT_FALSE(stage.hand);
    EXPECT_TRUE(stage.cover);
    // The touch starts a new wait of about 1 s: at 0.95 s there is still one tooltip, at 1.05 s
    // there are two.
    advance(0.95f);
    EXPECT_EQ(stage.tooltips.size(), 1u);
    advance(0.1f);
    ASSERT_EQ(lesson->getStep(), 4);
    ASSERT_EQ(stage.tooltips.size(), 2u);
    const auto& fuel = stage.tooltips[1];
    EXPECT_EQ(fuel.key, "TUTORIAL_INGAME_TOWER_SKILL_FUEL_USE");
    EXPECT_EQ(fuel.at, Vec2(190, 560));
    EXPECT_EQ(fuel.anchor, Vec2(0.5f, 1));
    EXPECT_EQ(fuel.arrow, Vec2(230, 568));

    tap();
    EXPECT_EQ(lesson->getStep(), 3);
    EXPECT_TRUE(lesson->isAtSkillMenuStep());
    EXPECT_FALSE(stage.cover);
    tap();
    EXPECT_EQ(lesson->getStep(), 3) << "no sequence is left";

    // Starting with no save pending makes the check after complete() speak of that call alone, not
    // of the flag cleared in SetUp.
    save->setSavePending(false);
    lesson->complete();
    EXPECT_FALSE(lesson->isActive());
    EXPECT_EQ(lesson->getStep(), 0);
    EXPECT_TRUE(save->getTutorialIngameTowerSkillViewed());
    EXPECT_FALSE(save->isSavePending()) << "the flag was saved at once";
    EXPECT_TRUE(stage.nextWaveEnabled);
    EXPECT_EQ(stage.nextWaveProgram, 6);
    EXPECT_FALSE(stage.notificationsAside);
    EXPECT_FALSE(stage.cameraLocked);
    EXPECT_FALSE(stage.shadow);
    EXPECT_FALSE(stage.hand);
}

TEST_F(TowerSkillLessonTest, TheTowerIsKeptOffTheEdgesAndThePointersSideWithIt) {
    // One tower position with the pan and pointer places expected for it. When panned is false no
    // pan may be sent at all, not even one of zero.
    struct Case {
        const char* name;
        Vec2 tower;
        bool notched;
        bool panned;
        Vec2 pan;
        Vec2 handAtTower;
        bool mirrored;
        Vec2 tooltipAt, anchor, arrow;
        Vec2 handAtButton;  // the skill button stands at (560, 360)
    };
    // Places are reckoned from the tower as listed, without the pan. A tower left of the middle
    // (534) has its hand 100 to the right, mirrored: 100 gives 200, while 800 gives 700. The
    // tooltip stands 60 to the same side and 55 above, or 15 below with its anchor at the top when
    // the tower is near the upper edge: 540 gives 525. The pan brings a tower at 100 to 150, or to
    // 185 with a notch.
    const Case cases[] = {
        {"left edge", {100, 300}, false, true, {50, 0}, {200, 280}, true,
         {160, 355}, {0.5f, 0}, {100, 320}, {650, 328}},
        {"left edge, notched", {100, 300}, true, true, {85, 0}, {200, 280}, true,
         {160, 355}, {0.5f, 0}, {100, 320}, {650, 328}},
        {"right of the middle", {800, 300}, false, false, {}, {700, 280}, false,
         {740, 355}, {0.5f, 0}, {800, 320}, {470, 328}},
        {"right edge", {1050, 300}, false, true, {-64, 0}, {950, 280}, false,
         {990, 355}, {0.5f, 0}, {1050, 320}, {470, 328}},
        {"near the top", {500, 540}, false, true, {0, -50}, {600, 520}, true,
         {560, 525}, {0.5f, 1}, {500, 560}, {650, 328}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left its lesson at the skill button, so each case begins from a reset
        // one.
        lesson->reset();
        FakeTowerSkillStage stage;
        stage.tower = c.tower;
        stage.notched = c.notched;
        untilTowerStep(stage);
        if (c.panned) {
            ASSERT_EQ(stage.pans.size(), 1u);
            EXPECT_EQ(stage.pans[0].offset, c.pan);
            EXPECT_FLOAT_EQ(stage.pans[0].duration, 0.75f);
        } else {
            EXPECT_TRUE(stage.pans.empty());
        }
        ASSERT_EQ(stage.tooltips.size(), 1u);
        EXPECT_EQ(stage.tooltips[0].at, c.tooltipAt);
        EXPECT_EQ(stage.tooltips[0].anchor, c.anchor);
        EXPECT_EQ(stage.tooltips[0].arrow, c.arrow);
        EXPECT_EQ(stage.handAt, c.handAtTower);
        EXPECT_EQ(stage.handMirrored, c.mirrored);
        lesson->OnTouchTower();
        advance(1.05f);
        tap();
        EXPECT_EQ(stage.handAt, c.handAtButton);
        // The side is chosen by the tower and kept for the button: at 560 the button is right of
        // the middle, yet a tower on the left still puts the hand at 560 + 90 = 650.
        EXPECT_EQ(stage.handMirrored, c.mirrored);
    }
}

TEST_F(TowerSkillLessonTest, ANewStageForgetsAnUnfinishedLessonWhichThenRunsAgain) {
    {
        FakeTowerSkillStage stage;
        untilTowerStep(stage);
        ASSERT_EQ(lesson->getStep(), 1);
        // The reset comes while the stage still exists, so the calls after this block run with no
        // stage behind the lesson.
        lesson->reset();
    }
    EXPECT_FALSE(lesson->isActive());
    EXPECT_EQ(lesson->getStep(), 0);
    EXPECT_FALSE(save->getTutorialIngameTowerSkillViewed());
    lesson->OnTouchTower();
    tap();
    lesson->complete();
    // Longer than the whole opening, so a sequence that survived the reset would show itself here.
    advance(2.5f);
    EXPECT_FALSE(lesson->isActive()) << "nothing of the old lesson runs on";

    int price = -1;
    EXPECT_TRUE(GameTutorialTowerSkill::qualifies(
        ValueVector{Value(ValueMap{{"oil_price", Value(10)}})}, false, price));
    FakeTowerSkillStage next;
    untilTowerStep(next);
    EXPECT_EQ(lesson->getStep(), 1);

    // A stage that goes takes its lesson with it.
    lesson->forgetStage(&next);
    EXPECT_FALSE(lesson->isActive());
}

TEST_F(TowerSkillLessonTest, StartsOnceForAnOfferedSkillOutsideTheTutorialStage) {
    const ValueMap cheap{{"key", Value("fire_arrows")}, {"oil_price", Value(10)}};
    const ValueMap dear{{"key", Value("arrows")}, {"oil_price", Value(15)}};
    const ValueMap unpriced{{"key", Value("arrows")}};
    struct Case {
        const char* name;
        ValueVector skills;
        bool viewed;
        bool tutorialStage;
        bool starts;
        int price;
    };
    // With several skills the second one sets the price, so cheap and dear give 15. A skill
    // without a price still starts the lesson, at 0.
    const Case cases[] = {
        {"one skill", {Value(cheap)}, false, false, true, 10},
        {"several: the second", {Value(cheap), Value(dear)}, false, false, true, 15},
        {"no price", {Value(unpriced)}, false, false, true, 0},
        {"no skill", {}, false, false, false, 0},
        {"already viewed", {Value(cheap)}, true, false, false, 0},
        {"the tutorial stage", {Value(cheap)}, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save->setTutorialIngameTowerSkillViewed(c.viewed);
        // No case expects -1, which shows that qualifies() writes the price even when it refuses,
        // as 0.
        int price = -1;
        EXPECT_EQ(GameTutorialTowerSkill::qualifies(c.skills, c.tutorialStage, price), c.starts);
        EXPECT_EQ(price, c.price);
    }
}

}  // namespace
