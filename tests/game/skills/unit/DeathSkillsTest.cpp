// Skills that act on their owner's death: bosses whose death wins the
// stage, a death that loses it, a timed explosion, shots on death and the
// extra gold of a shooter's kills.
#include "UnitSkillStageSupport.h"
#include "engine/2d/ActionManager.h"
#include "game/bullets/GVBulletServices.h"
#include "game/gameplay/GVStageServices.h"
#include "game/level/GVGenericSpawner.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skills/movement/spawning/GVSkillSpawnProjectileOnDeath.h"
#include "game/skills/unit/GVSkillExplosionDeath.h"
#include "game/skills/unit/GVSkillUnitBossDeath.h"
#include "game/skills/unit/GVSkillUnitExtraGold.h"

namespace melee_test {
namespace {

ValueMap bossDeath(ValueMap extra = {}) {
    extra["key"] = "boss_death";
    return extra;
}

// An on-death effect that puts the probe modifier on the allies around it:
// it shows whether the dying unit's skills were asked.
ValueMap telltaleOnDeath() {
    // The range of 400 is far more than the 60 that separates the units in the test using it, so
    // an empty applied list cannot be put down to distance.
    return ValueMap{{"key", Value("area_modifier_death")},
                    {"range", Value(400)},
                    {"target_army", Value(0)},
                    {"modifier", Value(ValueMap{{"key", Value("probe")},
                                                {"id", Value("telltale")},
                                                {"duration", Value(100.0f)},
                                                {"allow_duplicates", Value(true)}})}};
}

class DeathSkillsTest : public UnitSkillStageTest {};

// The stage's win is asked for while the boss still lives and must wait. The boss's death then
// does three things at once: it stops the custom spawners, kills its army and starts the
// two-second delay. Only when that delay is over may the win event go out, and just once.
TEST_F(DeathSkillsTest, BossHoldsTheWinThenItsDeathEndsItsArmyAndWinsAfterTheDelay) {
    EventCounter wins("vl_win_stage");
    GVUnit* boss =
        namedUnit("boss", 0, Vec2(200, 300), one(bossDeath({{"win_level_delay", Value(2.0f)}})));
    GVUnit* grunt = namedUnit("grunt", 0, Vec2(260, 300), one(telltaleOnDeath()));
    GVUnit* soldier = namedUnit("soldier", 1, Vec2(230, 300));

    // A spawner event still waiting when the boss dies never runs.
    layer->setupCustomSpawners(ValueMap{
        {"events", Value(ValueMap{{"later", Value(ValueVector{Value(ValueMap{
                                                {"delay", Value(100.0f)}, {"group", Value("g")}})})}})},
        {"groups", Value(ValueMap{{"g", Value(ValueVector{})}})}});
    GVMegaGenericSpawnerController* spawners = layer->getMegaSpawnerController();
    ASSERT_NE(spawners, nullptr);
    spawners->runEvents("later", false);
    // One action must be running at this point, or the count of zero after the boss's death would
    // prove nothing.
    ASSERT_EQ(spawners->getActionManager()->getNumberOfRunningActionsInTarget(spawners), 1u);

    scene->onAllWavesSpawned();
    EXPECT_TRUE(scene->isWinHeld());
    // This request comes while the win is held, so it must not send the event, even after half a
    // second.
    scene->winStage();
    runFor(0.5f);
    EXPECT_EQ(wins.count, 0) << "no win while the boss lives";

    kill(boss);
    EXPECT_EQ(spawners->getActionManager()->getNumberOfRunningActionsInTarget(spawners), 0u) << "the custom spawners stop";
    EXPECT_TRUE(grunt->isDead()) << "the boss's army dies with it";
    EXPECT_FALSE(soldier->isDead());
    runFor(0.1f);
    // The grunt carries the telltale effect, which would have filled the applied list had its
    // death gone through its skills. The short run before this gives a late effect time to show.
    EXPECT_TRUE(applied.empty()) << "the army's own death skills are not asked";
    runFor(1.8f);  // 1.9 s after the death
    EXPECT_EQ(wins.count, 0);
    // This brings the time since the death to 2.1 s, just past the delay of 2.
    runFor(0.2f);
    EXPECT_EQ(wins.count, 1);
    EXPECT_FALSE(scene->isWinHeld());
}

// Earlier deaths are counted against the number of names in the bosses map, without checking that
// each name occurs. With two knights listed, knight_a dying twice is enough. With the king listed
// too there are three names, and the deaths of another king and one knight before its own must
// leave the army alive.
TEST_F(DeathSkillsTest, BossListingOthersEndsTheStageOnlyAfterAsManyListedDeaths) {
    struct Case {
        const char* name;
        std::vector<std::string> deathsBefore;
        bool armyKilled;
    } cases[] = {
        {"dies first", {}, false},
        {"one listed name twice counts twice", {"knight_a", "knight_a"}, true},
        {"its own name listed", {"king", "knight_a"}, false},
        {"both listed bosses", {"knight_b", "knight_a"}, true},
    };
    for (const Case& c : cases) {
        // The previous case ends with the win still held. Without this reset the check of the hold
        // below would pass whether or not this king set it.
        scene->setWinHeld(false);
        ValueMap bosses{
            {"knight_a", Value(true)}, {"knight_b", Value(true)}, {"king", Value(true)}};
        // Dropping the king leaves two names in the map; only the case about its own name keeps
        // all three.
        if (std::string(c.name) != "its own name listed") bosses.erase("king");
        // No delay: the army dies but the stage is not won, so cases can
        // follow one another.
        GVUnit* king =
            namedUnit("king", 0, Vec2(200, 300), one(bossDeath({{"bosses", Value(bosses)}})));
        GVUnit* grunt = namedUnit("grunt", 0, Vec2(260, 300));
        // The king has to be on the layer already, so that its skill can count these deaths. The
        // units named here are made without a skill list of their own, so the king's skill is the
        // one under test.
        for (const std::string& name : c.deathsBefore) kill(namedUnit(name, 0, Vec2(100, 300)));
        kill(king);
        EXPECT_EQ(grunt->isDead(), c.armyKilled) << c.name;
        EXPECT_TRUE(scene->isWinHeld()) << c.name << ": without a delay the hold stays";
        // In the cases where the army is spared the grunt is still standing, and it must not be
        // carried into the next one.
        for (GVUnit* unit : layer->getUnitsOfArmy(0)) layer->removeUnit(unit);
    }
}

// Death starts a delay of one second, at the end of which all 20 lives are lost and one defeat
// event is sent. If the owner is removed from play during the delay, neither happens.
TEST_F(DeathSkillsTest, DefeatOnDeathTakesEveryLifeAfterItsDelayUnlessTheOwnerHasGone) {
    for (const bool ownerLeaves : {true, false}) {  // the defeat last: it ends the stage
        SCOPED_TRACE(ownerLeaves ? "the owner left play first" : "the dead owner stays");
        // The counter is made anew for each case, so the count does not carry over.
        EventCounter defeats("vl_failed_stage");
        GVUnit* owner = namedUnit("herald", 0, Vec2(200, 300),
                                  one({{"key", Value("defeat_on_death")}, {"delay", Value(1.0f)}}));
        kill(owner);
        // The removal comes after the death but before the delay has run, which is the moment that
        // must cancel the defeat.
        if (ownerLeaves) owner->remove(false);
        runFor(0.9f);
        EXPECT_EQ(scene->getLives(), 20);
        // The time since the death is now 1.1 s; the check before it, at 0.9 s, makes sure that
        // the lives are not taken early.
        runFor(0.2f);
        EXPECT_EQ(scene->getLives(), ownerLeaves ? 20 : 0);
        EXPECT_EQ(defeats.count, ownerLeaves ? 0 : 1);
        if (!ownerLeaves) owner->remove(false);
    }
}

// At 40 health the bomb is under its threshold of 50 and starts its loop, with both current and
// maximum health raised to 200. After the half second of the loop it deals 30 to the soldier 40
// away, while the one 250 away is out of reach. It then leaves the game without sending a death
// event.
TEST_F(DeathSkillsTest, ExplosionDeathLoopsWithFreshHealthThenExplodesAndLeavesWithoutDying) {
    EventCounter deaths("gv_event_unit_death");
    ValueMap record{{"key", Value("explosion_death")}, {"cooldown_override", Value(true)},
                    {"animation_loop", Value("fuse")}, {"loop_duration", Value(0.5f)},
                    {"animation_end", Value("blast")}, {"health_in_loop", Value(200)},
                    {"range_damage", Value(200)},      {"damage_min", Value(30)},
                    {"damage_max", Value(30)}};
    // Without a threshold it never starts, however low the health.
    GVUnit* inert = namedUnit("bomb", 0, Vec2(600, 300), one(record), {{"health", Value(1)}});
    // The inert bomb was built before this key was added, so the threshold is the setting that
    // tells the two apart; the inert one has even less health.
    record["health_to_activate"] = 50;
    GVUnit* bomb = namedUnit("bomb", 0, Vec2(200, 300), one(record), {{"health", Value(40)}});
    GVUnit* near = namedUnit("soldier", 1, Vec2(240, 300));
    GVUnit* far = namedUnit("soldier", 1, Vec2(450, 300));

    runFor(0.1f);
    EXPECT_EQ(inert->getActiveSkill(), nullptr);
    ASSERT_NE(bomb->getActiveSkill(), nullptr);
    EXPECT_EQ(bomb->getMaxHealth(), 200);
    EXPECT_EQ(bomb->getHealth(), 200);
    // A stun must be refused while the loop runs, since it could otherwise hold up the explosion.
    EXPECT_FALSE(bomb->isKeyAllowed("stun"));
    EXPECT_EQ(near->getHealth(), 100);

    // In total 0.7 s have passed, which is more than the loop's 0.5 s.
    runFor(0.6f);
    EXPECT_EQ(near->getHealth(), 70);
    EXPECT_EQ(far->getHealth(), 100);
    EXPECT_TRUE(bomb->hasLeftGame());
    EXPECT_EQ(deaths.count, 0) << "the bomb leaves without a death";
}

// A shot needs a quantity and a level above zero, a skill that is not disabled, an owner still in
// play and a place clear of both ends of the path. Node 20 is clear, node 4 is under the safe
// start of 5, and node 36 falls within the stretch guarded at the exit. Each case breaks one of
// these conditions.
TEST_F(DeathSkillsTest, ProjectilesOnDeathFlyOnlyFromAPlaceAwayFromThePathEnds) {
    struct Case {
        const char* name;
        int quantity;
        int level;
        int node;
        bool ownerLeaves;
        int shots;
        bool disabled;
    } cases[] = {
        {"three shots", 3, 1, 20, false, 3, false},
        {"the owner left play first", 3, 1, 20, true, 0, false},
        {"quantity 0", 0, 1, 20, false, 0, false},
        {"level 0", 3, 0, 20, false, 0, false},
        {"within the safe start", 3, 1, 4, false, 0, false},
        {"within the safe exit", 3, 1, 36, false, 0, false},
        {"disabled", 3, 1, 20, false, 0, true},
    };
    for (const Case& c : cases) {
        ValueMap record{
            {"key", Value("spawn_projectile_on_death")},
            {"quantity", Value(c.quantity)},
            {"action_time", Value(0.5f)},
            {"safe_nodes_start", Value(5)},
            {"safe_nodes_to_exit", Value(5)},
            {"min_offset_spawn", Value(2)},
            {"max_offset_spawn", Value(4)},
            {"shoot_position", Value(ValueMap{{"x", Value(0)}, {"y", Value(20)}})},
            {"proyectile",
             Value(ValueMap{{"type", Value("parabole")}, {"t1", Value(10)}, {"step", Value(10)}})}};
        GVUnit* owner = walker({{"health", Value(100)}, {"skills", Value(one(record))}}, c.node);
        layer->addUnitToLayer(owner);
        // The level is set on the finished skill, because the record does not carry one.
        owner->getSkillByKey("spawn_projectile_on_death")->setLevelValue(c.level);
        if (c.disabled) owner->getSkillByKey("spawn_projectile_on_death")->setDummy(true);
        // The owner is still used after its death and removal, and this reference keeps the object
        // alive until the matching release at the end of the case.
        owner->retain();
        kill(owner);
        if (c.ownerLeaves) owner->remove(false);
        // The shots are due at 0.5 s, so there are none at 0.45 s and all of them at 0.55 s.
        runFor(0.45f);
        EXPECT_EQ(projectileCount(), 0) << c.name;
        runFor(0.1f);
        EXPECT_EQ(projectileCount(), c.shots) << c.name;
        if (!c.ownerLeaves) {
            // The flag must be cleared in the cases without a shot too, or a dead owner would go
            // on counting as busy with its spawn.
            EXPECT_FALSE(owner->isSpawningOnDeath()) << c.name << ": no death spawn is pending";
            owner->remove(false);
        }
        owner->release();
        // Projectiles still in flight would be added to the next case's count.
        top->removeAllChildren();
    }
}

// A status effect's blow on its carrier's death hurts as many units as its
// "max_units" says; without it the scene's area damage takes one.
TEST_F(DeathSkillsTest, ADeathBlowOfAStatusEffectReachesMaxUnits) {
    // The services stay installed for all three cases and are taken out at the end, so that the
    // scene is not left behind for other tests.
    GVStageServices::install(scene);
    // The value -1 is written to the record and sets no limit, so all three units are hurt; 2
    // hurts two of them, and the absent key hurts one.
    for (const int maxUnits : {-2, -1, 2}) {  // -2: the key absent
        SCOPED_TRACE(maxUnits);
        std::vector<GVUnit*> around;
        // The three units stand close to the carrier and well within the range of 200, so only the
        // limit decides how many are hurt.
        for (int i = 0; i < 3; ++i) around.push_back(namedUnit("grunt", 0, Vec2(300 + 10 * i, 320)));
        GVUnit* carrier = namedUnit("grunt", 0, Vec2(310, 300));
        ValueMap area{{"damage", Value(5)}, {"range", Value(200)}, {"army_type", Value(0)}};
        if (maxUnits != -2) area["max_units"] = maxUnits;
        GVModifierFactory::getInstance()->applyModifier(
            carrier,
            ValueMap{{"key", Value("stun")},
                     {"duration", Value(5.0f)},
                     {"on_unit_death", Value(ValueMap{{"area_damage", Value(area)}})}},
            1, 0, GVModifierFactory::kNoArmy, nullptr);
        // The blow belongs to the effect, so the effect must really be on the carrier before the
        // kill.
        ASSERT_FALSE(carrier->getModifiers().empty());
        kill(carrier);
        // Death takes the effect off, which strikes; off it goes now if not.
        if (GVModifier* stun = carrier->getModifierById("stun", true)) stun->remove();
        int hurt = 0;
        for (GVUnit* unit : around) {
            if (unit->getHealth() < 100) ++hurt;
            // Removing the units, hurt or not, leaves the next case with only its own three.
            unit->remove(false);
        }
        EXPECT_EQ(hurt, maxUnits == -2 ? 1 : maxUnits == -1 ? 3 : 2);
    }
    GVStageServices::uninstall(scene);
}

TEST_F(DeathSkillsTest, ExtraGoldPaysForTheKillsOfItsOwnersBulletsOnly) {
    // The stage's bullets report their kills through its services.
    GVStageServices::install(scene);
    GVUnit* gunner = namedUnit("gunner", 1, Vec2(200, 300),
                               one({{"key", Value("extra_gold")}, {"gold_reward", Value(7)}}));
    GVUnit* plain = namedUnit("gunner", 1, Vec2(300, 300));
    // The checks compare with this one reading, so the difference has to stay at 7 after the later
    // steps and not grow.
    const int before = scene->getGold();
    GVBulletServices::get().payKillReward(gunner);
    EXPECT_EQ(scene->getGold() - before, 7);
    GVBulletServices::get().payKillReward(plain);
    EXPECT_EQ(scene->getGold() - before, 7) << "a shooter without the skill pays nothing";
    // The grunt is worth no gold itself, so a rise here could only come from the skill paying for
    // a kill that no bullet reported.
    kill(namedUnit("grunt", 0, Vec2(400, 300), {}, {{"gold", Value(0)}}));
    EXPECT_EQ(scene->getGold() - before, 7) << "a kill that no bullet made pays nothing";
    GVStageServices::uninstall(scene);
}

}  // namespace
}  // namespace melee_test
