// The house toad's eat, the aerial cactus's idle pose and the ground slam
// with its shake and path decals.
#include "BossTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Scene.h"
#include "game/skills/special/SkillHouseToadAndCactus.h"
#include "game/skills/special/SkillMeleeWithShakeAndDecals.h"

namespace boss_test {
namespace {

// The toad is made for side 1, while the hero and the enemies come from the same onPath(0, ...)
// call. The hero differs from an enemy only by its hero flag, so a case that spares it tests that
// flag and nothing else.
class ToadTest : public BossTest {
protected:
    // The toad beside node 12, eating enemies within 200 points.
    GVUnit* toad(int minUnits, int maxUnits) {
        return unitAt(1, scene->getPathNodePosition(0, 0, 12),
                      {Value(skillRecord("house_toad_eat", {{"range", Value(200)},
                                                            {"min_units", Value(minUnits)},
                                                            {"max_units", Value(maxUnits)},
                                                            {"search_type", Value(1)},
                                                            {"cooldown_override", Value(true)}}))});
    }
    static GVSkillUnitHouseToadEat* eatOf(GVUnit* unit) {
        return skillOf<GVSkillUnitHouseToadEat>(unit, "house_toad_eat");
    }
    GVUnit* heroAt(int node) {
        GVUnit* hero = onPath(0, 0, 0, node);
        hero->setHero(true);
        return hero;
    }
};

// In the second case one enemy and one hero stand by a toad that needs two. Counting the hero
// would reach 2 and start the eat, so the refusal shows heroes are left out. A minimum of 0 keeps
// the skill from starting even with two enemies present.
TEST_F(ToadTest, TheEatStartsOnlyWithEnoughEnemiesHeroesNotCounted) {
    const struct {
        const char* name;
        int minUnits;
        int enemies;
        bool starts;
    } cases[] = {{"min_units 0", 0, 2, false}, {"one enemy and a hero", 2, 1, false}, {"two enemies", 2, 2, true}};
    for (const auto& c : cases) {
        GVUnit* eater = toad(c.minUnits, 5);
        // A hero is present in each case, so the third one starts on its two enemies and not for
        // lack of a hero.
        std::vector<GVUnit*> made{heroAt(12)};
        for (int i = 0; i < c.enemies; ++i) made.push_back(onPath(0, 0, 0, 10 + i));
        EXPECT_EQ(eatOf(eater)->canStart(), c.starts) << c.name;
        // Units left behind would still be in range of the next case's toad and raise its count.
        for (GVUnit* unit : made) unit->remove(false);
        eater->remove(false);
    }
}

// The hero at node 15 stands ahead of all five enemies. If it took part in the search it would
// come first and use up one of the two places that max_units allows.
TEST_F(ToadTest, OneEatSwallowsTheFirstEnemiesInSearchOrderButNoHero) {
    GVUnit* eater = toad(1, 2);
    GVUnit* hero = heroAt(15);
    std::vector<GVUnit*> enemies;
    for (int node : {12, 14, 10, 13, 11}) enemies.push_back(onPath(0, 0, 0, node));
    // The action is run directly, without canStart() or start(), so this test covers the choice of
    // victims and not the start conditions.
    eatOf(eater)->execAction();
    // Closest to the exit first: nodes 14 and 13.
    const bool eaten[] = {false, true, false, true, false};
    // The table follows the order of creation, not of the nodes: entries 1 and 3 are the enemies
    // made at nodes 14 and 13. The mixed order keeps a skill that simply takes the first units
    // made from passing.
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(enemies[i]->isDead(), eaten[i]) << "node " << enemies[i]->getNodeIndex();
    }
    EXPECT_FALSE(hero->isDead());
}

TEST_F(ToadTest, TheCactusIdlesInTheNewAnimationOfItsLastCast) {
    const struct {
        const char* key;
        Value name;
        const char* idle;
    } cases[] = {{"aerial_cactus_missile_ready", Value("ready"), "ready"},
                 {"aerial_cactus_missile_shoot", Value("aim"), "aim"},
                 {"aerial_cactus_missile_ready", Value(), ""}};
    for (const auto& c : cases) {
        ValueMap record = skillRecord(c.key);
        // A default Value has type NONE, so the last case leaves the key out of the record instead
        // of storing an empty value under it.
        if (c.name.getType() != Value::Type::NONE) record["new_idle_animation"] = c.name;
        GVUnit* cactus = unitAt(0, Vec2(300, 300), {Value(record)});
        // A known pose is set before the cast, so the check below can tell a replaced animation
        // from one that was never touched.
        cactus->setIdleAnimation("idle");
        cactus->getSkill(c.key)->start();
        EXPECT_EQ(cactus->getIdleAnimation(), c.idle) << c.key;
        cactus->remove(false);
    }
}

// --- ground slam ---

class GroundSlamTest : public BossTest {
protected:
    // Turns decal points back into node indexes for a straight path with 8 points between nodes.
    // Adding 0.5 before the cast rounds to the nearest node: x = 325 gives 40.6 + 0.5, so node 41.
    // The picked order is kept, because the test matches the k-th point with the k-th centre.
    static std::vector<int> decalNodes(const GVLayerEntities& paths) {
        std::vector<int> nodes;
        for (const Vec2& point : SkillMeleeWithShakeAndDecals::pickDecalPoints(paths)) {
            nodes.push_back(static_cast<int>(point.x / 8.0f + 0.5f));
        }
        return nodes;
    }
};

// The counts fit one point per full 40 nodes, less one: 79 gives 1 - 1 = 0, 119 gives 2 - 1 = 1
// and 200 gives 5 - 1 = 4. The segment from 24 to 56 covers the whole window of the first point,
// 25 to 55, and so costs that point.
TEST_F(GroundSlamTest, LongPathsGetSpreadOutDecalPoints) {
    const struct {
        const char* name;
        int nodes;
        ValueMap metadata;
        size_t points;
    } cases[] = {
        {"79 nodes", 79, {}, 0},
        {"80 nodes", 80, {}, 1},
        {"119 nodes", 119, {}, 1},
        {"200 nodes", 200, {}, 4},
        {"200 nodes, a segment over the first", 200, level_test::withSegments({}, {level_test::segment(24, 56)}), 3},
    };
    for (const auto& c : cases) {
        // The exact node is left open within a window, so each case is picked three times and
        // every pick has to fit.
        for (int run = 0; run < 3; ++run) {
            level_test::LayerFixture paths;
            const std::vector<int> nodes = decalNodes(paths.load({level_test::pathRecord(c.nodes, c.metadata)}));
            ASSERT_EQ(nodes.size(), c.points) << c.name;
            // Three points occur only where the segment removed the first, so the centres then
            // start at 80 instead of 40.
            const int first = c.points == 3 ? 2 : 1;
            for (size_t k = 0; k < nodes.size(); ++k) {
                const int centre = 40 * (first + static_cast<int>(k));
                // The windows are 25 to 55, 65 to 95 and so on, which keeps neighbouring points at
                // least 10 nodes apart.
                EXPECT_GE(nodes[k], centre - 15) << c.name;
                EXPECT_LE(nodes[k], centre + 15) << c.name;
            }
        }
    }
}

TEST_F(GroundSlamTest, TheBlowAlwaysShakesTheScreenAndLowersTheLiftedAttacker) {
    GVUnit* brute = unitAt(1, Vec2(200, 300),
                           {Value(skillRecord("melee_with_shake_decals",
                                              {{"damage_min", Value(1)}, {"damage_max", Value(1)}, {"cooldown_override", Value(true)}}))});
    GVUnit* victim = unitAt(0, Vec2(210, 300));
    fight(brute, victim);
    auto* slam = skillOf<SkillMeleeWithShakeAndDecals>(brute, "melee_with_shake_decals");
    ASSERT_NE(slam, nullptr);
    ASSERT_TRUE(slam->canStart());
    // The attacker is already up once canStart() has answered, before start() is called. A caller
    // that asks and then gives up has to bring it down again, as the cancel below does.
    EXPECT_EQ(brute->getHeight(), SkillMeleeWithShakeAndDecals::kAttackHeight);
    slam->start();
    slam->cancel(true);
    EXPECT_EQ(brute->getHeight(), 0.0f) << "an attack called off puts the attacker down";
    // Asking again comes before the blow, after the cancel has left the height at 0, so the last
    // check covers a new attempt.
    ASSERT_TRUE(slam->canStart());
    engine::Scene* running = director->getRunningScene();
    // The shake runs as an action on the scene itself. Other actions may be running there too, so
    // the test compares the count before and after instead of expecting exactly one.
    const size_t before = running->getActionManager()->getNumberOfRunningActionsInTarget(running);
    slam->execAction();
    EXPECT_EQ(running->getActionManager()->getNumberOfRunningActionsInTarget(running), before + 1) << "the shake";
    EXPECT_EQ(brute->getHeight(), 0.0f);
}

}  // namespace
}  // namespace boss_test
