// Machines that overheat instead of dying, and the repairers that bring
// them back.
#include "UnitSkillStageSupport.h"
#include "game/skills/unit/GVSkillUnitOverheat.h"
#include "game/skills/unit/GVSkillUnitRepair.h"

namespace melee_test {
namespace {

// Drives a machine through a lethal hit into its overheated state and then to one of its exits:
// the timed explosion, an early explosion once no other enemy lives, or a repair. The tests build
// units with the helpers here, strike the machine once, advance the stage with runFor and then
// check its state. Death counters are made before the hit, so an event sent during the blow itself
// is counted too. Repairers are also placed before the hit and find the machine without further
// orders.
class OverheatRepairTest : public UnitSkillStageTest {
protected:
    // The two-second duration is what the waits in the tests are measured against, and the 0.5
    // health share decides the health after a repair. Changing either means changing those numbers
    // too.
    GVUnit* machine(Vec2 at, int maxHealth = 100) {
        return namedUnit("walker_bot", 0, at,
                         one({{"key", Value("overheat")},
                              {"duration", Value(2.0f)},
                              {"health_percentage", Value(0.5f)},
                              {"repair_loop_times", Value(3)},
                              {"sound_loop", Value(ValueMap{{"id", Value("hiss")}})}}),
                         {{"health", Value(maxHealth)}});
    }
    GVUnit* repairer(Vec2 at) {
        return namedUnit("mechanic", 0, at,
                         one({{"key", Value("repair")},
                              {"cooldown_override", Value(true)},
                              {"targets_dead_units", Value(true)},
                              {"target_army", Value(1)},
                              {"range", Value(300)},
                              {"animation_loop", Value("weld")}}));
    }
    static void hit(GVUnit* unit, int amount) {
        unit->receiveDamage(amount, 3, 0, {}, nullptr, 0.0f);
    }
    static bool overheated(GVUnit* unit) { return GVSkillUnitOverheat::isOverheated(unit); }
};

TEST_F(OverheatRepairTest, LethalHitOverheatsAndTheUnitExplodesOnceAfterTheDuration) {
    EventCounter deaths("gv_event_unit_death");
    GVUnit* bot = machine(Vec2(200, 300));
    hit(bot, 500);
    EXPECT_TRUE(overheated(bot));
    EXPECT_EQ(deaths.count, 0);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"hiss"});
    runFor(1.9f);
    EXPECT_TRUE(overheated(bot));
    // 1.9 and 0.2 add up to 2.1 seconds, just past the duration of 2, so the two readings sit on
    // either side of the explosion.
    runFor(0.2f);
    EXPECT_FALSE(overheated(bot));
    EXPECT_EQ(deaths.count, 1);
    EXPECT_EQ(deaths.lastData, bot);
    runFor(0.5f);
    EXPECT_EQ(deaths.count, 1) << "reported dead once";
}

TEST_F(OverheatRepairTest, OverheatedUnitExplodesAsTheLastLivingEnemyDiesAfterAllWaves) {
    EventCounter deaths("gv_event_unit_death");
    GVUnit* bot = machine(Vec2(200, 300));
    GVUnit* grunt = namedUnit("grunt", 0, Vec2(700, 300));
    scene->onAllWavesSpawned();
    hit(bot, 500);
    runFor(0.3f);
    EXPECT_TRUE(overheated(bot)) << "another enemy still lives";
    kill(grunt);
    // Two fixed steps are enough for the grunt's death to be noticed. The extra 0.001 keeps float
    // rounding from costing the second step.
    runFor(2.0f * GVGameplayScene::FIXED_STEP + 0.001f);
    EXPECT_FALSE(overheated(bot));
    // One event is the grunt's and one is the machine's.
    EXPECT_EQ(deaths.count, 2);
}

TEST_F(OverheatRepairTest, OneOfTwoRepairersBringsTheUnitBackWithItsHealthShare) {
    // An odd maximum shows the rounding: half of 101 is 50.5, and the health expected below is 50,
    // so the fraction is dropped.
    GVUnit* bot = machine(Vec2(200, 300), 101);
    GVUnit* first = repairer(Vec2(150, 300));
    GVUnit* second = repairer(Vec2(250, 300));
    hit(bot, 500);
    runFor(0.5f);
    auto* a = skillOf<GVSkillUnitRepair>(first, "repair");
    auto* b = skillOf<GVSkillUnitRepair>(second, "repair");
    // Both repairers stand 50 units from the machine, so either may win. The sum checks that one
    // repair was done without saying whose.
    EXPECT_EQ(a->getRepairsDone() + b->getRepairsDone(), 1);
    EXPECT_FALSE(overheated(bot));
    EXPECT_EQ(bot->getHealth(), 50);
    // 0.5 and 2.0 seconds take the stage past the moment the explosion was due.
    runFor(2.0f);
    EXPECT_FALSE(bot->isDead()) << "the explosion timer was stopped";
}

TEST_F(OverheatRepairTest, StunningTheRepairerMakesTheUnitExplode) {
    EventCounter deaths("gv_event_unit_death");
    GVUnit* bot = machine(Vec2(200, 300));
    GVUnit* mechanic = repairer(Vec2(150, 300));
    hit(bot, 500);
    // One step: the repair starts; its loops have not run yet.
    runFor(GVGameplayScene::FIXED_STEP);
    ASSERT_NE(mechanic->getActiveSkill(), nullptr);
    EXPECT_TRUE(GVSkillUnitOverheat::isBeingRepaired(bot));
    mechanic->cancelAllSkills(false);
    // No step runs between the cancel and this check, so the explosion has to happen inside
    // cancelAllSkills itself.
    EXPECT_EQ(deaths.count, 1);
    EXPECT_EQ(deaths.lastData, bot);
}

}  // namespace
}  // namespace melee_test
