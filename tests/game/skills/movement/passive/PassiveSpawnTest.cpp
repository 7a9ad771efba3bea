// Passive spawners: a list of objects stops after its first unit, and
// units spread over the two side lanes, never more than one a lane.
#include <set>

#include "../MovementTestSupport.h"
#include "game/core/GVExoSkeletonAttachPoint.h"
#include "game/objects/GVCommonObject.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/skills/movement/passive/GVSkillUnitPassiveSpawn.h"

namespace movement_test {
namespace {

class PassiveSpawnTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        // Larvae stand where they land: a path walker spawned off the path
        // with no entrance of its own has no lane and would leave the stage
        // at its first step. Those spawned on a path still take its lane.
        GameSettings::getInstance()->unitsSettings["larva"] =
            ValueMap{{"health", Value(20)}, {"walk_type", Value(0)}};
    }
    // A spawner the test starts itself (ready at once, never by the tick)
    // on an enemy already walking lane 0 at node 20.
    GVSkillUnitPassiveSpawn* spawner(ValueMap record) {
        record["key"] = "passive_spawner";
        record["type"] = static_cast<int>(GVSkillTypeManual);
        record["cooldown_override"] = true;
        GVUnit* unit = make(ValueMap{{"health", Value(100)},
                                     {"walk_type", Value(1)},
                                     {"skills", Value(ValueVector{Value(record)})}},
                            0, 0, 1, level_test::nodePoint(0, 20));
        unit->setPathPosition(gvDataPath{0, 0, 20});
        layer->addUnitToLayer(unit);
        runFor(GVGameplayScene::FIXED_STEP);
        return dynamic_cast<GVSkillUnitPassiveSpawn*>(unit->getSkillByKey("passive_spawner"));
    }
    std::vector<GVUnit*> larvae() const {
        std::vector<GVUnit*> found;
        for (GVUnit* unit : layer->getUnitsOfArmy(0)) {
            if (unit->getName() == "larva") found.push_back(unit);
        }
        return found;
    }
};

TEST_F(PassiveSpawnTest, AListSpawnsUpToItsFirstUnit) {
    ValueMap objectA = fxProbe(), objectB = fxProbe(), objectD = fxProbe();
    objectD["position"] = ValueMap{{"x", Value(999)}, {"y", Value(999)}};
    GVSkillUnitPassiveSpawn* skill = spawner(
        {{"action_time", Value(0.1f)},
         {"object", Value(ValueVector{Value(objectA), Value(objectB),
                                      Value(ValueMap{{"type", Value("larva")}}), Value(objectD)})}});
    ASSERT_NE(skill, nullptr);
    skill->start();
    // The walk animation restarting meanwhile stops the owner's actions;
    // the pending spawns do not wait on those.
    skill->getOwner()->stopAllActions();
    EXPECT_TRUE(effects.empty()) << "spawns wait for the action time";
    EXPECT_TRUE(larvae().empty());
    runFor(0.2f);
    EXPECT_EQ(effects.size(), 2u) << "A and B";
    EXPECT_EQ(larvae().size(), 1u) << "C";
}

TEST_F(PassiveSpawnTest, UnitsTakeDifferentLanesAndNeverMoreThanTwo) {
    // A "qty_max" above 2 is kept to 2: a third unit would have no lane.
    for (int most : {2, 5}) {
        std::set<size_t> counts;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            GVUtils::seedRandom(seed);
            GVSkillUnitPassiveSpawn* skill = spawner({{"use_node_position", Value(true)},
                                                      {"random_sub_path", Value(true)},
                                                      {"qty_max", Value(most)},
                                                      {"object", Value(ValueMap{{"type", Value("larva")}})}});
            ASSERT_TRUE(skill->canStart());
            skill->start();
            runFor(0.35f);
            const std::vector<GVUnit*> units = larvae();
            counts.insert(units.size());
            if (units.size() == 2) {
                EXPECT_NE(units[0]->getLane(), units[1]->getLane()) << "seed " << seed;
            }
            for (GVUnit* unit : layer->getUnitsOfArmy(0)) unit->remove(false);
        }
        EXPECT_EQ(counts, (std::set<size_t>{1, 2})) << "qty_max " << most;
    }
}

// An effect naming an attach point rides that point of the owner's
// skeletal body; one without stays on the owner, alone or in a list, made
// with no source.
TEST_F(PassiveSpawnTest, AnEffectOnAnAttachPointRidesTheOwnersSkeleton) {
    GVUtils::registerExoSkeletonData(
        ValueMap{{"parts", Value(ValueVector{})}, {"animations", Value(ValueVector{})}},
        "spawner_body");
    GVCommonObjectFactory::getInstance()->registerObject(
        "fx_node", [](const ValueMap& record, const Vec2& at, GVTarget* target,
                      GVGameObject* source) {
            return GVCommonObject::create(record, at, target, source);
        });
    const ValueMap held{{"key", Value("fx_node")}, {"attach_point", Value("mouth")}};
    const ValueMap plain{{"key", Value("fx_node")}, {"z", Value(3)}};
    struct Case {
        const char* name;
        Value fx;
        bool attached;
    };
    for (const Case& c : {Case{"a list", Value(ValueVector{Value(held), Value(plain)}), true},
                          Case{"one record", Value(plain), false}}) {
        SCOPED_TRACE(c.name);
        const ValueMap spawnerRecord{{"key", Value("passive_spawner")},
                                     {"type", Value(static_cast<int>(GVSkillTypeManual))},
                                     {"fx", c.fx}};
        GVUnit* unit = make(ValueMap{{"health", Value(100)},
                                     {"walk_type", Value(0)},
                                     {"skills", Value(ValueVector{Value(spawnerRecord)})},
                                     {"animations", Value(ValueMap{{"exoskeleton_key",
                                                                    Value("spawner_body")}})}},
                            0, 0, 1, Vec2(200, 300));
        ASSERT_NE(unit->getExoSkeleton(), nullptr);
        layer->addUnitToLayer(unit);
        GVSkillBase* skill = unit->getSkillBaseByKey("passive_spawner");
        ASSERT_NE(skill, nullptr);
        skill->start();
        GVExoSkeletonAttachPoint* point = nullptr;
        GVCommonObject* onOwner = nullptr;
        for (engine::Node* child : unit->getChildren()) {
            if (auto* found = dynamic_cast<GVExoSkeletonAttachPoint*>(child)) point = found;
            if (auto* found = dynamic_cast<GVCommonObject*>(child)) onOwner = found;
        }
        ASSERT_EQ(point != nullptr, c.attached);
        if (point != nullptr) {
            EXPECT_EQ(point->getAttachPointName(), "mouth");
            ASSERT_EQ(point->getChildrenCount(), 1u);
            EXPECT_NE(dynamic_cast<GVCommonObject*>(point->getChildren().front()), nullptr);
        }
        ASSERT_NE(onOwner, nullptr);
        EXPECT_EQ(onOwner->getLocalZOrder(), 3);
        EXPECT_EQ(onOwner->source.get(), nullptr) << "an effect of the start has no source";
        unit->remove(false);
    }
    GVCommonObjectFactory::getInstance()->registerObject("fx_node", nullptr);
}

}  // namespace
}  // namespace movement_test
