// Titanycht's blood suck and its clone spawner.
#include "BossTestSupport.h"
#include "game/skills/movement/passive/GVHeroAndBossPassives.h"
#include "game/skills/special/SkillTitanychtBloodSuck.h"
#include "game/skills/special/SkillTitanychtSpawner.h"

namespace boss_test {
namespace {

class TitanychtTest : public BossTest {
protected:
    // The boss on node 20 of path 0, sucking the allies' blood.
    GVUnit* titanycht(ValueMap suck) {
        // Range and cooldown override are forced on every record, while the plain arrow is used
        // only if the test brings no projectile of its own.
        suck["range"] = 300;
        suck["cooldown_override"] = true;
        if (!suck.count("proyectile")) suck["proyectile"] = arrow();
        return onPath(0, 0, 0, 20, {Value(skillRecord("titanycht_blood_suck", std::move(suck)))},
                      {}, "titanycht");
    }
    static SkillTitanychtBloodSuck* suckOf(GVUnit* unit) {
        return dynamic_cast<SkillTitanychtBloodSuck*>(unit->getSkill("titanycht_blood_suck"));
    }
};

// The two allies stand four nodes from the boss on either side, at 16 and 24. The one behind is
// tested alone first, so a refused start can only be due to its place, and canStart must run again
// before the new target can be read.
TEST_F(TitanychtTest, AVictimBehindTheBossIsNeverChosen) {
    GVUnit* boss = titanycht({});
    GVUnit* behind = onPath(1, 0, 0, 16);
    SkillTitanychtBloodSuck* suck = suckOf(boss);
    ASSERT_NE(suck, nullptr);
    EXPECT_FALSE(suck->isValidTarget(behind));
    EXPECT_FALSE(suck->canStart()) << "the only ally is behind";
    GVUnit* ahead = onPath(1, 0, 0, 24);
    EXPECT_TRUE(suck->isValidTarget(ahead));
    ASSERT_TRUE(suck->canStart());
    EXPECT_EQ(suck->getTarget()->getObject(), ahead);
}

TEST_F(TitanychtTest, ACancelBeforeTheShotPutsTheBossBackWhereItStarted) {
    GVUnit* boss = titanycht({{"action_time", Value(1.0f)}});
    onPath(1, 0, 0, 26);
    SkillTitanychtBloodSuck* suck = suckOf(boss);
    // Position and path place are noted before start, since the skill hides the boss and the
    // cancel has to bring both back.
    const Vec2 home = boss->getPosition();
    const gvDataPath place = boss->getPathPosition(false, 0);
    ASSERT_TRUE(suck->canStart());
    suck->start();
    // After 0.3 of the 1.0 second action time the boss is hidden but the shot is still pending.
    runFor(0.3f);
    EXPECT_FALSE(boss->isVisible());
    // Moving the hidden boss away proves that the cancel restores the stored place and does not
    // merely show the boss where it is.
    boss->setPosition(Vec2(10, 10));
    suck->cancelActiveCustom();
    runFor(0.1f);
    EXPECT_EQ(boss->getPosition(), home);
    EXPECT_EQ(boss->getRallyPoint(), home) << "holds where it reappeared";
    EXPECT_EQ(boss->getPathPosition(false, 0), place);
    EXPECT_TRUE(boss->isVisible());
    EXPECT_FALSE(suck->isShotFired());
    // The action time would have run out by now, 1.4 seconds after the start, so a timer left over
    // from the cancelled cast would have fired.
    runFor(1.0f);
    EXPECT_TRUE(projectiles().empty()) << "the shot was called off";
}

TEST_F(TitanychtTest, AVictimDyingBeforeTheDelayedModifiersGetsNoneAndTheBossReappears) {
    for (bool dies : {false, true}) {
        GVUnit* boss = titanycht({{"modifiers", Value(probe())},
                                  {"modifiers_delay", Value(0.5f)},
                                  {"duration", Value(2.0f)}});
        GVUnit* victim = onPath(1, 0, 0, 26);
        SkillTitanychtBloodSuck* suck = suckOf(boss);
        ASSERT_TRUE(suck->canStart());
        suck->start();
        runFor(0.05f);
        ASSERT_TRUE(suck->isShotFired()) << "dies " << dies;
        // The hit is delivered by hand, so the test does not depend on how long the projectile
        // flies.
        suck->receiveProyectil(suck->getTarget());
        EXPECT_TRUE(suck->hasLanded());
        EXPECT_FALSE(boss->isVisible());
        if (dies) victim->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
        // At 0.1 seconds neither the modifier delay of 0.5 nor the duration of 2.0 has passed, so
        // only the victim's death can make the boss visible.
        runFor(0.1f);
        EXPECT_EQ(boss->isVisible(), dies) << "dies " << dies << ": shown at once";
        // This brings the time since the hit to 0.6 seconds, past the delay, so a living victim
        // must have its modifiers by now.
        runFor(0.5f);
        EXPECT_EQ(applied.size(), dies ? 0u : 1u) << "dies " << dies;
        applied.clear();
        // Both units are removed so that the second pass starts with its own boss and victim
        // alone.
        boss->remove(false);
        victim->remove(false);
    }
}

TEST_F(TitanychtTest, TheEffectAppearsAtTheVictimsCentre) {
    GVUnit* boss = titanycht({{"effect", Value(fxProbe())}});
    GVUnit* victim =
        onPath(1, 0, 0, 26, {},
               {{"modifier_position", Value(ValueMap{{"x", Value(0)}, {"y", Value(30)}})},
                {"hit_position", Value(ValueMap{{"x", Value(0)}, {"y", Value(10)}})}});
    SkillTitanychtBloodSuck* suck = suckOf(boss);
    ASSERT_TRUE(suck->canStart());
    suck->start();
    runFor(0.05f);
    ASSERT_TRUE(suck->isShotFired());
    suck->receiveProyectil(suck->getTarget());
    runFor(0.05f);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects.front(), victim->getTargetPosition() + Vec2(0, 30));
}

TEST_F(TitanychtTest, EachCloneIsReportedToTheMovementSkill) {
    GVUnit* boss = onPath(
        0, 0, 0, 20,
        {Value(skillRecord("titanycht_spawner")),
         Value(skillRecord("titanycht_movement_with_clone", {{"time_wait", Value(1.0f)}}))});
    auto* spawner = skillOf<SkillTitanychtSpawner>(boss, "titanycht_spawner");
    auto* movement = skillOf<SkillTitanychtMovementClone>(boss, "titanycht_movement_with_clone");
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(movement, nullptr);
    EXPECT_FALSE(movement->isWaiting());
    // Spawning is called directly and no frame runs before the last check. The movement skill on
    // the same boss must therefore start waiting within this call, and its wait of 1.0 second
    // cannot have ended yet.
    GVUnit* clone = spawner->spawnObject(
        ValueMap{{"type", Value("reinforcement")}, {"is_unit", Value(true)}},
        gvDataPath{0, 0, 15}, Vec2::ZERO);
    EXPECT_NE(clone, nullptr);
    EXPECT_TRUE(movement->isWaiting());
}

}  // namespace
}  // namespace boss_test
