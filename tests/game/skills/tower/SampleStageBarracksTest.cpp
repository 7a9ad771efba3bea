#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "SampleStageWithSoldiers.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/level/PathAndLane.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/skills/tower/GVSkillTowerBuild.h"
#include "game/skills/tower/GVSkillTowerDoor.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The sample stage "testland" 1 as the running scene, with the barracks'
// art, a barracks built on its second holder (beside the road's bend).
class SampleStageBarracks : public sample_stage::StageWithSoldiersTest {
protected:
    void SetUp() override {
        StageWithSoldiersTest::SetUp();
        if (HasFatalFailure()) return;
        barracks = sample_stage::buildOn(layer, layer->getTowers().at(1), "barracks_tower");
        ASSERT_NE(barracks, nullptr);
        door = dynamic_cast<GVSkillTowerDoor*>(barracks->getSkill("door"));
        ASSERT_NE(door, nullptr);
    }

    GVRetainedList<GVUnit> soldiers() const { return barracks->getUnits(); }

    GVTower* barracks = nullptr;
    GVSkillTowerDoor* door = nullptr;
};

// The barracks builds for 3 s with its bar filling, then its soldiers come
// out through the door. A soldier a brute kills comes back through the
// door after its respawn time.
TEST_F(SampleStageBarracks, ItIsBuiltAndItsSoldiersUseTheDoor) {
    auto* build = dynamic_cast<GVSkillTowerBuild*>(barracks->getSkill("build"));
    ASSERT_NE(build, nullptr);
    EXPECT_FALSE(barracks->isBuilt());
    EXPECT_EQ(barracks->getUnitCount(), 0);

    runUntil([] { return false; }, 1.5f);
    ASSERT_NE(build->getBuildBar(), nullptr);
    ASSERT_EQ(build->getBuildBar()->getChildren().size(), 1u);
    EXPECT_NEAR(build->getBuildBar()->getChildren().front()->getScaleX(), 0.5f, 0.05f);
    EXPECT_FALSE(barracks->isBuilt());

    const float built = 1.5f + runUntil([&] { return barracks->isBuilt(); }, 2.0f);
    EXPECT_NEAR(built, 3.0f, 0.1f);
    EXPECT_EQ(build->getBuildBar(), nullptr);
    ASSERT_EQ(barracks->getUnitCount(), 3);
    for (GVUnit* soldier : soldiers()) {
        EXPECT_FALSE(soldier->isVisible()) << "waiting behind the door";
    }

    // They leave while the door is open.
    bool doorWasOpen = false;
    runUntil(
        [&] {
            doorWasOpen |= barracks->getActiveSkill() == door;
            for (GVUnit* soldier : soldiers()) {
                if (!soldier->isActive()) return false;
            }
            return true;
        },
        2.0f);
    EXPECT_TRUE(doorWasOpen);
    for (GVUnit* soldier : soldiers()) {
        EXPECT_TRUE(soldier->isActive());
        EXPECT_TRUE(soldier->isVisible());
    }

    // A worn-down soldier meets a brute on the road before the barracks.
    GVUnit* victim = soldiers().front();
    victim->setHealth(1);
    const gvDataPath place =
        stage->findNearestPathNode(barracks->getRallyPoint(), 200, false, true, false, false);
    ASSERT_TRUE(place.isValid());
    const engine::Vec2 from = stage->getPathNodePosition(place.path, 0, std::max(0, place.node - 12));
    GVUnit* brute = layer->spawnUnit("grunt_brute", packPathAndLane(place.path, 0),
                                     std::max(0, place.node - 12), 0, 0, false, 0, from.x, from.y,
                                     true, "");
    ASSERT_NE(brute, nullptr);
    // Soldiers hitting as hard as their data says keep breaking a brute's
    // shield, and a tired brute strikes no one: these only block it.
    for (GVUnit* soldier : soldiers()) {
        if (GVSkill* attack = soldier->getSkill("soldier_attack")) attack->setDummy(true);
    }
    runUntil([&] { return victim->isDead(); }, 20.0f);
    ASSERT_TRUE(victim->isDead());
    EXPECT_EQ(victim->getKillerName(), "grunt_brute");

    // After its respawn time it waits at the door, and leaves when it opens.
    runUntil([&] { return !door->getQueuedUnits().empty(); }, 10.0f);
    ASSERT_EQ(door->getQueuedUnits().size(), 1u);
    EXPECT_EQ(door->getQueuedUnits().front(), victim);
    EXPECT_FALSE(victim->isVisible());
    doorWasOpen = false;
    runUntil(
        [&] {
            doorWasOpen |= barracks->getActiveSkill() == door;
            return victim->isActive();
        },
        2.0f);
    EXPECT_TRUE(doorWasOpen);
    EXPECT_TRUE(victim->isActive());
    EXPECT_FALSE(victim->isDead());
    EXPECT_TRUE(victim->isVisible());
}

// A soldier's skill that restarts its fellows' skills when it starts reaches
// every other soldier of its barracks, and leaves its own skill of that id
// alone.
TEST_F(SampleStageBarracks, ASoldiersStartRestartsItsFellowSoldiersSkills) {
    ValueMap& soldierType = GameSettings::getInstance()->unitsSettings["barracks_soldier"].asValueMap();
    const Value savedSkills = soldierType["skills"];
    ValueVector skills = savedSkills.asValueVector();
    skills.push_back(Value(ValueMap{{"key", Value("dummy")},
                                    {"id", Value("war_cry")},
                                    {"type", Value(2)},
                                    {"cooldown_override", Value(true)},
                                    {"reset_tower_soldiers_skills_on_start",
                                     Value(ValueVector{Value("stance")})}}));
    skills.push_back(Value(ValueMap{{"key", Value("dummy")},
                                    {"id", Value("stance")},
                                    {"type", Value(2)},
                                    {"cooldown", Value(5.0f)},
                                    {"first_cooldown_clear", Value(true)}}));
    soldierType["skills"] = Value(skills);
    // The soldiers are made with the record when the barracks is built.
    runUntil([&] { return barracks->getUnitCount() == 3; }, 4.0f);
    soldierType["skills"] = savedSkills;
    ASSERT_EQ(barracks->getUnitCount(), 3);

    const GVRetainedList<GVUnit> crew = soldiers();
    for (GVUnit* soldier : crew) {
        ASSERT_NE(soldier->getSkill("stance"), nullptr);
        ASSERT_LE(soldier->getSkill("stance")->getCooldownRemaining(), 0.0f);
    }
    ASSERT_NE(crew[0]->getSkill("war_cry"), nullptr);
    ASSERT_TRUE(crew[0]->getSkill("war_cry")->manualTrigger());

    EXPECT_LE(crew[0]->getSkill("stance")->getCooldownRemaining(), 0.0f);
    EXPECT_EQ(crew[1]->getSkill("stance")->getCooldownRemaining(), 5.0f);
    EXPECT_EQ(crew[2]->getSkill("stance")->getCooldownRemaining(), 5.0f);
}

}  // namespace
