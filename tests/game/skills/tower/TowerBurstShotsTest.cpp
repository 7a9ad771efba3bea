#include <gtest/gtest.h>

#include <vector>

#include "TowerShotTestSupport.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/tower/SkillTowerRangeRallyOnUnit.h"
#include "game/skills/tower/SkillTowerSimpleAnimationMultipleRange.h"
#include "game/units/GVSquad.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using ranged_test::arrow;
using Burst = ranged_test::Open<SkillTowerSimpleAnimationMultipleRange>;
using Rally = ranged_test::Open<SkillTowerRangeRallyOnUnit>;

const ValueMap kCommon{{"level", Value(1)},
                       {"range", Value(200)},
                       {"cooldown", Value(0)},
                       {"action_time", Value(0.25f)}};

class TowerBurstShots : public tower_test::TowerTest {
protected:
    Burst* burst(ValueMap extra) {
        ValueMap record = kCommon;
        record["key"] = "multiple_range";
        record["proyectiles"] = ValueVector{Value(arrow()), Value(arrow())};
        return makeSkill<SkillTowerSimpleAnimationMultipleRange>(record, extra);
    }
    Rally* rally() {
        ValueMap record = kCommon;
        record["key"] = "range_rally_on_unit";
        record["proyectile"] = arrow();
        return makeSkill<SkillTowerRangeRallyOnUnit>(record, {});
    }
    // A soldier of the tower at `at`, in the tower's squad.
    GVUnit* soldierAt(const Vec2& at) {
        GVUnit* soldier = make({{"health", Value(100)}}, 1, 0, 1, at);
        soldier->setActive(true);
        layer->addUnitToLayer(soldier);
        tower->addUnit(soldier);
        // The squad the tower holds from its start.
        tower->getSquad()->addUnit(soldier);
        return soldier;
    }
};

TEST_F(TowerBurstShots, TheRegistryBuildsBothShots) {
    ValueMap record{{"key", Value("multiple_range")}, {"range", Value(200)}};
    EXPECT_NE(dynamic_cast<SkillTowerSimpleAnimationMultipleRange*>(
                  GVSkillFactory::getInstance()->create(tower, record)),
              nullptr);
    record["key"] = "range_rally_on_unit";
    EXPECT_NE(dynamic_cast<SkillTowerRangeRallyOnUnit*>(
                  GVSkillFactory::getInstance()->create(tower, record)),
              nullptr);
}

// Three targets and one extra delay: two bullets, at targets 0 and 1, the
// second one 0.1 s later and alone carrying its own damage.
TEST_F(TowerBurstShots, ABurstCyclesThroughItsTargets) {
    const std::vector<GVUnit*> enemies{enemyAt(Vec2(360, 300)), enemyAt(Vec2(250, 300)),
                                       enemyAt(Vec2(320, 300))};
    Burst* skill = burst({{"max_targets", Value(3)}, {"extra_proyectiles", ValueVector{Value(0.1f)}}});
    skill->setCustomData(
        ValueMap{{"items", Value(ValueMap{{"proyectile_1", Value(ValueMap{{"damage", Value(50)}})}})}});
    ASSERT_TRUE(cast(skill));
    framesFor(0.25f);
    const auto first = projectiles();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front()->getDamageMax(), 10);
    framesFor(0.12f);
    const auto both = projectiles();
    ASSERT_EQ(both.size(), 2u);
    ASSERT_EQ(skill->getTargetRecords().size(), 3u);
    GVGameObject* second = skill->getTargetRecords()[1]->getObject();
    GVGameObject* firstTarget = skill->getTargetRecords()[0]->getObject();
    int fifty = 0;
    for (GVBullet* bullet : both) {
        GVGameObject* aimed = bullet->getTarget()->getObject();
        EXPECT_TRUE(aimed == firstTarget || aimed == second);
        if (bullet->getDamageMax() == 50) {
            ++fifty;
            EXPECT_EQ(aimed, second);
        }
    }
    EXPECT_EQ(fifty, 1);
    framesFor(0.5f);
    EXPECT_EQ(projectiles().size(), 2u) << "the burst is over";
    EXPECT_EQ(skill->getShotCount(), 0);
    EXPECT_EQ(skill->getTargetIndex(), 0);
}

// Without extra delays every cast fires one bullet at the first target.
TEST_F(TowerBurstShots, WithoutDelaysEachCastFiresOnce) {
    GVUnit* a = enemyAt(Vec2(360, 300));
    enemyAt(Vec2(250, 300));
    Burst* skill = burst({{"max_targets", Value(2)}});
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(cast(skill));
        framesFor(0.3f);
    }
    EXPECT_EQ(projectiles().size(), 2u);
    EXPECT_EQ(shotsAt(a), 2);
}

// A burst broken off by the next start of a skill goes on from there.
TEST_F(TowerBurstShots, AnInterruptedBurstResumes) {
    enemyAt(Vec2(360, 300));
    enemyAt(Vec2(250, 300));
    Burst* skill = burst({{"max_targets", Value(2)},
                          {"extra_proyectiles", ValueVector{Value(0.5f)}}});
    ASSERT_TRUE(cast(skill));
    framesFor(0.3f);
    ASSERT_EQ(projectiles().size(), 1u);
    // The next cast stops the pending bullet; its action fires the second
    // bullet of the burst, and the burst ends there.
    ASSERT_TRUE(cast(skill));
    framesFor(0.3f);
    EXPECT_EQ(projectiles().size(), 2u);
    EXPECT_EQ(skill->getShotCount(), 0);
    framesFor(0.6f);
    EXPECT_EQ(projectiles().size(), 2u);
}

// An enemy within range of the soldier but beyond the tower's own range
// makes the tower fire at its soldier.
TEST_F(TowerBurstShots, TheRallyShotAimsAtTheSoldier) {
    Rally* skill = rally();
    GVUnit* enemy = enemyAt(Vec2(560, 300));
    skill->ready();
    EXPECT_FALSE(skill->canStart()) << "no soldier, no shot";

    GVUnit* soldier = soldierAt(Vec2(500, 300));
    ASSERT_NE(tower->getSquad(), nullptr);
    ASSERT_TRUE(cast(skill));
    ASSERT_NE(skill->getTarget(), nullptr);
    EXPECT_EQ(skill->getTarget()->getObject(), soldier);
    framesFor(0.3f);
    EXPECT_EQ(shotsAt(soldier), 1);
    EXPECT_EQ(shotsAt(enemy), 0);
}

// The range follows whoever stands first in the squad.
TEST_F(TowerBurstShots, TheRallyRangeMovesToTheNextSoldier) {
    Rally* skill = rally();
    GVUnit* first = soldierAt(Vec2(500, 300));
    GVUnit* next = soldierAt(Vec2(150, 300));
    enemyAt(Vec2(100, 300));
    skill->ready();
    EXPECT_FALSE(skill->canStart()) << "the enemy is far from the first soldier";
    tower->getSquad()->removeUnit(first);
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    EXPECT_EQ(skill->getTarget()->getObject(), next);
}

}  // namespace
