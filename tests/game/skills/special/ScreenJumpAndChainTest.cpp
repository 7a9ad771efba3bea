// Blade Rat's screen jump (the held target, the timed hit, landing at once,
// a cancelled jump) and Chainer's grab (who may be grabbed, where the pull
// ends, and every way a held enemy comes back into play).
#include <tuple>
#include <vector>

#include "CloseInSkillSupport.h"
#include "game/skills/special/SkillChainerGrab.h"
#include "game/skills/special/SkillHeroBladeRatScreenJumpAttack.h"

namespace close_in_test {
namespace {

using level_test::nodePoint;

// A jump takes 0.7 s in all: 0.1 s of take-off, 0.5 s hidden and 0.1 s of landing. The tests
// choose their `runFor` times to fall between these steps; 0.15 s, for example, is just after the
// hero has vanished and taken hold of its target.
class ScreenJumpTest : public CloseInSkillTest {
protected:
    // Take-off and landing last 0.1 s each; hidden 0.5 s; the hit at 0.3 s.
    GVUnit* bladeRat(ValueMap extra = {}) {
        ValueMap skill{{"key", Value("bladerat_screen_jump_attack")},
                       {"range", Value(400)},
                       {"damage", Value(7)},
                       {"duration", Value(0.5f)},
                       {"damage_time", Value(0.3f)},
                       {"animation_start", Value("jump")},
                       {"animation_end", Value("land")}};
        // Later keys win, so a test can replace any default, the key "damage" included, or add an
        // "object".
        for (auto& [key, value] : extra) skill[key] = value;
        return hero(skill, Vec2(100.0f, 300.0f),
                    ValueMap{{"can_be_moved", Value(true)},
                             {"animations", animations({{"jump", 0.1f}, {"land", 0.1f}})}});
    }
    static SkillHeroBladeRatScreenJumpAttack* jumpOf(GVUnit* unit) {
        return skillOf<SkillHeroBladeRatScreenJumpAttack>(unit);
    }
    static void takeOff(GVUnit* unit) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after it still run.
        ASSERT_TRUE(jumpOf(unit)->canStart());
        jumpOf(unit)->start();
    }
    // The hero back in play as it was before the jump.
    static void expectHeroBack(GVUnit* unit) {
        // Each of these is tested on its own, because the jump has to give back several separate
        // flags and one left off would keep the hero out of play in part.
        EXPECT_TRUE(unit->isVisible());
        EXPECT_TRUE(unit->isActive());
        EXPECT_TRUE(unit->canBeSelectedByTouch());
        EXPECT_TRUE(unit->canBeTargeted());
        EXPECT_TRUE(unit->getCanBeMoved());
    }
};

TEST_F(ScreenJumpTest, HeldTargetIsHitAtTheDamageTimeAndReleasedOnLanding) {
    GVUnit* unit = bladeRat({{"object", Value(fxProbe())}});
    GVUnit* enemy = enemyAt(Vec2(200.0f, 300.0f));
    takeOff(unit);
    EXPECT_FALSE(unit->isActive());
    EXPECT_FALSE(unit->canBeTargeted());
    EXPECT_FALSE(unit->getCanBeMoved());
    // At 0.15 s the take-off is over: the hero is hidden and the enemy is held, inactive and
    // paused, but the hit is still to come.
    runFor(0.15f);
    EXPECT_FALSE(unit->isVisible());
    EXPECT_TRUE(jumpOf(unit)->isTargetHeld());
    EXPECT_FALSE(enemy->isActive());
    EXPECT_TRUE(enemy->isPaused());
    EXPECT_EQ(effects, std::vector<Vec2>{Vec2(200.0f, 300.0f)}) << "the object goes on the held target";
    EXPECT_EQ(enemy->getHealth(), 100);
    // Now at 0.35 s. The 7 damage has fallen by this time, so "damage_time" counts from the start
    // of the jump; counted from the moment of hiding, the hit would come at 0.4 s.
    runFor(0.2f);
    EXPECT_EQ(enemy->getHealth(), 93);
    // At 0.85 s the whole jump of 0.7 s is over, and the health of 93 shows that landing adds no
    // second hit.
    runFor(0.5f);
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    expectHeroBack(unit);
    EXPECT_TRUE(enemy->isActive());
    EXPECT_FALSE(enemy->isPaused());
    EXPECT_EQ(enemy->getHealth(), 93) << "one hit";
}

TEST_F(ScreenJumpTest, TargetInMeleeAtTakeOffEndsTheJumpWithoutAHit) {
    GVUnit* unit = bladeRat({{"object", Value(fxProbe())}});
    GVUnit* enemy = enemyAt(Vec2(200.0f, 300.0f));
    takeOff(unit);
    // The melee begins after the jump has started but before the take-off ends. The skill must
    // therefore look at its target again before holding it, and not rely on the check made at the
    // start.
    fight(unitAt(1, Vec2(190.0f, 300.0f)), enemy);
    runFor(0.15f);
    EXPECT_TRUE(unit->isVisible()) << "back at once";
    EXPECT_FALSE(jumpOf(unit)->isTargetHeld());
    EXPECT_TRUE(effects.empty());
    // At 0.25 s, take-off and landing have both played, 0.1 s each, with no hidden time in
    // between.
    runFor(0.1f);
    EXPECT_EQ(unit->getActiveSkill(), nullptr) << "after the landing animation";
    expectHeroBack(unit);
    // Runs to 0.75 s, past the 0.3 s at which the hit would have come.
    runFor(0.5f);
    EXPECT_EQ(enemy->getHealth(), 100);
    EXPECT_TRUE(enemy->isActive());
}

TEST_F(ScreenJumpTest, CancelWhileHoldingPutsEveryoneBack) {
    GVUnit* unit = bladeRat();
    GVUnit* enemy = enemyAt(Vec2(200.0f, 300.0f));
    takeOff(unit);
    runFor(0.15f);
    ASSERT_TRUE(jumpOf(unit)->isTargetHeld());
    unit->cancelAllSkills(true);
    EXPECT_FALSE(jumpOf(unit)->isTargetHeld());
    EXPECT_TRUE(enemy->isActive());
    EXPECT_FALSE(enemy->isPaused());
    expectHeroBack(unit);
    // Runs to 0.65 s after the take-off, well beyond the hit time of 0.3 s, so a hit that had
    // survived the cancel would show.
    runFor(0.5f);
    EXPECT_EQ(enemy->getHealth(), 100) << "the pending hit went with the cancel";
}

// Taking the target drops only what a melee block put on its walk; a walk
// prefix of its own (a flier's "fly") stays.
TEST_F(ScreenJumpTest, TheHeldTargetLosesOnlyItsBlockWalkPrefix) {
    // `before` is the walk prefix the enemy has when it is taken, and `after` the one it must have
    // while held. Only a prefix equal to the unit's own "block_walk_prefix" is cleared.
    struct Case {
        const char* name;
        ValueMap record;
        std::string before;
        std::string after;
    } cases[] = {
        {"its own prefix", {}, "fly", "fly"},
        {"a block prefix", {{"block_walk_prefix", Value("fight")}}, "fight", ""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = bladeRat();
        c.record["health"] = 100;
        GVUnit* enemy = unitAt(0, Vec2(200.0f, 300.0f), {}, c.record);
        // Set by hand in place of a real melee block, because an enemy engaged in melee could not
        // be held at all.
        enemy->setWalkPrefix(c.before);
        takeOff(unit);
        runFor(0.15f);
        ASSERT_TRUE(jumpOf(unit)->isTargetHeld());
        EXPECT_EQ(enemy->getAnimationPrefix(), c.after);
        runFor(0.5f);
        // Both units go before the next round; otherwise the old enemy could be picked as the
        // target again.
        unit->removeFromGame();
        enemy->removeFromGame();
    }
}

TEST_F(ScreenJumpTest, DamageRangeByLevelOrAppliedStats) {
    // The ranges are lists with one entry per level. Level 2 reads 20 to 30, and level 5, past the
    // end of the lists, uses the last entry as well.
    GVUnit* unit = bladeRat({{"damage_min", Value(ValueVector{Value(10), Value(20)})},
                             {"damage_max", Value(ValueVector{Value(15), Value(30)})}});
    SkillHeroBladeRatScreenJumpAttack* jump = jumpOf(unit);
    for (const auto& [level, min, max] : {std::tuple{1, 10, 15}, {2, 20, 30}, {5, 20, 30}}) {
        jump->setLevel(level);
        EXPECT_EQ(jump->getDamageMin(), min) << level;
        EXPECT_EQ(jump->getDamageMax(), max) << level;
    }
    jump->setCustomData(ValueMap{{"damage_min", Value(7)}, {"damage_max", Value(9)}});
    // Setting the level after the custom data checks that the lists do not win again: level 2
    // alone would give 20 to 30, but 7 to 9 must stay.
    jump->setLevel(2);
    EXPECT_EQ(jump->getDamageMin(), 7);
    EXPECT_EQ(jump->getDamageMax(), 9);
}

// Covers a grab from the choice of target to its release. The steps within the 1 s cast are the
// throw at 0.1 s, the flight of the hook, the pull and the melee that follows, and a test stops
// between them to look at or break off the grab.
class ChainerGrabTest : public CloseInSkillTest {
protected:
    // The hook is thrown 0.1 s into a 1 s cast.
    GVUnit* chainer(ValueMap extra = {}) {
        ValueMap skill{{"key", Value("chainer_grab")},
                       {"range", Value(400)},
                       {"damage_min", Value(5)},
                       {"damage_max", Value(5)},
                       {"animation_start", Value("throw")},
                       {"action_time", Value(0.1f)},
                       {"particle", Value(fxProbe())}};
        for (auto& [key, value] : extra) skill[key] = value;
        // The hero's "block_x_position" of 20 and the 15 of a `grabbable` enemy add up to 35, the
        // distance from the hero at which a pull ends.
        return hero(skill, Vec2(100.0f, 300.0f),
                    ValueMap{{"block_x_position", Value(20)},
                             {"block_range", Value(80)},
                             {"animations", animations({{"throw", 1.0f}})}});
    }
    GVUnit* grabbable(Vec2 at) {
        return unitAt(0, at, {}, ValueMap{{"health", Value(100)}, {"block_x_position", Value(15)}});
    }
    // An enemy walking a second path over the first from `node` (x 8 per
    // node); the path's entry and exit margins are `margin` nodes long.
    GVUnit* pathEnemy(int node, int margin) {
        loadPaths({level_test::pathRecord(40, level_test::zone(margin, margin))});
        // The path just loaded is the last in the layer, so its index is the count less one.
        const int path = layer->getPathCount() - 1;
        GVUnit* unit = make(ValueMap{{"health", Value(100)}, {"speed", Value(30)}}, 0, 0, 1,
                            nodePoint(0, node));
        unit->setPathPosition(gvDataPath{path, 0, node});
        // The unit was put on its node without walking there, so the margin flag has to be brought
        // up to date by hand.
        unit->updatePathMarginFlag();
        // The unit is placed by hand, so it needs both calls: one puts it in the scene tree and
        // the other in its army's list.
        layer->addChild(unit);
        layer->addToArmyList(unit);
        return unit;
    }
    static SkillChainerGrab* grabOf(GVUnit* unit) { return skillOf<SkillChainerGrab>(unit); }
    static void cast(GVUnit* unit) {
        ASSERT_TRUE(grabOf(unit)->canStart());
        grabOf(unit)->start();
    }
};

TEST_F(ChainerGrabTest, OnlyFreeTargetableEnemiesBetweenTheRingsAreGrabbed) {
    GVUnit* unit = chainer();
    // The inner ellipse has half axes of 90 and 63 around the hero at (100, 300). An enemy 85 to
    // the right is inside and refused, while one 65 below is just outside and allowed. The last
    // three cases stand at a valid distance and fail only because of what `prepare` changes.
    const struct {
        const char* name;
        Vec2 at;
        void (*prepare)(GVUnit*);
        bool valid;
    } cases[] = {
        {"between the rings", Vec2(250.0f, 300.0f), [](GVUnit*) {}, true},
        {"inside the 180 x 126 ellipse", Vec2(185.0f, 300.0f), [](GVUnit*) {}, false},
        {"just below it", Vec2(100.0f, 365.0f), [](GVUnit*) {}, true},
        {"stunned", Vec2(250.0f, 300.0f), [](GVUnit* u) { u->setStunCounter(1); }, false},
        {"unblockable", Vec2(250.0f, 300.0f), [](GVUnit* u) { u->setCanBeBlocked(false); }, false},
        {"untargetable", Vec2(250.0f, 300.0f), [](GVUnit* u) { u->setCanBeTargeted(false); }, false},
    };
    for (const auto& c : cases) {
        GVUnit* enemy = grabbable(c.at);
        c.prepare(enemy);
        EXPECT_EQ(grabOf(unit)->isValidTarget(enemy), c.valid) << c.name;
        enemy->remove(false);
    }
    // Node 2 lies within the entry margin of 5 nodes, so the position on the path alone rules this
    // enemy out.
    GVUnit* entering = pathEnemy(2, 5);
    ASSERT_TRUE(entering->isInPathMargin());
    EXPECT_FALSE(grabOf(unit)->isValidTarget(entering)) << "in the entry margin";
}

TEST_F(ChainerGrabTest, PullEndsBesideTheHeroOnTheTargetsSide) {
    // The end point is the hero's x of 100 plus or minus 35: 135 for a target on the right, 65 for
    // one on the left. A target at exactly the hero's x counts as being on the left.
    const struct {
        const char* name;
        Vec2 at;
        float endX;
    } cases[] = {{"right of the hero", Vec2(250.0f, 300.0f), 135.0f},
                 {"left of the hero", Vec2(-50.0f, 300.0f), 65.0f},
                 {"at the hero's x", Vec2(100.0f, 370.0f), 65.0f}};
    for (const auto& c : cases) {
        GVUnit* unit = chainer();
        GVUnit* enemy = grabbable(c.at);
        cast(unit);
        // Just after the throw at 0.1 s. The enemy is already held and has lost 5 health, though
        // the hook has yet to reach it.
        runFor(0.12f);
        ASSERT_TRUE(grabOf(unit)->isTargetGrabbed()) << c.name;
        EXPECT_FALSE(enemy->isActive()) << c.name;
        EXPECT_FALSE(enemy->canUseSkills()) << c.name;
        EXPECT_EQ(enemy->getHealth(), 95) << c.name;
        EXPECT_NEAR(enemy->getDestination().x, c.endX, 0.01f) << c.name << ": where it is pulled";
        ASSERT_NE(grabOf(unit)->getChainObject(), nullptr);
        EXPECT_TRUE(grabOf(unit)->getChainObject()->isVisible()) << c.name;
        // At 0.42 s the enemy has not moved from its place, so the grab and the start of the pull
        // are two separate moments.
        runFor(0.3f);
        EXPECT_EQ(enemy->getPosition(), c.at) << c.name << ": the hook has not landed yet";
        // At 0.76 s the pull is over. The enemy stands at the hero's height of 300 as well, also
        // in the case where it began at 370.
        runFor(0.34f);
        EXPECT_NEAR(enemy->getPositionX(), c.endX, 0.01f) << c.name;
        EXPECT_NEAR(enemy->getPositionY(), 300.0f, 0.01f) << c.name;
        EXPECT_EQ(effects.size(), 4u) << c.name << ": four particles during the pull";
        // At 1.16 s the 1 s cast has ended; the enemy is back in play and is the hero's partner in
        // melee.
        runFor(0.4f);
        EXPECT_EQ(unit->getActiveSkill(), nullptr) << c.name;
        EXPECT_TRUE(enemy->isActive()) << c.name;
        EXPECT_TRUE(enemy->canUseSkills()) << c.name;
        EXPECT_EQ(unit->getPartner(), enemy) << c.name << ": engaged in melee";
        // The list of effects is shared by all rounds, so without this the count of four would
        // fail from the second case on.
        effects.clear();
        unit->remove(false);
        enemy->remove(false);
    }
}

TEST_F(ChainerGrabTest, TargetKilledByTheGrabIsNotPulled) {
    // 500 damage against 100 health kills with the hook's own hit, before any pull has begun.
    GVUnit* unit = chainer({{"damage_min", Value(500)}, {"damage_max", Value(500)}});
    GVUnit* enemy = grabbable(Vec2(250.0f, 300.0f));
    enemy->retain();  // the dead enemy leaves the stage by itself
    cast(unit);
    // Long enough for a whole pull, which the test above finds finished at 0.76 s, so a corpse
    // dragged along would have moved by now.
    runFor(0.8f);
    EXPECT_TRUE(enemy->isDead());
    EXPECT_EQ(enemy->getPosition(), Vec2(250.0f, 300.0f));
    EXPECT_TRUE(effects.empty());
    enemy->release();
}

TEST_F(ChainerGrabTest, CancelOrTheHerosDeathSendsTheTargetBackToItsPath) {
    // Both ways of breaking off must leave the enemy in the same state; `death` is printed with
    // each check to tell the two rounds apart.
    for (const bool death : {false, true}) {
        GVUnit* unit = chainer();
        GVUnit* enemy = pathEnemy(30, 0);
        SkillChainerGrab* grab = grabOf(unit);
        grab->retain();  // a dead hero may drop its skills
        cast(unit);
        // Stops while the enemy is held, before the 1 s cast can end by itself.
        runFor(0.6f);
        ASSERT_TRUE(grab->isTargetGrabbed());
        if (death) {
            unit->receiveDamage(10000, 3, 0, nullptr, nullptr, 0.0f);
        } else {
            unit->cancelAllSkills(true);
        }
        EXPECT_FALSE(grab->isTargetGrabbed()) << death;
        EXPECT_TRUE(enemy->isActive()) << death;
        EXPECT_TRUE(enemy->canUseSkills()) << death;
        EXPECT_TRUE(enemy->isMoving()) << death << ": walking its path again";
        EXPECT_FALSE(grab->getChainObject()->isVisible()) << death;
        const Vec2 released = enemy->getPosition();
        runFor(0.3f);
        EXPECT_NE(enemy->getPosition(), released) << death;
        // The hero stands at x 100, so a pull that was still running would draw the enemy in
        // towards it and below this mark.
        EXPECT_GT(enemy->getPositionX(), 130.0f) << death << ": the pull did not go on";
        grab->release();
        // Only the cancelled hero is removed here; the dead one leaves the stage by itself.
        if (!death) unit->remove(false);
        enemy->remove(false);
    }
}

TEST_F(ChainerGrabTest, TheChainLeavesWithTheSkill) {
    GVUnit* unit = chainer();
    grabbable(Vec2(250.0f, 300.0f));
    cast(unit);
    runFor(0.2f);
    GVGameObject* chain = grabOf(unit)->getChainObject();
    ASSERT_NE(chain, nullptr);
    // The test's own reference keeps the chain object valid after the skill has let go of it, so
    // that its parent can still be asked for below.
    chain->retain();
    ASSERT_NE(chain->getParent(), nullptr);
    // The hero leaves in the middle of the cast, with the chain still in the scene. The chain must
    // be taken out of the tree as well, or it would stay on the stage without an owner.
    unit->remove(false);
    runFor(0.1f);
    EXPECT_EQ(chain->getParent(), nullptr);
    chain->release();
}

}  // namespace
}  // namespace close_in_test
