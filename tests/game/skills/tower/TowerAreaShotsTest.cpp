#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "TowerShotTestSupport.h"
#include "game/level/GVHolderCache.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeDamage.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeModifier.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeObject.h"
#include "game/uikit/GVUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using tower_test::point;
using Area = ranged_test::Open<GVSkillTowerSimpleAnimationRangeDamage>;
using ModifierShot = ranged_test::Open<GVSkillTowerSimpleAnimationRangeModifier>;
using ObjectShot = ranged_test::Open<GVSkillTowerSimpleAnimationRangeObject>;

// Every shot here has a range of 200 around the tower at (300, 300): 100
// across and 70 up and down.
const ValueMap kCommon{{"level", Value(1)},
                       {"range", Value(200)},
                       {"cooldown", Value(0)},
                       {"action_time", Value(0.25f)}};

class TowerAreaShots : public tower_test::TowerTest {
protected:
    // An area shot whose level stats are `stats`.
    Area* area(const ValueMap& stats, ValueMap extra = {}) {
        ValueMap record = kCommon;
        record["key"] = "range_damage";
        record["id"] = "quake";
        record["stats_data"] = stats;
        Area* skill = makeSkill<GVSkillTowerSimpleAnimationRangeDamage>(record, extra);
        skill->setLevel(1);
        return skill;
    }
    ModifierShot* modifierShot(ValueMap extra) {
        ValueMap record = kCommon;
        record["key"] = "range_modifier";
        return makeSkill<GVSkillTowerSimpleAnimationRangeModifier>(record, extra);
    }
    ObjectShot* objectShot(ValueMap extra) {
        ValueMap record = kCommon;
        record["key"] = "range_object";
        return makeSkill<GVSkillTowerSimpleAnimationRangeObject>(record, extra);
    }

    // Casts and lets the action time pass.
    template <typename Skill>
    void castAndAct(Skill* skill) {
        ASSERT_TRUE(cast(skill));
        framesFor(0.3f);
    }

    // Health lost by each unit since it was made with 100.
    static std::vector<int> lost(const std::vector<GVUnit*>& units) {
        std::vector<int> out;
        for (GVUnit* unit : units) out.push_back(100 - unit->getHealth());
        return out;
    }
};

TEST_F(TowerAreaShots, TheRegistryBuildsEachShot) {
    const struct {
        const char* key;
        bool (*is)(GVSkill*);
    } kinds[] = {
        {"range_damage", [](GVSkill* s) { return dynamic_cast<GVSkillTowerSimpleAnimationRangeDamage*>(s) != nullptr; }},
        {"range_modifier", [](GVSkill* s) { return dynamic_cast<GVSkillTowerSimpleAnimationRangeModifier*>(s) != nullptr; }},
        {"range_object", [](GVSkill* s) { return dynamic_cast<GVSkillTowerSimpleAnimationRangeObject*>(s) != nullptr; }},
    };
    for (const auto& kind : kinds) {
        ValueMap record{{"key", Value(kind.key)}, {"range", Value(200)}};
        EXPECT_TRUE(kind.is(GVSkillFactory::getInstance()->create(tower, record))) << kind.key;
    }
}

// Every enemy inside the ellipse takes the stats' damage once and the
// modifier; one outside is untouched.
TEST_F(TowerAreaShots, TheAreaHitsEveryEnemyInRangeEqually) {
    const std::vector<GVUnit*> inside{enemyAt(Vec2(360, 300)), enemyAt(Vec2(250, 320)),
                                      enemyAt(Vec2(300, 250))};
    GVUnit* outside = enemyAt(Vec2(420, 300));
    Area* skill = area({{"damage", Value(30)}}, {{"modifier", Value(probe("shaken"))}});
    EXPECT_EQ(skill->getDamageMin(), 30);
    EXPECT_EQ(skill->getDamageMax(), 30);
    castAndAct(skill);
    EXPECT_EQ(lost(inside), (std::vector<int>{30, 30, 30}));
    EXPECT_EQ(outside->getHealth(), 100);
    for (GVUnit* unit : inside) EXPECT_EQ(probesOn(unit), 1);
    EXPECT_EQ(probesOn(outside), 0);
}

