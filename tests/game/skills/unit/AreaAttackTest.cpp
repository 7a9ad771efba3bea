// The area attack: which side of its offset it picks, when it refuses to
// start, how it prefers units without its modifier, the heal threshold and
// the both-army kind.
#include "MeleeSkillTestSupport.h"
#include "game/skills/unit/GVSkillUnitAnimationMultipleTargetOnArea.h"

namespace melee_test {
namespace {

// Each call to areaSkill replaces owner, so a test that loops over cases removes the old owner
// from the layer before it asks for the next one.
class AreaAttackTest : public MeleeSkillTest {
protected:
    // The key, type and cooldown override are written over whatever the record holds, and since
    // the record is passed by value the caller's map stays as it was. The owner stands at (200,
    // 300), so the positions in the tests below are to be read against that point.
    GVSkillUnitAnimationMultipleTargetOnArea* areaSkill(
        ValueMap record, const char* key = "multiple_targets_on_area", int army = 1) {
        record["key"] = key;
        record["type"] = 2;
        record["cooldown_override"] = true;
        owner = unitAt(army, Vec2(200, 300), {Value(record)});
        return skillOf<GVSkillUnitAnimationMultipleTargetOnArea>(owner, key);
    }
    GVUnit* owner = nullptr;
};

// With the owner at (200, 300), the offset (30, 10) gives a centre at (230, 310) and its mirror
// image one at (170, 290). The dont_flip_offset_y flag mirrors x alone, which gives (170, 310).
// The range is only 10, so an enemy at one of these points cannot be reached from another centre.
TEST_F(AreaAttackTest, OffsetTriesTheMirroredSideFirst) {
    struct Case {
        const char* name;
        bool dontFlipY;
        Vec2 enemyAt;
        bool starts;
        int side;
        Vec2 centre;
    } cases[] = {
        {"enemy on the mirrored side", false, Vec2(170, 290), true, 1, Vec2(-30, -10)},
        {"enemy on the offset side", false, Vec2(230, 310), true, 2, Vec2(30, 10)},
        {"mirrored side keeps y", true, Vec2(170, 310), true, 1, Vec2(-30, 10)},
        {"mirrored y without the flag misses", false, Vec2(170, 310), false, 2, Vec2(30, 10)},
    };
    for (const Case& c : cases) {
        auto* skill = areaSkill(
            ValueMap{{"center_offset", Value(ValueMap{{"x", Value(30)}, {"y", Value(10)}})},
                     {"dont_flip_offset_y", Value(c.dontFlipY)},
                     {"range", Value(10)},
                     {"modifier", Value(probe())}});
        ASSERT_NE(skill, nullptr);
        GVUnit* enemy = unitAt(0, c.enemyAt);
        // canStart comes first because the side and the centre are the results of its search. When
        // neither side has an enemy, the second one tried stays set: side 2 with the offset as
        // written.
        EXPECT_EQ(skill->canStart(), c.starts) << c.name;
        EXPECT_EQ(skill->getSideMode(), c.side) << c.name;
        EXPECT_EQ(skill->getCenterOffset(), c.centre) << c.name;
        // An enemy left behind would spoil later cases: the one at (170, 290) from the first case
        // would let the last case start, which must miss.
        layer->removeUnit(enemy);
        layer->removeUnit(owner);
    }
}

// Zero is a refusal here and not the absence of a minimum: an enemy ten units from the owner does
// not let the skill start.
TEST_F(AreaAttackTest, MinUnitsZeroNeverStarts) {
    auto* skill = areaSkill(ValueMap{{"min_units", Value(0)}, {"modifier", Value(probe())}});
    unitAt(0, Vec2(210, 300));
    EXPECT_FALSE(skill->canStart());
}

// Units that already carry the modifier are set aside as deferred, and they are hit only when
// max_units leaves places that fresh units did not fill.
TEST_F(AreaAttackTest, PreferBetterTargetsFillsPlacesWithDeferredUnits) {
    struct Case {
        const char* name;
        Value maxUnits;
        int expectedHits;  // the fresh unit, then deferred ones in list order
    } cases[] = {
        {"max 3: one fresh and two deferred", Value(3), 3},
        {"no max: deferred units are never hit", Value(), 1},
    };
    for (const Case& c : cases) {
        ValueMap record{{"prefer_better_targets", Value(true)}, {"modifier", Value(probe())}};
        // The key is left out altogether for the case without a maximum, so that a missing entry
        // is tested and not an empty value.
        if (c.maxUnits.getType() != Value::Type::NONE) record["max_units"] = c.maxUnits;
        auto* skill = areaSkill(record);
        ASSERT_NE(skill, nullptr);
        std::vector<GVUnit*> marked;
        GVUnit* fresh = nullptr;
        for (int i = 0; i < 5; ++i) {
            GVUnit* u = unitAt(0, Vec2(100.0f + 10.0f * i, 300));
            // The fresh unit is the third of five, at x = 120. Being hit first therefore shows a
            // preference and not just the order of the list.
            if (i == 2) {
                fresh = u;
            } else {
                GVModifierFactory::getInstance()->applyModifiers(u, Value(probe()), 1, 0, 2,
                                                                 nullptr);
                marked.push_back(u);
            }
        }
        // Marking the four units above used the probe as well, so the record is emptied to leave
        // only the skill's own hits.
        applied.clear();
        skill->execAction();
        std::vector<GVGameObject*> expected{fresh};
        // With three hits this adds marked[0] and marked[1], so the expected order by x is 120,
        // 100, 110.
        for (int i = 0; i + 1 < c.expectedHits; ++i) expected.push_back(marked[i]);
        EXPECT_EQ(applied, expected) << c.name;
        // A deferred unit that gets hit leaves the deferred list: with max 3 two of the five
        // remain, and without a maximum all four marked ones do.
        EXPECT_EQ(skill->getDeferredTargets().size(), static_cast<size_t>(5 - c.expectedHits))
            << c.name;
        for (GVUnit* u : marked) layer->removeUnit(u);
        layer->removeUnit(fresh);
        layer->removeUnit(owner);
    }
}

// The limit is inclusive: with 101 maximum health and a share of 0.5, an ally at 51 is healed and
// one at 52 is not. Cutting 50.5 down to 50 would fail the first case.
TEST_F(AreaAttackTest, HealThresholdRoundsHalfUp) {
    struct Case {
        Value share;
        int health;
        bool heals;
    } cases[] = {
        {Value(0.5f), 51, true},  // 50.5 rounds to 51
        {Value(0.5f), 52, false},
        {Value(0.5f), 50, true},
        {Value(), 1, false},  // no share: no living unit qualifies
    };
    for (const Case& c : cases) {
        ValueMap record{{"target_army", Value(1)}, {"modifier", Value(probe())}};
        if (c.share.getType() != Value::Type::NONE) record["unit_health_percentage"] = c.share;
        auto* heal = dynamic_cast<GVSkillUnitAnimationHeal*>(areaSkill(record, "heal"));
        ASSERT_NE(heal, nullptr);
        GVUnit* ally = unitAt(1, Vec2(210, 300));
        ally->setMaxHealth(101);
        ally->setHealth(c.health);
        EXPECT_EQ(heal->needsHealing(ally), c.heals) << c.health;
        // The target filter has to give the same answer as the health check, or the skill could
        // pick units that it has no reason to heal.
        EXPECT_EQ(heal->isValidTarget(ally), c.heals) << c.health;
        layer->removeUnit(ally);
        layer->removeUnit(owner);
    }
}

// The threshold must come from the current record and not from a value kept at creation. With 100
// maximum health, an ally at 70 is above the first limit of 50 but within the edited one of 80.
TEST_F(AreaAttackTest, HealThresholdFollowsTheRecordAfterAnEdit) {
    ValueMap record{{"target_army", Value(1)},
                    {"unit_health_percentage", Value(0.5f)},
                    {"modifier", Value(probe())}};
    auto* heal = dynamic_cast<GVSkillUnitAnimationHeal*>(areaSkill(record, "heal"));
    ASSERT_NE(heal, nullptr);
    GVUnit* ally = unitAt(1, Vec2(210, 300));
    ally->setMaxHealth(100);
    ally->setHealth(70);
    EXPECT_FALSE(heal->isValidTarget(ally));
    heal->assignDataValue("unit_health_percentage", Value(0.8f));
    EXPECT_TRUE(heal->isValidTarget(ally));
}

// The two units stand ten to either side of the owner. Each must lose 10 health once, and the
// modifier each gets depends on its army.
TEST_F(AreaAttackTest, BothArmyAreaDamagesAlliesAndEnemiesWithTheirOwnModifiers) {
    auto* skill = areaSkill(ValueMap{{"target_army", Value(2)},
                                     {"area_damage", Value(ValueMap{{"damage", Value(10)}})},
                                     {"enemy_modifiers", Value(probe("enemy"))},
                                     {"ally_modifiers", Value(probe("ally"))}},
                            "multiple_targets_on_area_all");
    ASSERT_NE(skill, nullptr);
    GVUnit* ally = unitAt(1, Vec2(210, 300));
    GVUnit* enemy = unitAt(0, Vec2(190, 300));
    skill->execAction();
    EXPECT_EQ(ally->getHealth(), 90);
    EXPECT_EQ(enemy->getHealth(), 90);
    EXPECT_TRUE(ally->hasModifierWithId("ally"));
    EXPECT_TRUE(enemy->hasModifierWithId("enemy"));
    EXPECT_FALSE(enemy->hasModifierWithId("ally"));
}

}  // namespace
}  // namespace melee_test
