/*
 * Checks five ranged attacks that change where a shot goes or what it brings: shots at path
 * points, targets bounded by distance windows, a projectile that flies back to heal, partners that
 * share out the enemies, and a volley spread along a path. The skills are made from records and
 * then cast, searched or fired directly, except the healing one, which its unit casts by itself as
 * the steps run. Results are read from the projectiles in the top layer, the chosen targets or the
 * skill's count of placed objects. Path nodes lie 8 units apart in x, so x / 8 gives a node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "RangedTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "game/gameplay/GVStageServices.h"
#include "game/objects/GVCommonObject.h"
#include "game/skills/unit/GVSkillUnitAnimationRangeAtPath.h"
#include "game/skills/unit/GVSkillUnitAnimationRangeVariants.h"
#include "game/skills/unit/SkillUnitAnimationVolley.h"

namespace ranged_test {
namespace {

// The path-point attack with its path search observable: it records the
// number of candidates asked for and may answer one fixed place.
class ProbedAtPath : public GVSkillUnitAnimationRangeAtPath {
public:
    std::vector<gvDataPath> pathPlacesAround(int count, const gvDataPath& from) override {
        asked.push_back(count);
        // A fixed place is returned as the sole candidate, so the test knows which node the skill
        // must take or refuse. Left unset, the real search answers.
        if (fixed) return {*fixed};
        return GVSkillUnitAnimationRangeAtPath::pathPlacesAround(count, from);
    }
    std::vector<int> asked;
    std::optional<gvDataPath> fixed;
};
using AtPath = Open<ProbedAtPath>;

class PathPointAttack : public RangedTest {
protected:
    void SetUp() override {
        RangedTest::SetUp();
        shooter->setPosition(level_test::nodePoint(0, 50));  // stands by the path
    }
    AtPath* atPath(ValueMap extra) {
        // Set after the caller's entries, so every skill made here is of the path-point kind.
        extra["key"] = "range_at_path";
        return keep(AtPath::make(shooter, rangedRecord(std::move(extra))));
    }
    // The tests read the skill's count right after posting, with no frame between, so the skill
    // has to react during the dispatch itself.
    void post(const char* event, void* userData) {
        director->getEventDispatcher()->dispatchCustomEvent(event, userData);
    }
};

TEST_F(PathPointAttack, PicksPointsTwoToFiveNodesFromTheOwner) {
    AtPath* skill = atPath({{"min_nodes", Value(2)}, {"max_nodes", Value(5)}});
    const int ownNode = shooter->getPathPosition(false, 0).node;
    ASSERT_GE(ownNode, 0);
    // Repeated searches check the window over many picks. For an owner on node 50, the nodes 45 to
    // 48 and 52 to 55 are allowed, both ends included.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(skill->findTargets());
        const float node = skill->getTarget()->getPosition().x / 8.0f;
        const float distance = std::fabs(node - static_cast<float>(ownNode));
        EXPECT_GE(distance, 2.0f);
        EXPECT_LE(distance, 5.0f);
    }
    EXPECT_EQ(skill->asked.front(), 18);
}

TEST_F(PathPointAttack, FreeWalkersMustStandStillToShoot) {
    AtPath* skill = atPath({{"min_nodes", Value(2)}, {"max_nodes", Value(5)}});
    ASSERT_EQ(shooter->getWalkType(), GVUnit::WalkFree);
    // No frame runs here, so the shooter never moves: having a destination is enough to refuse the
    // start, and a zero vector clears it.
    shooter->setDestination(Vec2(500, 500));
    skill->ready();
    EXPECT_FALSE(skill->canStart());
    shooter->setDestination(Vec2::ZERO);
    EXPECT_TRUE(skill->canStart());
}

TEST_F(PathPointAttack, TrappedPointIsRefusedUntilItsTrapIsDestroyed) {
    // A limit of five objects keeps the count out of the way: after one cast, only the occupied
    // point can block the next.
    AtPath* skill = atPath({{"min_nodes", Value(1)},
                            {"max_nodes", Value(6)},
                            {"max_objects", Value(5)},
                            {"spawn_trapps", Value(true)}});
    // Five nodes from the shooter on node 50, inside the window of 1 to 6.
    skill->fixed = gvDataPath{0, 0, 55};
    ASSERT_TRUE(cast(skill));
    EXPECT_EQ(skill->getObjectsPlaced(), 1);
    ASSERT_EQ(skill->getUsedPoints().size(), 1u);
    EXPECT_EQ(skill->getUsedPoints()[0], level_test::nodePoint(0, 55));
    skill->ready();
    EXPECT_FALSE(skill->canStart()) << "the point still holds the trap";

    GVCommonObject* foreign =
        GVCommonObject::create({}, level_test::nodePoint(0, 55), nullptr, nullptr);
    // Same point but another caller, which shows that the skill compares the trap's owner as well
    // as its place.
    foreign->caller = enemyAt(Vec2(100, 300));
    post("vl_event_trap_destroyed", foreign);
    EXPECT_EQ(skill->getObjectsPlaced(), 1) << "another owner's trap frees nothing";

    // Three units off the stored point, yet it must free it: the places are matched by nearness,
    // not by exact equality.
    GVCommonObject* trap =
        GVCommonObject::create({}, level_test::nodePoint(0, 55) + Vec2(3, 0), nullptr, nullptr);
    trap->caller = shooter;
    post("vl_event_trap_destroyed", trap);
    EXPECT_EQ(skill->getObjectsPlaced(), 0);
    EXPECT_TRUE(skill->getUsedPoints().empty());
    EXPECT_TRUE(skill->canStart());
}

TEST_F(PathPointAttack, AnyUnitOfTheSpawnedNameFreesAPlaceEvenBelowNone) {
    // The record sets no "max_objects", so the default limit applies: one placed object already
    // blocks the next cast.
    AtPath* skill =
        atPath({{"min_nodes", Value(2)}, {"max_nodes", Value(5)}, {"unit_spawned", Value("imp")}});
    GVUnit* imp = enemyAt(Vec2(200, 300));
    imp->setName("imp");
    imp->setSpawnedBy(shooter);
    GVUnit* strayImp = enemyAt(Vec2(205, 300));
    strayImp->setName("imp");
    // Another unit placed this one, so its name is all that links it to the skill.
    strayImp->setSpawnedBy(enemyAt(Vec2(100, 300)));
    GVUnit* other = enemyAt(Vec2(210, 300));
    other->setName("grunt");
    // The reverse of the stray imp: the right spawner with the wrong name, which must leave the
    // count alone.
    other->setSpawnedBy(shooter);

    ASSERT_TRUE(cast(skill));
    EXPECT_EQ(skill->getObjectsPlaced(), 1);
    skill->ready();
    EXPECT_FALSE(skill->canStart()) << "one object may stand at a time";
    // The units stay alive throughout; the posted event alone tells the skill of a death.
    post("gv_event_unit_death", other);
    EXPECT_EQ(skill->getObjectsPlaced(), 1) << "a unit of another name";
    post("gv_event_unit_death", strayImp);
    EXPECT_EQ(skill->getObjectsPlaced(), 0) << "an imp another shooter placed counts too";
    post("gv_event_unit_death", imp);
    EXPECT_EQ(skill->getObjectsPlaced(), -1) << "the count may fall below none";
    EXPECT_TRUE(skill->canStart());
}

class RangedVariants : public RangedTest {};

TEST_F(RangedVariants, DistanceWindowsBoundTheTargets) {
    struct Case {
        bool hasMaxVertical;
        Vec2 offset;
        bool valid;
    };
    // The horizontal limit includes its end: 200 passes, 201 does not. With a vertical limit of
    // 30, an offset of 10 passes and 40 fails. Without one, the limit acts as zero, so even an
    // offset of 1 is refused.
    for (const Case& c : {Case{true, Vec2(150, 10), true}, Case{true, Vec2(150, 40), false},
                          Case{true, Vec2(200, 0), true}, Case{true, Vec2(201, 0), false},
                          Case{false, Vec2(150, 0), true}, Case{false, Vec2(150, 1), false}}) {
        ValueMap record =
            rangedRecord({{"key", Value("range_unit_distances")}, {"max_horizontal", Value(200)}});
        if (c.hasMaxVertical) record["max_vertical"] = 30;
        auto* skill = keep(Open<GVSkillUnitAnimationRangeOnDistances>::make(shooter, record));
        GVUnit* enemy = enemyAt(shooter->getPosition() + c.offset);
        EXPECT_EQ(skill->isValidTarget(enemy), c.valid)
            << c.offset.x << "," << c.offset.y << (c.hasMaxVertical ? "" : " no max_vertical");
        layer->removeUnit(enemy);
    }
}

TEST_F(RangedVariants, ReverseShotHealsWhenItsProjectileArrivesDuringTheCast) {
    // The projectile reports its arrival through the stage's services.
    GVStageServices::install(scene);
    struct Case {
        const char* name;
        int damage;
        float share;
        bool castLingers;  // "delay_to_end": the arrival does not end the cast at once
        int heal;
    };
    // The heal is the damage times the share, cut to a whole number: 40 * 0.25 gives 10, and 7 *
    // 0.3 = 2.1 gives 2. When the arrival ends the cast at once, nothing is healed.
    const std::vector<Case> cases = {
        {"a blow of 40, a share of 0.25", 40, 0.25f, true, 10},
        {"a blow of 7, a share of 0.3, truncated", 7, 0.3f, true, 2},
        {"the arrival ends the cast", 40, 0.25f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "warn_skill" carries the skill's own id, so the arriving projectile reports to this
        // skill. The long cooldown holds back a second cast, while "first_cooldown_clear" lets the
        // first one come without a wait.
        ValueMap drain = rangedRecord({{"key", Value("range_unit_reverse")},
                                       {"id", Value("drain")},
                                       {"damage_min", Value(c.damage)},
                                       {"damage_max", Value(c.damage)},
                                       {"factor_damage_reverted", Value(c.share)},
                                       {"cooldown", Value(5.0f)},
                                       {"first_cooldown_clear", Value(true)},
                                       {"proyectile", Value(arrow({{"warn_skill", Value("drain")}}))}});
        if (c.castLingers) drain["delay_to_end"] = 0.5f;
        GVUnit* healer = make({{"health", Value(100)}, {"skills", Value(ValueVector{Value(drain)})}},
                              1, 0, 1, Vec2(300, 300));
        healer->setActive(true);
        healer->setBlockType(GVUnit::BlockPassive);
        layer->addChild(healer);
        // Half health leaves room for the largest heal, 10, without reaching the maximum of 100.
        healer->setHealth(50);
        auto* skill = dynamic_cast<GVSkillUnitAnimationRangeReverse*>(healer->getSkill("drain"));
        ASSERT_NE(skill, nullptr);
        GVUnit* enemy = enemyAt(Vec2(400, 300));

        // The unit casts on its own: a step ticks it, and the frame runs the action that fires.
        // The bound of 120 rounds makes a cast that never comes fail instead of hanging.
        for (int i = 0; i < 120 && projectiles().empty(); ++i) {
            steps(1);
            frame();
        }
        ASSERT_EQ(projectiles().size(), 1u) << "the cast fired";
        EXPECT_EQ(enemy->getHealth(), 100 - c.damage) << "damage dealt as the projectile leaves";
        EXPECT_EQ(skill->getLastDamage(), c.damage);
        GVBullet* back = projectiles()[0];
        EXPECT_EQ(back->getTarget()->getPosition(), skill->getShootPosition(""))
            << "the projectile flies back to the shooter";
        // The cast waits for its projectile, as its looping animation
        // ("on_loop_waiting") would hold it; this fixture has no animations.
        healer->setActiveSkill(skill);
        // Held so that its state can still be read after it has arrived and left the layer.
        back->retain();
        for (int i = 0; i < 120 && back->isInitialised(); ++i) {
            steps(1);
            frame();
        }
        EXPECT_FALSE(back->isInitialised()) << "it arrived";
        back->release();
        EXPECT_EQ(healer->getHealth(), 50 + c.heal);

        healer->setActive(false);
        healer->retain();  // the stage lets go of it as it leaves the layer
        layer->removeUnit(healer);
        healer->removeFromParent();
        healer->release();
        // The next case waits for an empty top layer to become non-empty, so no projectile may
        // remain.
        top->removeAllChildren();
        layer->removeUnit(enemy);
    }
    GVStageServices::uninstall(scene);
}

TEST_F(RangedVariants, ReverseShotWaitsForItsModifierAndSkipsADeadTarget) {
    GVUnit* enemy = enemyAt(Vec2(400, 300));
    auto* skill = keep(Open<GVSkillUnitAnimationRangeReverse>::make(
        shooter, rangedRecord({{"key", Value("range_unit_reverse")},
                               {"damage_min", Value(5)},
                               {"damage_max", Value(5)},
                               {"delay_in", Value(0.5f)},
                               {"modifier", Value(ValueMap{{"key", Value("none")}})}})));
    ValueMap record = arrow();
    // Called directly, without a cast, and followed by frames only. With "delay_in" at 0.5,
    // nothing has happened after 0.4 seconds; after 0.6 both the projectile and the damage of 5
    // are there.
    skill->shootReverse(record, GVTarget::createWithObject(enemy));
    framesFor(0.4f);
    EXPECT_TRUE(projectiles().empty());
    EXPECT_EQ(enemy->getHealth(), 100);
    framesFor(0.2f);
    EXPECT_EQ(projectiles().size(), 1u);
    EXPECT_EQ(enemy->getHealth(), 95);

    top->removeAllChildren();
    skill->shootReverse(record, GVTarget::createWithObject(enemy));
    // Killed after the call but before the delay has run out, so the check for a dead target must
    // come when the shot is due, not when it is ordered.
    enemy->setHealth(0);
    framesFor(0.6f);
    EXPECT_TRUE(projectiles().empty()) << "a target dead by then gets no projectile";
}

TEST_F(RangedVariants, PartnersSpreadOverTheEnemies) {
    auto* holder = gameplay_test::ProbeObject::make({}, false);
    holder->setPosition(Vec2(300, 300));
    layer->addChild(holder);
    ValueMap skillRecord = rangedRecord({{"key", Value("range_with_partner")}});
    std::vector<GVUnit*> soldiers;
    for (int i = 0; i < 3; ++i) {
        GVUnit* soldier = make({{"skills", Value(ValueVector{Value(skillRecord)})}}, 1, 0, 1,
                               Vec2(300 + 5 * i, 300));
        layer->addChild(soldier);
        // The common holder ties the three soldiers together as partners.
        holder->carry(soldier);
        soldiers.push_back(soldier);
    }
    const auto aimedAt = [&](GVUnit* soldier) {
        GVTarget* aimed = soldier->getSkill("shoot")->getTarget();
        return aimed ? aimed->getObject() : nullptr;
    };

    std::vector<GVUnit*> enemies{enemyAt(Vec2(380, 300)), enemyAt(Vec2(390, 300)),
                                 enemyAt(Vec2(400, 300))};
    // The order matters: each soldier searches after the ones before it have their targets, and
    // avoids those. Three enemies for three soldiers leave no reason to double up.
    for (GVUnit* soldier : soldiers) ASSERT_TRUE(soldier->getSkill("shoot")->findTargets());
    EXPECT_NE(aimedAt(soldiers[0]), aimedAt(soldiers[1]));
    EXPECT_NE(aimedAt(soldiers[0]), aimedAt(soldiers[2]));
    EXPECT_NE(aimedAt(soldiers[1]), aimedAt(soldiers[2]));

    layer->removeUnit(enemies[1]);
    layer->removeUnit(enemies[2]);
    // With one enemy left, a target already taken by a partner must still be accepted, or the
    // later soldiers would find none.
    for (GVUnit* soldier : soldiers) ASSERT_TRUE(soldier->getSkill("shoot")->findTargets());
    for (GVUnit* soldier : soldiers) EXPECT_EQ(aimedAt(soldier), enemies[0]);
}

class Volley : public RangedTest {
protected:
    Open<SkillUnitAnimationVolley>* volley(int number, int offset) {
        return keep(Open<SkillUnitAnimationVolley>::make(
            shooter, rangedRecord({{"key", Value("volley")},
                                   {"proyectiles_number", Value(number)},
                                   {"max_node_offset", Value(offset)}})));
    }
    // The nodes of lane 0 the volley's projectiles aim at.
    std::vector<float> aimedNodes() const {
        std::vector<float> nodes;
        for (GVBullet* bullet : projectiles()) {
            nodes.push_back(bullet->getTarget()->getPosition().x / 8.0f);
        }
        // Sorted so that the comparison does not depend on the order in which the projectiles were
        // added.
        std::sort(nodes.begin(), nodes.end());
        return nodes;
    }
};

TEST_F(Volley, AimPointsSpreadAlongTheTargetsPath) {
    struct Case {
        int number, offset;
        std::vector<float> nodes;
    };
    // The expected nodes start at 40 - (number / 2) * offset, with whole-number division, and go
    // up by the offset. Three by 5 start at 35; four by 5 start at 30, so an even number has its
    // extra point on the lower side. An offset of 0 puts all on node 40, and a number of 0 fires
    // nothing.
    for (const Case& c : {Case{3, 5, {35, 40, 45}}, Case{4, 5, {30, 35, 40, 45}},
                          Case{3, 0, {40, 40, 40}}, Case{0, 5, {}}}) {
        // aimedNodes() reads every projectile in the layer, so those of the previous case must go
        // first.
        top->removeAllChildren();
        GVUnit* enemy = enemyAt(level_test::nodePoint(0, 40));
        auto* skill = volley(c.number, c.offset);
        // The record keeps the unit's place after the unit has gone.
        GVTarget* record = GVTarget::createWithObject(enemy);
        record->setObject(nullptr);
        skill->setTarget(record);
        // Runs the shot itself, past the cooldown and the target search, which could replace the
        // record set above.
        skill->execAction();
        EXPECT_EQ(aimedNodes(), c.nodes) << c.number << " by " << c.offset;
        layer->removeUnit(enemy);
    }
}

TEST_F(Volley, WithoutATargetRecordNothingIsFired) {
    auto* skill = volley(3, 5);
    // Unlike the record without an object in the test above, which still gives a place to aim at,
    // a null record gives none.
    skill->setTarget(nullptr);
    skill->execAction();
    EXPECT_TRUE(projectiles().empty());
}

}  // namespace
}  // namespace ranged_test