// The tower's damage factor scales the damage only of its main skill.
TEST_F(TowerAreaShots, TheDamageFactorScalesOnlyTheMainSkill) {
    // "damage" 15.5 with a variation of 0.3548387 gives 10 to 21.
    const ValueMap stats{{"damage", Value(15.5f)},
                         {"multiplier_damage_variation", Value(0.3548387f)}};
    const struct {
        bool main;
        int low, high;
    } cases[] = {{false, 10, 21}, {true, 15, 31}};
    tower->setDamageFactor(1.5f);
    for (const auto& c : cases) {
        std::vector<GVUnit*> units;
        for (int i = 0; i < 8; ++i) units.push_back(enemyAt(Vec2(260 + 10 * i, 300)));
        Area* skill = area(stats, {{"main", Value(c.main)}});
        ASSERT_EQ(skill->getDamageMin(), 10);
        ASSERT_EQ(skill->getDamageMax(), 21);
        castAndAct(skill);
        const std::vector<int> damage = lost(units);
        EXPECT_EQ(*std::min_element(damage.begin(), damage.end()) >= c.low, true) << c.main;
        EXPECT_LE(*std::max_element(damage.begin(), damage.end()), c.high) << c.main;
        if (c.main) { EXPECT_GT(*std::max_element(damage.begin(), damage.end()), 21); }
        for (GVUnit* unit : units) layer->removeUnit(unit);
    }
}

// Without damage in the stats the hit only carries the modifier.
TEST_F(TowerAreaShots, NoStatsDamageOnlyModifies) {
    GVUnit* enemy = enemyAt(Vec2(330, 300));
    Area* skill = area({}, {{"modifier", Value(probe("shaken"))}});
    castAndAct(skill);
    EXPECT_EQ(enemy->getHealth(), 100);
    EXPECT_EQ(probesOn(enemy), 1);
}

// Craters are scattered at points near the road, prepared once when the
// tower is placed, one per point at every cast.
TEST_F(TowerAreaShots, DecalsGoToPointsNearThePath) {
    givePathPointsToTower();
    enemyAt(Vec2(330, 300));
    Area* skill = area({{"damage", Value(5)}},
                       {{"decal", Value(ValueMap{{"type", Value("crater")}})},
                        {"fx", Value(ValueMap{{"type", Value("dust")}, {"layer", Value("top")}})}});
    skill->addDecoration(0.0f, 0.0f);
    const std::vector<Vec2> points = skill->getEffectPoints();
    ASSERT_FALSE(points.empty());
    for (const Vec2& p : points) {
        // The road runs along y 290 to 310; 30 is the greatest distance.
        EXPECT_LE(std::abs(p.y - 300.0f), 40.0f) << p.x << ", " << p.y;
    }
    castAndAct(skill);
    const auto craters = objectsOf(layer, "crater");
    EXPECT_EQ(craters.size(), points.size());
    for (GVCommonObject* crater : craters) {
        const bool nearAPoint = std::any_of(points.begin(), points.end(), [&](const Vec2& p) {
            return crater->getPosition().distance(p) <= 7.1f;
        });
        EXPECT_TRUE(nearAPoint);
    }
    EXPECT_EQ(objectsOf(top, "dust").size(), points.size());
}

// A shot without marks prepares its points like any other when the tower
// is placed.
TEST_F(TowerAreaShots, AShotWithoutMarksPreparesItsPointsToo) {
    givePathPointsToTower();
    Area* skill = area({{"damage", Value(5)}});
    skill->addDecoration(0.0f, 0.0f);
    EXPECT_FALSE(skill->getEffectPoints().empty());
}

