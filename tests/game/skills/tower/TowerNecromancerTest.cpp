#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AbilityTestSupport.h"
#include "game/skills/tower/GVSkillTowerNecromancer.h"
#include "game/skills/tower/SkillTowerNecromancerMiasma.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The fixture's tower raising "skeleton" units from the bodies of enemies
// lying in its range.
class TowerNecromancer : public ability_test::AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        GameSettings::getInstance()->unitsSettings["skeleton"] =
            ValueMap{{"health", Value(30)}, {"speed", Value(60)}};
        givePathPoints(tower);
    }

    template <typename Skill = GVSkillTowerNecromancer>
    ranged_test::Open<Skill>* necromancer(const ValueMap& extra) {
        const ValueMap base{{"key", Value("necromancer_tower")},
                            {"level", Value(1)},
                            {"range", Value(300)},
                            {"cooldown", Value(1)},
                            {"max_targets", Value(2)},
                            {"targets_dead_units", Value(true)},
                            {"can_spawn_random", Value(false)},
                            {"spawn_type", Value("skeleton")}};
        return makeSkill<Skill>(base, extra);
    }

    // A dead enemy lying in its last seconds at `at`.
    GVUnit* body(const Vec2& at) {
        GVUnit* unit = enemyAt(at);
        unit->setHealth(0);
        unit->setRaisable(true);
        return unit;
    }

    int skeletons() const {
        int count = 0;
        for (GVUnit* unit : tower->getUnits()) {
            count += unit->getName() == "skeleton";
        }
        return count;
    }

    template <typename Skill>
    bool cast(Skill* skill) {
        skill->ready();
        if (!skill->canStart()) return false;
        skill->start();
        return true;
    }
};

// Room for two of three bodies: two rise where they fell and leave the
// field; the third stays there, still raisable. At the cap nothing rises.
TEST_F(TowerNecromancer, RaisesBodiesUpToTheCap) {
    std::vector<GVUnit*> bodies{body(Vec2(260, 300)), body(Vec2(300, 300)),
                                body(Vec2(340, 300))};
    for (GVUnit* unit : bodies) unit->retain();
    auto* skill = necromancer({});
    ASSERT_TRUE(cast(skill));
    ASSERT_EQ(skeletons(), 2);
    int left = 0;
    for (GVUnit* unit : bodies) {
        if (unit->isRemoved()) continue;
        ++left;
        EXPECT_TRUE(unit->isRaisable());
    }
    EXPECT_EQ(left, 1);
    for (GVUnit* raised : tower->getUnits()) {
        EXPECT_EQ(raised->getPosition().y, 300.0f);
        EXPECT_EQ(raised->getArmyType(), tower->getArmyType());
    }
    for (GVUnit* unit : bodies) unit->release();
    EXPECT_FALSE(cast(skill)) << "the cap is reached";
    EXPECT_EQ(skeletons(), 2);
}

// A raised unit frees its place when it dies, and also when it leaves play
// without dying.
TEST_F(TowerNecromancer, RaisedUnitsLeavingPlayFreeTheirPlace) {
    body(Vec2(260, 300));
    body(Vec2(300, 300));
    auto* skill = necromancer({});
    ASSERT_TRUE(cast(skill));
    ASSERT_EQ(tower->getUnitCount(), 2);
    GVRetainedList<GVUnit> units = tower->getUnits();
    units[0]->instakill(false, false, {});
    EXPECT_EQ(tower->getUnitCount(), 1);
    units[1]->remove(false);
    body(Vec2(320, 300));
    body(Vec2(330, 300));
    ASSERT_TRUE(cast(skill));
    EXPECT_EQ(skeletons(), 2);
}

// With "spawn_delay" 0.5 the bodies are claimed at once and count as
// pending; their units come 0.5 s later at the skill's level, even though
// another skill's start stops the tower's actions meanwhile.
TEST_F(TowerNecromancer, DelayedRaisesCountAsPendingAndSurviveOtherStarts) {
    GVUnit* first = body(Vec2(260, 300));
    GVUnit* second = body(Vec2(300, 300));
    auto* skill = necromancer({{"spawn_delay", Value(0.5f)}, {"level", Value(2)}});
    ASSERT_TRUE(cast(skill));
    EXPECT_FALSE(first->isRaisable());
    EXPECT_FALSE(second->isRaisable());
    EXPECT_EQ(skill->getPendingRaises(), 2);
    EXPECT_EQ(tower->getUnitCount(), 0);
    body(Vec2(320, 300));
    EXPECT_FALSE(cast(skill) && tower->getUnitCount() + skill->getPendingRaises() > 2)
        << "pending raises fill the cap";
    tower->stopAllActions();
    framesFor(0.45f);
    EXPECT_EQ(tower->getUnitCount(), 0);
    framesFor(0.1f);
    ASSERT_EQ(skeletons(), 2);
    EXPECT_EQ(skill->getPendingRaises(), 0);
    GVUnit* raised = tower->getUnits().front();
    EXPECT_EQ(raised->getLevel(), 2);
}

