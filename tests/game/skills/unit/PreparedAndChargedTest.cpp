// The prepared ranged attack (set up, then shoot from a loop) and the ranged
// attack that charges projectiles while nothing is in range.
#include "RangedTestSupport.h"
#include "game/skills/unit/GVSkillUnitAnimationPreparation.h"

namespace ranged_test {
namespace {

using Preparation = Open<GVSkillUnitAnimationPreparation>;
using Charge = Open<GVSkillUnitAnimationRangeWithCharge>;

// Neither skill is on the shooter's list, so nothing steps it by itself: the tests start it with
// cast() and, where time matters, feed it time with tick() or tickFor().
class PreparedAndChargedTest : public RangedTest {
protected:
    // The key and the loop animation are written over `extra`, so a caller cannot change them; its
    // other entries win over the defaults of rangedRecord.
    static ValueMap preparationRecord(ValueMap extra = {}) {
        extra["key"] = "preparation";
        extra["animation_loop"] = "aim";
        return rangedRecord(std::move(extra));
    }
    static ValueMap chargeRecord(ValueMap extra = {}) {
        extra["key"] = "range_with_charge";
        // Only a missing key gets the three default places, at x 0, 10 and 20. A list given empty
        // stays empty, which the test without shoot positions relies on.
        if (!extra.count("shoot_positions")) {
            ValueVector positions;
            for (int i = 0; i < 3; ++i) {
                positions.emplace_back(ValueMap{{"x", Value(10 * i)}, {"y", Value(40)}});
            }
            extra["shoot_positions"] = positions;
        }
        return rangedRecord(std::move(extra));
    }
    // One fixed step of a skill that is not on its owner's list, and the
    // frame that runs its actions.
    void tick(GVSkill* skill) {
        // The step comes before the frame, so an action it starts gets run within the same tick.
        skill->update(1.0f / 60.0f);
        frame();
    }
    void tickFor(GVSkill* skill, float seconds) {
        // The small slack absorbs the rounding of the summed steps: 0.5 seconds makes 30 ticks,
        // not 31.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) tick(skill);
    }
};

TEST_F(PreparedAndChargedTest, PreparedUnitShootsAtTheFirstStepWithATarget) {
    Preparation* skill =
        keep(Preparation::make(shooter, preparationRecord(ValueMap{{"cooldown_shoot", Value(0)}})));
    ASSERT_TRUE(cast(skill));
    EXPECT_FALSE(skill->isPreparing());
    // The preparation starts without any enemy in range. Half a second of waiting must neither
    // fire a projectile nor end the skill.
    tickFor(skill, 0.5f);
    EXPECT_TRUE(projectiles().empty());
    EXPECT_EQ(shooter->getActiveSkill(), skill);
    GVUnit* enemy = enemyAt(Vec2(400, 300));
    tick(skill);
    EXPECT_EQ(shotsAt(enemy), 1);
    EXPECT_EQ(shooter->getActiveSkill(), skill);
}

// The timer counts down from five seconds: 4.9 seconds leave about 0.1, and 0.2 more pass zero and
// restart it, leaving about 4.9.
TEST_F(PreparedAndChargedTest, PreparedUnitTurnsToItsPathEveryFiveSeconds) {
    Preparation* skill = keep(Preparation::make(shooter, preparationRecord()));
    ASSERT_TRUE(cast(skill));
    tickFor(skill, 4.9f);
    EXPECT_NEAR(skill->getPathCheckTimer(), 0.1f, 0.02f);
    tickFor(skill, 0.2f);
    EXPECT_GT(skill->getPathCheckTimer(), 4.8f) << "the turn ran and its wait restarted";
}

TEST_F(PreparedAndChargedTest, MoveOrderIsRefusedOnceWhileThePreparationEnds) {
    Preparation* skill = keep(Preparation::make(shooter, preparationRecord()));
    ASSERT_TRUE(cast(skill));
    const Vec2 rally(500, 320);
    // The refused order is what begins the end of the preparation. The skill stays active until
    // the next frame, and only then does the same order succeed.
    EXPECT_FALSE(shooter->moveToRally(false, false, rally));
    EXPECT_FALSE(shooter->isMoving());
    EXPECT_EQ(shooter->getActiveSkill(), skill);
    frame();  // the end animation (none here) is over
    EXPECT_EQ(shooter->getActiveSkill(), nullptr);
    EXPECT_TRUE(shooter->moveToRally(false, false, rally));
}

TEST_F(PreparedAndChargedTest, ChargesOnePositionPerCastThenFiresAllAtTheTarget) {
    Charge* skill = keep(Charge::make(shooter, chargeRecord()));
    for (int cast = 1; cast <= 3; ++cast) {
        // The loop variable `cast` hides the fixture's method of that name, hence `this->`.
        ASSERT_TRUE(this->cast(skill)) << "charge " << cast;
        EXPECT_EQ(skill->getChargedBullets().size(), static_cast<size_t>(cast));
        EXPECT_EQ(skill->getFreeShootPositions(), static_cast<size_t>(3 - cast));
    }
    // With no place free and no enemy there is nothing to do. The enemy added next makes the same
    // cast valid, although the places are still full.
    EXPECT_FALSE(this->cast(skill)) << "every position holds a projectile";
    GVUnit* enemy = enemyAt(Vec2(400, 300));
    ASSERT_TRUE(this->cast(skill));
    EXPECT_EQ(shotsAt(enemy), 3);
    EXPECT_TRUE(skill->getChargedBullets().empty());
    EXPECT_EQ(skill->getFreeShootPositions(), 3u);
}

// The cast that found a target fires the parked projectiles at it even when
// the target dies before the shot: they fly to its last point and free
// their places, instead of a new projectile being parked.
TEST_F(PreparedAndChargedTest, ParkedProjectilesLeaveForATargetThatDiedBeforeTheShot) {
    Charge* skill = keep(Charge::make(shooter, chargeRecord()));
    ASSERT_TRUE(cast(skill));
    ASSERT_EQ(skill->getChargedBullets().size(), 1u);
    GVUnit* enemy = enemyAt(Vec2(400, 300));
    // The steps of cast() are written out here so that the enemy can be removed after canStart()
    // has found it and before the shot runs.
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    enemy->remove(false);
    skill->start();
    frame();
    EXPECT_TRUE(skill->getChargedBullets().empty());
    EXPECT_EQ(skill->getFreeShootPositions(), 3u);
}

// Parked projectiles are owned by the shooter's holder and leave with it.
TEST_F(PreparedAndChargedTest, ParkedProjectilesLeaveWithTheShootersHolder) {
    GVUnit* holder = make({}, 1, 0, 1, Vec2(100, 300));  // of the shooter's army
    layer->addChild(holder);
    shooter->setHolder(holder);
    Charge* skill = keep(Charge::make(shooter, chargeRecord()));
    ASSERT_TRUE(cast(skill));
    ASSERT_EQ(skill->getChargedBullets().size(), 1u);
    GVBullet* parked = skill->getChargedBullets().front();
    ASSERT_NE(parked->getParent(), nullptr);
    // The projectile was parked while the shooter had this holder, so removing the holder alone
    // must take it off its parent; the shooter itself stays.
    holder->remove(false);
    EXPECT_EQ(parked->getParent(), nullptr);
    shooter->setHolder(nullptr);
}

TEST_F(PreparedAndChargedTest, WithoutShootPositionsTheShotStartsAtTheUnit) {
    for (const char* name : {"absent", "empty"}) {
        ValueMap record = chargeRecord(ValueMap{{"shoot_positions", Value(ValueVector{})}});
        // Erased after the record is built, since chargeRecord would fill a missing key with its
        // default places.
        if (std::string(name) == "absent") record.erase("shoot_positions");
        Charge* skill = keep(Charge::make(shooter, record));
        EXPECT_FALSE(this->cast(skill)) << name << ": nothing to charge";
        GVUnit* enemy = enemyAt(Vec2(400, 300));
        ASSERT_TRUE(this->cast(skill)) << name;
        std::vector<GVBullet*> shots = projectiles();
        ASSERT_EQ(shots.size(), 1u) << name;
        EXPECT_EQ(shots[0]->getTarget()->getObject(), enemy) << name;
        EXPECT_NEAR(shots[0]->getPosition().distance(shooter->getAnchorWorldPosition()), 0.0f,
                    12.0f)
            << name;
        // The second pass needs an empty field again: a remaining enemy would let the first cast
        // succeed, and a remaining projectile would spoil the count of one.
        enemy->remove(false);
        for (GVBullet* shot : shots) shot->removeFromParent();
    }
}

TEST_F(PreparedAndChargedTest, ChooseProjectileWalksThePriorities) {
    // The priorities add up to 1. A draw of 0.2 falls within the first 0.3 and picks "a"; 0.5 lies
    // past 0.3 but within 0.3 + 0.7 and picks "b".
    ValueVector list{Value(arrow(ValueMap{{"priority", Value(0.3f)}, {"name", Value("a")}})),
                     Value(arrow(ValueMap{{"priority", Value(0.7f)}, {"name", Value("b")}}))};
    Charge* skill =
        keep(Charge::make(shooter, chargeRecord(ValueMap{{"proyectile", Value(list)}})));
    ASSERT_NE(skill, nullptr);
    // Seeds whose first draw is 0.2 and 0.5.
    struct Case {
        float draw;
        const char* picked;
    } cases[] = {{0.2f, "a"}, {0.5f, "b"}};
    for (const Case& c : cases) {
        uint32_t seed = 0;
        for (; seed < 100000; ++seed) {
            GVUtils::seedRandom(seed);
            if (std::abs(GVUtils::randomUnit() - c.draw) < 1e-4f) break;
        }
        // Testing the seed used up its first draw, so the generator is seeded again for
        // chooseProjectile to get that same draw.
        GVUtils::seedRandom(seed);
        EXPECT_EQ(skill->chooseProjectile()["name"].asString(), c.picked) << c.draw;
    }
}

TEST_F(PreparedAndChargedTest, ChargeWithoutAProjectileIsRefused) {
    for (const Value& projectile : {Value(), Value(ValueVector{})}) {
        ValueMap record = chargeRecord();
        // Replaces the arrow that rangedRecord supplies by default, once with a null value and
        // once with an empty list; both make creation return null.
        record["proyectile"] = projectile;
        EXPECT_EQ(Charge::make(shooter, record), nullptr);
    }
}

}  // namespace
}  // namespace ranged_test