// With "max_units" 3 and a preference for fresh targets: fresh enemies
// first, then those already carrying the modifier, in list order.
TEST_F(TowerAreaShots, TheModifierShotPrefersFreshEnemies) {
    const struct {
        const char* name;
        int fresh, marked;
        std::vector<int> expected;  // probes per unit: fresh ones first
    } cases[] = {
        {"five, two marked", 3, 2, {1, 1, 1, 0, 0}},
        {"three, two marked", 1, 2, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        std::vector<GVUnit*> fresh;
        std::vector<GVUnit*> marked;
        // The marked ones come first in the army list.
        for (int i = 0; i < c.marked; ++i) {
            GVUnit* unit = enemyAt(Vec2(270 + 10 * i, 300));
            GVModifierFactory::getInstance()->applyModifiers(unit, Value(probe("slow")), 1, 0,
                                                             GVModifierFactory::kNoArmy, nullptr);
            marked.push_back(unit);
        }
        for (int i = 0; i < c.fresh; ++i) fresh.push_back(enemyAt(Vec2(310 + 10 * i, 300)));
        probed.clear();
        ModifierShot* skill = modifierShot({{"modifier", Value(probe("slow"))},
                                            {"max_units", Value(3)},
                                            {"prefer_better_targets", Value(true)}});
        castAndAct(skill);
        std::vector<int> got;
        for (GVUnit* unit : fresh) got.push_back(probesOn(unit));
        for (GVUnit* unit : marked) got.push_back(probesOn(unit));
        EXPECT_EQ(got, c.expected) << c.name;
        // The deferred ones were taken in list order.
        if (c.fresh == 1) {
            ASSERT_EQ(probed.size(), 3u);
            EXPECT_EQ(probed[1], marked[0]);
            EXPECT_EQ(probed[2], marked[1]);
        }
        for (GVUnit* unit : fresh) layer->removeUnit(unit);
        for (GVUnit* unit : marked) layer->removeUnit(unit);
    }
}

TEST_F(TowerAreaShots, TheModifierShotWithoutLimitOrModifier) {
    GVUnit* markedUnit = enemyAt(Vec2(280, 300));
    GVModifierFactory::getInstance()->applyModifiers(markedUnit, Value(probe("slow")), 1, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
    GVUnit* a = enemyAt(Vec2(320, 300));
    GVUnit* b = enemyAt(Vec2(340, 300));
    probed.clear();
    // No limit, with the preference: the marked one is left out.
    castAndAct(modifierShot(
        {{"modifier", Value(probe("slow"))}, {"prefer_better_targets", Value(true)}}));
    EXPECT_EQ(probesOn(markedUnit), 0);
    EXPECT_EQ(probesOn(a) + probesOn(b), 2);
    // No limit and no preference: every accepted enemy, marked or not.
    probed.clear();
    castAndAct(modifierShot({{"modifier", Value(probe("slow"))}}));
    EXPECT_EQ(probed.size(), 3u);
    // Without a modifier nobody is a target: the shot never starts.
    ModifierShot* bare = modifierShot({});
    bare->ready();
    EXPECT_FALSE(bare->canStart());
}

// Enemies bunched within "distance_targets" give one target; spread ones
// get their objects 0.1 s apart.
TEST_F(TowerAreaShots, TheObjectShotSpacesItsTargets) {
    const ValueVector objects{Value(ValueMap{{"type", Value("mine")}, {"layer", Value("top")}})};
    const ValueMap record{{"amount_targets", Value(3)},
                          {"max_targets", Value(3)},
                          {"objects", Value(objects)}};

    ValueMap spaced = record;
    spaced["distance_targets"] = 100;
    std::vector<GVUnit*> bunch{enemyAt(Vec2(300, 300)), enemyAt(Vec2(310, 300)),
                               enemyAt(Vec2(320, 300))};
    castAndAct(objectShot(spaced));
    framesFor(0.3f);
    EXPECT_EQ(objectsOf(top, "mine").size(), 1u) << "only the first of a bunch";
    for (GVUnit* unit : bunch) layer->removeUnit(unit);
    for (GVCommonObject* mine : objectsOf(top, "mine")) mine->removeFromParent();

    enemyAt(Vec2(210, 300));
    enemyAt(Vec2(300, 300));
    enemyAt(Vec2(390, 300));
    ObjectShot* skill = objectShot(record);
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    skill->start();
    std::vector<size_t> counts;
    // The action comes at 0.25 s; sample the next frames.
    framesFor(0.25f);
    for (int i = 0; i < 15; ++i) {
        frame();
        counts.push_back(objectsOf(top, "mine").size());
    }
    // 1 at once, 2 after 0.1 s (6 frames), 3 after 0.2 s (12 frames).
    EXPECT_EQ(counts.front(), 1u);
    EXPECT_EQ(counts[4], 1u);
    EXPECT_EQ(counts[7], 2u);
    EXPECT_EQ(counts[10], 2u);
    EXPECT_EQ(counts.back(), 3u);
}

TEST_F(TowerAreaShots, TheObjectShotWithOneTargetMakesItsFx) {
    GVUnit* enemy = enemyAt(Vec2(330, 300));
    castAndAct(objectShot({{"fx", Value(ValueMap{{"type", Value("spark")}, {"layer", Value("top")}})},
                           {"set_fx_caller", Value(true)}}));
    const auto sparks = objectsOf(top, "spark");
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks.front()->source.get(), tower);
    EXPECT_LT(sparks.front()->getPosition().distance(enemy->getPosition()), 40.0f);
}

}  // namespace
