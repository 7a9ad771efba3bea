#include "engine/base/ValueLookup.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GameMenuPauseConfirm.h"
#include "game/hud/MenuEndGame.h"
#include "game/hud/VLTowerMenu.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/save/GameSave.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVButton.h"
#include "game/units/GVUnit.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

const char* const kArcherCard = "card_tower_archer";

// The sample stage "testland" 1, which is not the teaching stage, played
// by a player who has unlocked the archer card's fire arrows but never used
// a tower's skill.
class TowerSkillRoadTest : public test::SampleStageRoadTest {
protected:

    // Builds an archer tower from the hand at the map point; the tower, or
    // null when none came.
    static GVTower* buildArcher(GVGameplayScene* stage, const engine::Vec2& at) {
        GVPowerCard* card = stage->getLayerGUI()->getPowerController()->findCard(kArcherCard);
        if (card == nullptr) return nullptr;
        const size_t before = stage->getLayerEntities()->getTowers().size();
        card->buildTowerAt(at.x, at.y);
        const auto towers = stage->getLayerEntities()->getTowers();
        return towers.size() > before ? towers.back() : nullptr;
    }
    static engine::Vec2 worldPoint(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
};

TEST_F(TowerSkillRoadTest, TheFirstTowerWithASkillTeachesItOnceAndTheSaveKeepsIt) {
    GVGameplayScene* stage = playingStage();
    ASSERT_NE(stage, nullptr) << "the sample stage plays";
    launch_.host->runTurns(60);
    GameSave* save = GameSave::getInstance();
    save->setTutorialIngameTowerSkillViewed(false);
    CardManager::getInstance()->setSkillLevel(kArcherCard, 1, "fire_arrows");
    stage->addOil(-stage->getOil());
    GameTutorialTowerSkill* lesson = GameTutorialTowerSkill::getInstance();

    GVTower* tower = buildArcher(stage, {560, 300});
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(tower->getCardUnlocks().size(), 1u) << "the fire arrows are offered";
    const int price =
        engine::valueAt(engine::mapOf(tower->getCardUnlocks()[0]), "oil_price").asInt();
    EXPECT_GT(price, 0);
    EXPECT_EQ(stage->getOil(), price) << "oil enough to try the skill";
    ASSERT_TRUE(lesson->isActive());

    // Before the tooltip shows, the confirm key clicks nothing under the
    // lesson's cover, not even the hero that holds the focus.
    GVUnit* hero = stage->getLayerEntities()->getHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(stage->getSelectedObject(), hero);
    pressKey(0x28);
    EXPECT_NE(stage->getSelectedObject(), hero) << "the hero was clicked under the cover";

    ASSERT_TRUE(runUntil(3, [&] { return lesson->getStep() == 4; }));
    EXPECT_NE(stage->getLayerGUI()->getChildByName("TUTORIAL_INGAME_TOWER_SKILL_NEW_SKILL"),
              nullptr);
    // The confirm key (Return) pages as a tap on the cover does.
    pressKey(0x28);
    ASSERT_TRUE(runUntil(1, [&] { return lesson->getStep() == 1; })) << "the confirm key is not heard";

    tap(worldPoint(tower) + engine::Vec2(0, 20));
    VLTowerMenu* menu = stage->getLayerIngameGUI()->getTowerMenu();
    ASSERT_TRUE(runUntil(2, [&] { return lesson->getStep() == 4; })) << "the tower was touched";
    EXPECT_TRUE(menu->isVisible()) << "its menu opened";
    EXPECT_NE(stage->getLayerGUI()->getChildByName("TUTORIAL_INGAME_TOWER_SKILL_FUEL_USE"), nullptr);
    tap({100, 500});
    ASSERT_TRUE(runUntil(1, [&] { return lesson->isAtSkillMenuStep(); }));

    // The skill button's first tap picks the skill, the second buys it.
    launch_.host->runTurns(20);
    tap(menu->getPowerUpButtonWorldPosition());
    EXPECT_TRUE(lesson->isActive());
    launch_.host->runTurns(5);
    tap(menu->getPowerUpButtonWorldPosition());
    ASSERT_TRUE(runUntil(1, [&] { return !lesson->isActive(); })) << "the skill was used";
    EXPECT_TRUE(save->getTutorialIngameTowerSkillViewed());
    EXPECT_FALSE(save->isSavePending()) << "and saved at once";

    // Once taught, never again.
    stage->addOil(-stage->getOil());
    ASSERT_NE(buildArcher(stage, {400, 200}), nullptr);
    EXPECT_FALSE(lesson->isActive());
    EXPECT_EQ(stage->getOil(), 0);
}

// A stage lost while the lesson's first tooltip waits under its cover: the
// lesson goes with the stage, and the end menu takes the player's tap.
TEST_F(TowerSkillRoadTest, AStageLostDuringTheLessonLeavesItsEndMenuFreeToTap) {
    GVGameplayScene* stage = playingStage();
    ASSERT_NE(stage, nullptr) << "the sample stage plays";
    GameSave::getInstance()->setTutorialIngameTowerSkillViewed(false);
    CardManager::getInstance()->setSkillLevel(kArcherCard, 1, "fire_arrows");
    GameTutorialTowerSkill* lesson = GameTutorialTowerSkill::getInstance();
    ASSERT_NE(buildArcher(stage, {480, 360}), nullptr);
    ASSERT_TRUE(runUntil(3, [&] { return lesson->getStep() == 4; })) << "no tooltip on the cover";

    // The enemies that get through take the last lives.
    stage->updateLives(-stage->getLives(), 0.0f, false);
    MenuEndGame* end = nullptr;
    ASSERT_TRUE(runUntil(10, [&] {
        end = find<MenuEndGame>(stage);
        GVButton* retry = end != nullptr ? end->getRetryButton() : nullptr;
        return retry != nullptr && retry->isVisible() && retry->isEnabled() &&
               retry->getDisplayedOpacity() == 255;
    })) << "the lost stage's menu";
    EXPECT_FALSE(lesson->isActive());
    engine::Node* tip = stage->getLayerGUI()->getChildByName("TUTORIAL_INGAME_TOWER_SKILL_NEW_SKILL");
    EXPECT_TRUE(tip == nullptr || !tip->isVisible()) << "the lesson's tooltip stays over the menu";

    tap(worldCentre(end->getRetryButton()));
    EXPECT_TRUE(runUntil(1, [&] { return find<GameMenuPauseConfirm>(stage) != nullptr; }))
        << "the menu's retry is not heard";
}

}  // namespace