// The miasma fires on living enemies in range once every "miasma_cooldown"
// seconds; silencing takes its ring objects away and unsilencing lays them
// again.
TEST_F(TowerNecromancer, MiasmaFiresOnItsCooldownAndFollowsSilence) {
    GameSettings::getInstance()->commonsSettings["fog_ring"] = ValueMap{{"name", Value("fog")}};
    GVUnit* enemy = enemyAt(Vec2(300, 300));
    auto* skill = necromancer<SkillTowerNecromancerMiasma>(
        {{"key", Value("tower_necromancer_miasma")},
         {"miasma_cooldown", Value(2.0f)},
         {"modifier", Value(probe("miasma"))},
         {"decals", Value(ValueVector{Value(ValueMap{{"type", Value("fog_ring")}})})}});
    skill->addDecoration(0.0f, 0.0f);
    const size_t ringPoints =
        skill->getInnerMiasmaPoints().size() + skill->getOuterMiasmaPoints().size();
    ASSERT_GT(ringPoints, 0u);
    tick(skill, 0.3f);
    EXPECT_EQ(skill->getMiasmaObjects().size(), ringPoints);
    tick(skill, 1.6f);
    EXPECT_EQ(probesOn(enemy), 0) << "not before 2 s of ticking";
    tick(skill, 0.2f);
    EXPECT_EQ(probesOn(enemy), 1);
    tick(skill, 1.8f);
    EXPECT_EQ(probesOn(enemy), 1);
    tick(skill, 0.3f);
    EXPECT_EQ(probesOn(enemy), 2);

    skill->silence();
    EXPECT_TRUE(skill->getMiasmaObjects().empty());
    skill->unsilence();
    tick(skill, 0.3f);
    EXPECT_EQ(skill->getMiasmaObjects().size(), ringPoints);
}

// While another skill of the tower is casting, the miasma waits like any
// skill tick; it fires once the tower is free.
TEST_F(TowerNecromancer, MiasmaWaitsWhileAnotherSkillCasts) {
    GVUnit* enemy = enemyAt(Vec2(300, 300));
    auto* raise = necromancer({});
    auto* skill = necromancer<SkillTowerNecromancerMiasma>(
        {{"key", Value("tower_necromancer_miasma")},
         {"id", Value("miasma")},
         {"miasma_cooldown", Value(2.0f)},
         {"modifier", Value(probe("miasma"))}});
    tower->setActiveSkill(raise);
    tick(skill, 2.5f);
    EXPECT_EQ(probesOn(enemy), 0);
    tower->setActiveSkill(nullptr);
    tick(skill, 0.1f);
    EXPECT_EQ(probesOn(enemy), 1);
}

// The miasma asks its own state test ("custom_fills_miasma") and no lower
// health bound: the raise's "custom_fills" and "target_min_health_percentage"
// are not its business.
TEST_F(TowerNecromancer, MiasmaFiltersByItsOwnStateTestAndNoLowerHealthBound) {
    GVUnit* fogged = enemyAt(Vec2(300, 300));
    fogged->setStateValue("fogged", 1);
    fogged->setHealth(fogged->getMaxHealth() / 10);
    GVUnit* marked = enemyAt(Vec2(320, 300));
    marked->setStateValue("marked", 1);
    auto* skill = necromancer<SkillTowerNecromancerMiasma>(
        {{"key", Value("tower_necromancer_miasma")},
         {"miasma_cooldown", Value(0.5f)},
         {"modifier", Value(probe("miasma"))},
         {"custom_fills", Value(ValueMap{{"marked", Value(true)}})},
         {"custom_fills_miasma", Value(ValueMap{{"fogged", Value(true)}})},
         {"target_min_health_percentage", Value(0.5f)}});
    tick(skill, 0.6f);
    EXPECT_EQ(probesOn(fogged), 1);
    EXPECT_EQ(probesOn(marked), 0);
}

}  // namespace
