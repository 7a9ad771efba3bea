/*
 * Checks a tower unit's volley skill, from its creation by the skill factory to the damage its
 * projectiles carry. The fixture builds the skill straight from a record, so each test changes
 * only the keys it cares about. One test runs the whole cast and compares the projectiles with the
 * enemies they aim at, and another calls the shot directly to see how custom data changes the
 * damage. Projectiles gather under a shared node, which must be emptied before each round, or
 * earlier ones would be counted again.
 */
#include <gtest/gtest.h>

#include <set>

#include "SpecialRangedTestSupport.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/special/SkillSaxoTowerUnitActive.h"

namespace ranged_test {
namespace {

using Saxo = Open<SkillSaxoTowerUnitActive>;

class SaxoVolleyTest : public SpecialRangedTest {
protected:
    // Keys in `extra` replace the defaults of the same name whole: a new "proyectile" map takes
    // the place of the default arrow and is not merged with it.
    Saxo* saxo(ValueMap extra) {
        ValueMap record{{"key", Value("ability_mousekets_unit")},
                        {"id", Value("volley")},
                        {"level", Value(1)},
                        {"range", Value(400)},
                        {"cooldown", Value(0)},
                        {"area_damage", Value(ValueMap{{"damage", Value(1)}})},
                        {"proyectile", Value(arrow())}};
        for (auto& [key, value] : extra) record[key] = value;
        Saxo* skill = keep(Saxo::make(shooter, std::move(record)));
        EXPECT_NE(skill, nullptr);
        return skill;
    }
};

TEST_F(SaxoVolleyTest, RegistryBuildsTheVolley) {
    ValueMap record{{"key", Value("ability_mousekets_unit")}, {"proyectile", Value(arrow())}};
    GVSkill* skill = GVSkillFactory::getInstance()->create(shooter, record);
    EXPECT_NE(dynamic_cast<SkillSaxoTowerUnitActive*>(skill), nullptr);
}

TEST_F(SaxoVolleyTest, EveryUnitHitGetsItsOwnProjectileUpToTheCap) {
    // An empty `Value` stands for no cap. Three enemies then draw three projectiles, while a cap
    // of 2 leaves one of them out.
    for (const auto& [cap, expected] : {std::pair{Value(2), 2u}, std::pair{Value(), 3u}}) {
        top->removeAllChildren();
        std::vector<GVUnit*> enemies;
        for (int i = 0; i < 3; ++i) enemies.push_back(enemyAt(Vec2(320 + 10 * i, 300)));
        // The extra key keeps "stats_data" filled in the round without a cap, so that only
        // "max_units" is absent there.
        ValueMap stats{{"other", Value(1)}};
        if (cap.getType() != Value::Type::NONE) stats["max_units"] = cap;
        Saxo* skill = saxo({{"stats_data", Value(stats)}});
        skill->ready();
        ASSERT_TRUE(skill->canStart());
        skill->execAction();
        std::set<GVUnit*> aimed;
        // A set drops repeated targets, so equal sizes mean that no two projectiles aim at the
        // same enemy.
        for (GVBullet* bullet : projectiles()) aimed.insert(bullet->getTarget()->getObject());
        EXPECT_EQ(projectiles().size(), expected);
        EXPECT_EQ(aimed.size(), expected) << "one projectile per unit hit";
        // Enemies left in play would be targets in the next round and spoil its count.
        for (GVUnit* enemy : enemies) layer->removeUnit(enemy);
    }
}

TEST_F(SaxoVolleyTest, CustomItemsSetTheProjectileDamage) {
    GVUnit* enemy = enemyAt(Vec2(330, 300));
    const struct {
        const char* name;
        ValueMap projectile;
        ValueMap custom;
        int min, max;
    } cases[] = {
        {"no custom data keeps the record", arrow(), {}, 10, 10},
        {"plain damage drops the range",
         arrow(),
         {{"items", Value(ValueMap{{"proyectile", Value(ValueMap{{"damage", Value(50)}})}})}},
         50,
         50},
        {"a range drops the plain damage",
         arrow({{"damage", Value(40)}}),
         {{"items", Value(ValueMap{{"proyectile", Value(ValueMap{{"damage_min", Value(5)},
                                                                {"damage_max", Value(6)}})}})}},
         5,
         6},
    };
    for (const auto& c : cases) {
        top->removeAllChildren();
        Saxo* skill = saxo({{"proyectile", Value(c.projectile)}});
        // Custom data must replace the other form of damage too. A plain 50 over the arrow's own
        // damage gives 50 to 50, and a range of 5 to 6 over a plain 40 gives 5 to 6; a leftover
        // key would show in one of the two limits.
        skill->setCustomData(c.custom);
        GVTarget* record = GVTarget::createWithObject(enemy);
        // Shooting at a ready-made target leaves out the search and the cast, so a single bullet
        // is expected and only its damage is in question.
        skill->shootAt(record);
        const auto bullets = projectiles();
        ASSERT_EQ(bullets.size(), 1u) << c.name;
        EXPECT_EQ(bullets[0]->getDamageMin(), c.min) << c.name;
        EXPECT_EQ(bullets[0]->getDamageMax(), c.max) << c.name;
    }
}

}  // namespace
}  // namespace ranged_test
