#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/CardManager.h"
#include "game/objects/GVCommonObject.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Value;
using engine::ValueMap;

// The common objects of `type` under `node`.
int countObjects(engine::Node* node, const std::string& type) {
    int count = 0;
    for (engine::Node* child : node->getChildren()) {
        auto* object = dynamic_cast<GVCommonObject*>(child);
        if (object && object->getData().count("type") &&
            object->getData().at("type").asString() == type) {
            ++count;
        }
    }
    return count;
}

// The sample stage "testland" 1, whose campaign puts a quake tower beside
// the road past the first screen.
class SampleStageQuake : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        // The stage deals the bundle's hand whatever an earlier test left.
        CardManager::getInstance()->setSettings({});
        CardManager::getInstance()->resetCollection();
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        // The hero holds the grunts at his rally point, short of the tower:
        // the tower meets the wave alone.
        if (GVUnit* hero = layer->getHero()) {
            hero->removeFromGame();
            layer->setHero(nullptr);
        }
        for (GVTower* tower : layer->getTowers()) {
            if (tower->getName() == "quake_tower") quake = tower;
        }
        ASSERT_NE(quake, nullptr) << "the campaign builds the quake tower";
    }

    GVLayerEntities* layer = nullptr;
    GVTower* quake = nullptr;
};

// Every blow hits each grunt inside the tower's ellipse once and alike, for
// its level's damage, and cracks the road.
TEST_F(SampleStageQuake, EachBlowHitsEveryGruntInRangeAlikeAndLeavesCraters) {
    GVSkill* blow = quake->getSkill("quake");
    ASSERT_NE(blow, nullptr);
    const int range = blow->getRange();
    ASSERT_GT(range, 0);
    engine::Node* decals = GVUtils::getLayerByName("decals");
    ASSERT_NE(decals, nullptr);
    stage->launchNextWave();

    int casts = 0;
    int cratersBefore = countObjects(decals, "quake_crater");
    for (int frame = 0; frame < 60 * 90 && casts < 3; ++frame) {
        // The grunts inside the ellipse, and everyone's health, before the
        // frame.
        std::map<GVUnit*, int> health;
        std::vector<GVUnit*> inside;
        for (const auto& list : layer->getEnemyLists()) {
            for (GVUnit* unit : list) {
                if (unit->isDead() || !unit->isActive() || unit->getName() != "grunt") continue;
                health[unit] = unit->getHealth();
                unit->retain();
                if (GVUtils::isInsideEllipse(range, unit->getAnchorWorldPosition(),
                                             quake->getRangeCenter())) {
                    inside.push_back(unit);
                }
            }
        }
        director->mainLoop(1.0f / 60.0f);
        std::vector<int> blows;
        for (const auto& [unit, before] : health) {
            if (unit->getHealth() < before) blows.push_back(before - unit->getHealth());
        }
        if (!blows.empty()) {
            ++casts;
            // Grunts walk little in one frame: those well inside were hit,
            // and every hit took the same amount.
            EXPECT_GE(blows.size() + 1, inside.size()) << "cast " << casts;
            EXPECT_LE(blows.size(), inside.size() + 1) << "cast " << casts;
            for (int amount : blows) EXPECT_EQ(amount, blows.front()) << "cast " << casts;
            // The tower's first level hits for the first entry of its
            // per-level damage, 6 of a grunt's 40.
            EXPECT_EQ(blows.front(), 6) << "cast " << casts;
            const int craters = countObjects(decals, "quake_crater");
            EXPECT_GT(craters, cratersBefore) << "cast " << casts;
            cratersBefore = craters;
        }
        for (auto& [unit, before] : health) unit->release();
    }
    EXPECT_EQ(casts, 3) << "the grunts of the first wave walk through its range";
}

}  // namespace
