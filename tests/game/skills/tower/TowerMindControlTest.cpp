#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AbilityTestSupport.h"
#include "GameplayTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "game/skills/tower/SkillTowerMindControl.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The fixture's tower taking over melee enemies, two at most.
class TowerMindControl : public ability_test::AbilityTest {
protected:
    ranged_test::Open<SkillTowerMindControl>* mindControl() {
        const ValueMap base{{"key", Value("mind_control")},
                            {"id", Value("mind")},
                            {"level", Value(1)},
                            {"range", Value(400)},
                            {"cooldown", Value(1)},
                            {"max_targets", Value(1)},
                            {"max_units", Value(2)},
                            {"proyectile", Value(ranged_test::arrow())},
                            {"modifier", Value(probe("controlled"))}};
        return makeSkill<SkillTowerMindControl>(base, {});
    }

    // A melee enemy with a ranged skill and a shield beside its melee.
    GVUnit* fighter(float x) {
        ValueMap record = gameplay_test::withSkills(
            {ValueMap{{"key", Value("melee")}, {"id", Value("melee")}, {"type", Value(2)}},
             ValueMap{{"key", Value("shield")}, {"id", Value("shield")},
                      {"shield_points", Value(5)}},
             rangedRecord()});
        return enemyAt(Vec2(x, 300), record);
    }

    // Takes `unit` over as the burst's first projectile would.
    void takeOver(SkillTowerMindControl* skill, GVUnit* unit) {
        GVTarget* record = GVTarget::createWithObject(unit);
        skill->setTarget(record);
        skill->receiveProyectil(record);
    }
};

TEST_F(TowerMindControl, HeldUnitsCapTargetsUntilOneIsGone) {
    auto* skill = mindControl();
    GVUnit* first = fighter(260);
    GVUnit* second = fighter(300);
    GVUnit* third = fighter(340);
    takeOver(skill, first);
    takeOver(skill, second);
    EXPECT_EQ(skill->getControlledCount(), 2);
    EXPECT_FALSE(skill->isValidTarget(third)) << "two are held";
    skill->ready();
    EXPECT_FALSE(skill->canStart());

    // Swallowed by a twister: its place is free, as after a death.
    director->getEventDispatcher()->dispatchCustomEvent("twister_eat", first);
    EXPECT_EQ(skill->getControlledCount(), 1);
    EXPECT_TRUE(skill->isValidTarget(third));
    takeOver(skill, third);
    third->instakill(false, false, {});
    EXPECT_EQ(skill->getControlledCount(), 1);
    // Removed without dying: free as well.
    second->remove(false);
    EXPECT_EQ(skill->getControlledCount(), 0);
}

// A taken unit keeps only its melee attack, loses its shield, joins the
// tower's units for a rally and carries the state "mindControlled" = 1.
TEST_F(TowerMindControl, TakenUnitKeepsOnlyMelee) {
    auto* skill = mindControl();
    GVUnit* unit = fighter(300);
    ASSERT_NE(unit->getShieldSkill(), nullptr);
    takeOver(skill, unit);
    EXPECT_TRUE(unit->hasStateValue("mindControlled", 1));
    EXPECT_EQ(probesOn(unit), 1);
    EXPECT_EQ(unit->getShieldSkill(), nullptr);
    EXPECT_EQ(unit->getSkillByKey("shield"), nullptr);
    for (GVSkill* owned : unit->getSkills()) {
        const bool melee = owned->getKey() == "melee";
        EXPECT_EQ(owned->isDummy(), !melee) << owned->getKey();
        if (melee) { EXPECT_EQ(unit->getAttackSkill(), owned); }
    }
    EXPECT_EQ(unit->getOwnerTower(), tower);
    EXPECT_EQ(tower->getUnitCount(), 1);
    EXPECT_TRUE(unit->getCanBeMoved());
    EXPECT_TRUE(unit->getData()["rally_on_select"].asBool());
}

// A burst is five projectiles; only the first reports back to the skill.
TEST_F(TowerMindControl, OnlyTheFirstOfTheBurstReportsBack) {
    auto* skill = mindControl();
    fighter(300);
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    skill->start();
    framesFor(0.3f);
    const std::vector<GVBullet*> burst = projectiles();
    ASSERT_EQ(burst.size(), 5u);
    int warning = 0;
    for (GVBullet* bullet : burst) warning += bullet->getData().count("warn_skill") != 0;
    EXPECT_EQ(warning, 1);
}

}  // namespace
