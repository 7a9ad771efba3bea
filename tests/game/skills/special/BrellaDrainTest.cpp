// Brella's drain, her area healing and her skeleton throws.
#include <algorithm>

#include "BossTestSupport.h"
#include "game/skills/special/SkillBrellaDrain.h"
#include "game/skills/special/SkillBrellaSpawnBoss.h"

namespace boss_test {
namespace {

// Fixture for a Brella of army 1 facing units of army 0, all on path 0. Most tests call
// execAction() directly, which makes a single drain happen at once, without a cast or a wait.
class BrellaDrainTest : public BossTest {
protected:
    // Brella (army 1 here, so the enemies are the drained side) at node 10
    // with a drain of radius 200 and her raising skill.
    GVUnit* brella(ValueMap drain) {
        // The range is fixed for all tests, while the amount and the least number of targets are
        // only filled in when a test leaves them out.
        drain["range"] = 200;
        if (!drain.count("drain_amount")) drain["drain_amount"] = 7;
        if (!drain.count("min_targets")) drain["min_targets"] = 1;
        drain["cooldown_override"] = true;
        return onPath(1, 0, 0, 10,
                      {Value(skillRecord("brella_drain", std::move(drain))),
                       Value(skillRecord("spawner_boss_brella"))},
                      {}, "brella");
    }
    static SkillBrellaDrain* drainOf(GVUnit* unit) {
        // Gives null when the skill was built as another type, so a wrong registration shows up at
        // the first use.
        return dynamic_cast<SkillBrellaDrain*>(unit->getSkill("brella_drain"));
    }
    static SkillBrellaSpawnBoss* raisingOf(GVUnit* unit) {
        return dynamic_cast<SkillBrellaSpawnBoss*>(unit->getSkill("spawner_boss_brella"));
    }
};

TEST_F(BrellaDrainTest, DrainDealsTrueDamageScaledByTheOwnersFactor) {
    // Both amounts are 7, the other one by default, so the result does not depend on whether a
    // raised unit exists.
    GVUnit* boss = brella({{"drain_amount_after_dreadfur_dies", Value(7)}});
    boss->setDamageFactor(1.5f);
    GVUnit* armoured = onPath(0, 0, 0, 14, {}, {{"armor", Value(80)}});
    GVUnit* far = onPath(0, 0, 0, 36);
    drainOf(boss)->execAction();
    // 7 x 1.5 = 10.5, cut to 10, leaves 90. With the armour of 80 applied, the loss would be much
    // smaller.
    EXPECT_EQ(armoured->getHealth(), 90) << "7 x 1.5 truncated, armour ignored";
    EXPECT_EQ(far->getHealth(), 100) << "out of range";
}

// The larger amount holds whenever no raised unit lives, which includes the time before the first
// raising. The three drains are 9, 3 and 9, so the victim ends at 100 - 21 = 79.
TEST_F(BrellaDrainTest, TheAmountGrowsOnceTheRaisedUnitIsGone) {
    GVUnit* boss = brella({{"drain_amount", Value(3)}, {"drain_amount_after_dreadfur_dies", Value(9)}});
    GVUnit* victim = onPath(0, 0, 0, 14);
    drainOf(boss)->execAction();
    EXPECT_EQ(drainOf(boss)->getCurrentDrainAmount(), 9) << "nothing raised yet";
    GVUnit* raised = onPath(1, 0, 0, 20);
    // Links the unit by hand instead of running the raising cast. It belongs to Brella's own army,
    // so the drain does not touch it.
    raisingOf(boss)->setSpawnedBoss(raised);
    drainOf(boss)->execAction();
    EXPECT_EQ(drainOf(boss)->getCurrentDrainAmount(), 3);
    raised->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    drainOf(boss)->execAction();
    EXPECT_EQ(drainOf(boss)->getCurrentDrainAmount(), 9);
    EXPECT_EQ(victim->getHealth(), 100 - 9 - 3 - 9);
}

// A drain of 10 kills the unit with 5 health and leaves the second one alive, so the single effect
// and the single skeleton can only come from the death.
TEST_F(BrellaDrainTest, EachDrainedDeathRisesAsASkeletonOfBrellasArmy) {
    GVUnit* boss = brella({{"drain_amount_after_dreadfur_dies", Value(10)}, {"hit_fx", Value(fxProbe())}});
    GVUnit* weak = onPath(0, 0, 0, 14, {}, {{"health", Value(5)}});
    onPath(0, 0, 0, 16);
    // Noted before the drain, because the skeleton is compared with the place of death after the
    // unit is gone.
    const Vec2 where = weak->getPosition();
    drainOf(boss)->execAction();
    EXPECT_TRUE(weak->isDead());
    EXPECT_EQ(effects.size(), 1u) << "one hit effect, for the death only";
    runFor(0.3f);
    EXPECT_TRUE(unitsNamed(1, "whiskeleton").empty()) << "0.4 s later";
    // Now 0.5 s after the death, past the 0.4 s delay. The skeleton may already have walked a
    // little, hence the tolerance of 10 points.
    runFor(0.2f);
    const std::vector<GVUnit*> skeletons = unitsNamed(1, "whiskeleton");
    ASSERT_EQ(skeletons.size(), 1u);
    EXPECT_LT(skeletons[0]->getPosition().distance(where), 10.0f);
}

// One enemy stays in range through all the cases. A minimum of 1 is met and 2 is not, while 0
// blocks the cast although any count would reach it.
TEST_F(BrellaDrainTest, MinTargetsZeroNeverStarts) {
    const struct {
        Value minTargets;
        bool starts;
    } cases[] = {{Value(0), false}, {Value(1), true}, {Value(2), false}};
    onPath(0, 0, 0, 14);
    for (const auto& c : cases) {
        GVUnit* boss = brella({{"min_targets", c.minTargets}});
        EXPECT_EQ(drainOf(boss)->canStart(), c.starts) << c.minTargets.asInt();
        // Removed each time so that only one Brella is on the path per case.
        boss->remove(false);
    }
}

TEST_F(BrellaDrainTest, AreaHealingPutsBothEffectsOnEachUnit) {
    GVUnit* ally = onPath(1, 0, 0, 12);
    GVUnit* boss = onPath(1, 0, 0, 10,
                          {Value(skillRecord("brella_area_healing",
                                             {{"target_army", Value(1)},
                                              {"range", Value(200)},
                                              {"max_units", Value(5)},
                                              {"modifier", Value(probe("a"))},
                                              {"modifier_2", Value(probe("b"))}}))});
    auto* healing = skillOf<SkillBrellaAreaHealing>(boss, "brella_area_healing");
    ASSERT_NE(healing, nullptr);
    // Hits the ally directly, so the search for units plays no part. The ally must be listed
    // twice, once for each of the two modifiers, and the boss not at all.
    healing->hitUnit(ally);
    EXPECT_EQ(applied, (std::vector<GVGameObject*>{ally, ally}));
}

// Four keys with equal chances, four throws and no replacement: each key has to be drawn exactly
// once, in whatever order.
TEST_F(BrellaDrainTest, RandomOrderThrowsSendEveryKeyOnce) {
    ValueMap objects;
    ValueMap chances;
    for (int i = 1; i <= 4; ++i) {
        const std::string key = "bones_" + std::to_string(i);
        // The damage doubles as a label, so a projectile can be traced back to the key it was made
        // from.
        objects[key] = arrow({{"damage_min", Value(i)}, {"damage_max", Value(i)}});
        chances[key] = 1;
    }
    ValueVector points;
    for (int i = 0; i < 4; ++i) points.emplace_back(level_test::point(Vec2(40.0f * i, 50.0f)));
    GVUnit* boss = onPath(0, 0, 0, 10,
                          {Value(skillRecord("spawner_skeletons_brella",
                                             {{"objects", Value(objects)},
                                              {"probabilities", Value(chances)},
                                              {"qty", Value(4)},
                                              {"replacement", Value(false)},
                                              {"custom_spawn_points", Value(points)},
                                              {"randomize_spawn_order", Value(true)},
                                              {"shoot_position", Value(level_test::point(Vec2(0, 30)))}}))});
    auto* throws = skillOf<SkillBrellaSpawnSkeletons>(boss, "spawner_skeletons_brella");
    ASSERT_NE(throws, nullptr);
    throws->execAction();
    std::vector<int> damages;
    for (GVBullet* bullet : projectiles()) damages.push_back(bullet->getData().at("damage_min").asInt());
    // The throwing order is random, so only the sorted set can be compared.
    std::sort(damages.begin(), damages.end());
    EXPECT_EQ(damages, (std::vector<int>{1, 2, 3, 4}));
    for (GVBullet* bullet : projectiles()) {
        // No time has passed since the throw, so the projectiles are still where they started: at
        // the shoot position 30 above the anchor, not at the custom spawn points.
        EXPECT_EQ(bullet->getPosition(), boss->getAnchorWorldPosition() + Vec2(0, 30));
    }
}

}  // namespace
}  // namespace boss_test
