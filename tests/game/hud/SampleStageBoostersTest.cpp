// The sample stage started with its lives and resources boosters active,
// headless: the booster show plays over the stage and the boosters take
// effect when their icons land.
#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "engine/base/Value.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GVGameHud.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/CardManager.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/meta/GameBoosters.h"
#include "game/core/PanZoomLayer.h"
#include "game/uikit/SpriteSheets.h"

namespace {

using engine::Value;
using engine::ValueMap;

class SampleStageBoostersTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        boosters = GameBoosters::getInstance();
        savedTypes = boosters->getTypes();
        ValueMap types = savedTypes;
        types["lives"] = Value(ValueMap{{"lives_multiplier", Value(1.5f)}});
        // Another world's entry only: no extra oil on this stage.
        types["resources"] = Value(ValueMap{{"gold_multiplier", Value(1.25f)},
                                            {"extra_oil", Value(ValueMap{{"wasteland", Value(9)}})}});
        boosters->setTypes(types);
        boosters->clearStageBoosters();
        // Boosters act only when a unit of each is owned.
        savedInventory = boosters->save();
        const Value one(ValueMap{{"qty", Value(1)}});
        boosters->load({{"boosters", Value(ValueMap{{"lives", one}, {"resources", one}})}});
        boosters->setActiveBooster("lives", 1);
        boosters->setActiveBooster("resources", 1);
        useScreen();
        loadSpriteSheet("asst_hud_ingame_container_lives.png", "ingame-hud.plist");
    }
    void TearDown() override {
        SampleStageTest::TearDown();
        boosters->clearStageBoosters();
        boosters->clearActiveBoosters(true);
        boosters->load(savedInventory);
        boosters->setTypes(savedTypes);
    }
    GameBoosters* boosters = nullptr;
    ValueMap savedTypes;
    ValueMap savedInventory;
};

TEST_F(SampleStageBoostersTest, TheShowLocksTheCameraAndRaisesLivesAndGoldAsTheIconsLand) {
    ASSERT_NO_FATAL_FAILURE(enterStage(2));
    ASSERT_TRUE(stage->hasStageBooster());
    const int lives = stage->getLives();
    const int gold = stage->getGold();
    const int oil = stage->getOil();
    // The show starts 1.5 s after the level and lasts 2.82 s and its fade.
    for (int frame = 0; frame < 60 * 3 && stage->getChildByName("LayerBoosters") == nullptr; ++frame) {
        frames(1);
    }
    ASSERT_NE(stage->getChildByName("LayerBoosters"), nullptr);
    EXPECT_TRUE(stage->getPanZoomLayer()->isLocked());
    EXPECT_EQ(stage->getLives(), lives);
    for (int frame = 0; frame < 60 * 4 && stage->getChildByName("LayerBoosters") != nullptr; ++frame) {
        frames(1);
    }
    EXPECT_EQ(stage->getChildByName("LayerBoosters"), nullptr);
    EXPECT_EQ(stage->getLives(), static_cast<int>(lives * 1.5f));
    EXPECT_EQ(stage->getGold(), static_cast<int>(gold * 1.25f));
    EXPECT_EQ(stage->getOil(), oil);
    EXPECT_FLOAT_EQ(stage->getBoosterLivesMultiplier(), 1.5f);
    EXPECT_FALSE(stage->getPanZoomLayer()->isLocked());
    EXPECT_FALSE(stage->hasStageBooster());
    GVGameHud* hud = stage->getLayerGUI()->getGameHud();
    EXPECT_TRUE(hud->getLivesContainer()->isVisible());
    EXPECT_TRUE(hud->getResourcesContainer()->isVisible());
}

// The power and XP boosters' shows (the briefing's "power" and "xp") put a
// copy of each tower card of the hand over the darkening; the copies take no
// touch and leave with the show.
TEST_F(SampleStageBoostersTest, ThePowerAndXpShowsCopyTheTowerCardsUntilTheyEnd) {
    for (const char* booster : {"power", "xp"}) {
        SCOPED_TRACE(booster);
        const Value one(ValueMap{{"qty", Value(1)}});
        boosters->load({{"boosters", Value(ValueMap{{booster, one}})}});
        boosters->clearActiveBoosters(true);
        boosters->setActiveBooster(booster, 1);
        ASSERT_NO_FATAL_FAILURE(enterStage(2));
        ASSERT_TRUE(stage->hasStageBooster());
        for (int frame = 0; frame < 60 * 3 && stage->getChildByName("LayerBoosters") == nullptr; ++frame) {
            frames(1);
        }
        engine::Node* show = stage->getChildByName("LayerBoosters");
        ASSERT_NE(show, nullptr);
        GVPowerController* hand = stage->getLayerGUI()->getPowerController();
        std::vector<GVPowerCard*> towers;
        for (GVPowerCard* card : hand->getCards()) {
            if (CardManager::isTowerType(card->getType())) towers.push_back(card);
        }
        ASSERT_FALSE(towers.empty()) << "the sample deck holds tower cards";
        for (GVPowerCard* card : towers) {
            GVPowerCard* copy = card->getHintCopy();
            ASSERT_NE(copy, nullptr) << card->getPowerId();
            EXPECT_EQ(copy->getParent(), show);
            EXPECT_EQ(copy->getPowerId(), card->getPowerId());
            EXPECT_FALSE(copy->isAllowed());
        }
        for (int frame = 0; frame < 60 * 4 && stage->getChildByName("LayerBoosters") != nullptr; ++frame) {
            frames(1);
        }
        ASSERT_EQ(stage->getChildByName("LayerBoosters"), nullptr);
        for (GVPowerCard* card : towers) EXPECT_EQ(card->getHintCopy(), nullptr);
        EXPECT_FALSE(stage->hasStageBooster());
        leaveStage();
    }
}

}  // namespace
