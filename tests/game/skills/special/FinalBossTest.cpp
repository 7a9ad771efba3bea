// The last stage's boss fight: the spawner skill on its stage object, the
// boss's mecha teleport and its wave skills.
#include "BossTestSupport.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/Director.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/stage/COFinalBossSpawner.h"
#include "game/skills/special/SkillFinalBoss.h"
#include "game/skills/special/SkillFinalBossThirdWave.h"

namespace boss_test {
namespace {

// Two-path stage on which the boss skills are driven by hand. A test sets the wave number, starts
// or executes a skill itself, steps time with runFor and then looks units up by name. The second
// path is needed because the boss's second form enters on path 1, and because drops and
// reinforcements are spread over several paths.
class FinalBossTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        // Path 1 runs 100 points above path 0.
        loadPaths({level_test::pathRecord(40, {}, 0.0f, 100.0f)});
    }
    // The stage object with the spawner skill, at (500, 400).
    SkillCOFinalBossSpawn* placeSpawner() {
        // The record names only the first form. The name finalboss_hadron, which the tests look
        // for from wave five on, is not set here.
        const ValueMap record{
            {"key", Value("final_boss_spawner")},
            {"skills", Value(ValueVector{Value(skillRecord(
                           "skill_co_final_boss_spawn",
                           {{"unit", Value("final_boss")},
                            {"run_on_events", Value(ValueVector{Value("on_wave")})}}))})}};
        GVCommonObject* spawner =
            GVCommonObjectFactory::getInstance()->createObject(record, Vec2(500, 400), nullptr, nullptr);
        EXPECT_NE(dynamic_cast<COFinalBossSpawner*>(spawner), nullptr);
        // EXPECT_NE records a failure but carries on, so null has to be returned before the object
        // is used. Callers assert on the result, which also covers an object that was built
        // without the skill.
        if (spawner == nullptr) return nullptr;
        layer->addChild(spawner);
        return dynamic_cast<SkillCOFinalBossSpawn*>(spawner->getSkill("skill_co_final_boss_spawn"));
    }
    void atWave(int wave, GVSkill* skill) {
        // The number has to be set before the start, since the spawner acts on the wave that is
        // current when it starts. Starting it directly means no wave event has to be sent. Pass
        // the same skill for successive waves: it holds the boss it spawned earlier.
        scene->setCurrentWaveNumber(wave);
        skill->start();
    }
    static float sequenceLength(engine::FiniteTimeAction* action) { return action->getDuration(); }
};

// Follows one spawner through five waves. Wave one brings the boss, waves two to four change
// nothing, and wave five starts his teleport, removes him about 2 s later and brings the second
// form about 1 s after that.
TEST_F(FinalBossTest, TheBossComesOnWaveOneAndHisSecondFormOnWaveFive) {
    // The type gets a probe skill named teleport_start, so the test can count how often the
    // spawner starts it.
    addUnitType("final_boss", 500,
                {{"skills", Value(ValueVector{Value(skillRecord("spawn")),
                                              Value(gameplay_test::skill("teleport_start"))})}});
    SkillCOFinalBossSpawn* spawner = placeSpawner();
    ASSERT_NE(spawner, nullptr);

    atWave(1, spawner);
    GVUnit* boss = spawner->getSpawnedBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getName(), "final_boss");
    EXPECT_EQ(boss->getPosition(), Vec2(500, 400));
    EXPECT_EQ(unitsNamed(0, "final_boss").size(), 1u);

    for (int wave : {2, 3, 4}) {
        atWave(wave, spawner);
        // 3.5 s is longer than the roughly 3 s the change of form takes, so a change wrongly begun
        // in one of these waves would show up before the checks.
        runFor(3.5f);
        EXPECT_EQ(spawner->getSpawnedBoss(), boss) << "wave " << wave;
        EXPECT_EQ(unitsNamed(0, "final_boss").size(), 1u) << "wave " << wave;
        EXPECT_TRUE(unitsNamed(0, "finalboss_hadron").empty()) << "wave " << wave;
    }

    // The probe is fetched while the boss still stands, and its counter is read straight after the
    // start, before the boss is removed.
    auto* teleport = static_cast<gameplay_test::ProbeSkill*>(boss->getSkill("teleport_start"));
    atWave(5, spawner);
    EXPECT_EQ(teleport->starts, 1);
    // The checks bracket both delays: 1.9 s and 2.1 s lie either side of the boss leaving at 2 s,
    // and 2.9 s and 3.1 s lie either side of the second form entering at 3 s.
    runFor(1.9f);
    EXPECT_EQ(spawner->getSpawnedBoss(), boss) << "still there before 2 s";
    runFor(0.2f);
    EXPECT_EQ(spawner->getSpawnedBoss(), nullptr);
    EXPECT_TRUE(unitsNamed(0, "final_boss").empty());
    runFor(0.8f);
    EXPECT_TRUE(unitsNamed(0, "finalboss_hadron").empty()) << "the second form waits 1 s";
    runFor(0.2f);
    const std::vector<GVUnit*> second = unitsNamed(0, "finalboss_hadron");
    ASSERT_EQ(second.size(), 1u);
    const gvDataPath entered = second[0]->getPathPosition(false, 0);
    EXPECT_EQ(entered.path, 1);
    EXPECT_EQ(entered.subpath, 0);
    EXPECT_NEAR(entered.node, 33, 1) << "node 33, or one on after a few steps' walk";
    EXPECT_GT(scene->getActionManager()->getNumberOfRunningActionsInTarget(scene), 0u)
        << "the scene shakes";
    // The length is checked on a freshly made action, because the one already running on the scene
    // has used up part of its time.
    EXPECT_NEAR(sequenceLength(SkillCOFinalBossSpawn::createLandingShake()), 4.4333f, 1e-3f);
}

// Wave five must not depend on a living boss: with nobody to teleport away, exactly one second
// form still has to enter.
TEST_F(FinalBossTest, ABossKilledBeforeWaveFiveLeavesTheSecondFormToEnterAlone) {
    addUnitType("final_boss", 50);
    SkillCOFinalBossSpawn* spawner = placeSpawner();
    ASSERT_NE(spawner, nullptr);
    atWave(1, spawner);
    GVUnit* boss = spawner->getSpawnedBoss();
    ASSERT_NE(boss, nullptr);
    // 1000 damage against 50 health kills the boss outright, and the wait that follows lets the
    // death play on before wave five starts.
    boss->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    runFor(1.5f);

    atWave(5, spawner);
    // 3.1 s is the same total wait after which the second form is present when the boss is alive.
    runFor(3.1f);
    EXPECT_EQ(unitsNamed(0, "finalboss_hadron").size(), 1u);
}

// The first part checks where the boss lands and when he is hidden and inactive. The second checks
// the two health thresholds and the limit of two teleports.
TEST_F(FinalBossTest, MechaTeleportPullsTheBossBackTwiceThenStops) {
    const struct {
        int node;
        int distance;
        int landing;
        // Landing is the start node less the distance, but not below 0: 10 - 15 gives 0 and 20 - 5
        // gives 15. The last number is the node index the boss has after the jump, which is one
        // past the landing at 15 but still 0 at the start of the path.
        int next;
    } cases[] = {{10, 15, 0, 0}, {20, 5, 15, 16}};
    for (const auto& c : cases) {
        GVUnit* boss = onPath(0, 0, 0, c.node,
                              {Value(skillRecord("skill_final_boss_mecha_teleport",
                                                 {{"nodes_distance", Value(c.distance)},
                                                  {"teleport_duration", Value(0.5f)},
                                                  {"max_health_percentage", Value(0.5f)},
                                                  {"second_max_health_percentage", Value(0.25f)}}))});
        auto* teleport = skillOf<SkillFinalBossMechaTeleport>(boss, "skill_final_boss_mecha_teleport");
        ASSERT_NE(teleport, nullptr);
        teleport->start();
        // The node index changes and the boss turns inactive within start itself; no time has
        // passed yet.
        EXPECT_EQ(boss->getNodeIndex(), c.next) << "from node " << c.node;
        EXPECT_FALSE(boss->isActive());
        // At 0.1 s the boss is hidden and already stands at the landing point, so the move itself
        // is not seen. At 0.6 s the teleport_duration of 0.5 s is over and he is visible and
        // active again.
        runFor(0.1f);
        EXPECT_FALSE(boss->isVisible());
        EXPECT_EQ(boss->getPosition(), level_test::nodePoint(0, c.landing)) << "from node " << c.node;
        runFor(0.5f);
        EXPECT_TRUE(boss->isVisible());
        EXPECT_TRUE(boss->isActive());
        EXPECT_EQ(boss->getRallyPoint(), level_test::nodePoint(0, c.landing)) << "holds where it landed";
    }

    // A new boss is used here because the earlier ones have already spent a teleport, and the
    // count decides which threshold applies.
    GVUnit* boss = onPath(0, 0, 0, 30,
                          {Value(skillRecord("skill_final_boss_mecha_teleport",
                                             {{"type", Value(1)},
                                              {"cooldown_override", Value(true)},
                                              {"nodes_distance", Value(5)},
                                              {"max_health_percentage", Value(0.5f)},
                                              {"second_max_health_percentage", Value(0.25f)}}))});
    auto* teleport = skillOf<SkillFinalBossMechaTeleport>(boss, "skill_final_boss_mecha_teleport");
    // 40 health has to lie below half but above a quarter of the boss's full health. It therefore
    // allows the first teleport and refuses the second, which 20 health then allows.
    boss->setHealth(40);
    ASSERT_TRUE(teleport->canStart());
    teleport->start();
    runFor(0.2f);
    EXPECT_FALSE(teleport->canStart()) << "the second threshold is a quarter";
    boss->setHealth(20);
    ASSERT_TRUE(teleport->canStart());
    teleport->start();
    runFor(0.2f);
    EXPECT_EQ(teleport->getTeleportCount(), 2);
    // A dummy skill has nothing left to do, so health lost after the second teleport cannot bring
    // a third.
    EXPECT_TRUE(teleport->isDummy()) << "two teleports at most";
}

// Each run takes the next entry of unit_paths as the lane of its units. The skill ends at
// max_spawns or at the end of the list, whichever comes first.
TEST_F(FinalBossTest, FourthWaveReinforcementsTakeTheirLanesInTurn) {
    auto fourthWave = [this](int node, ValueMap extra) {
        extra["unit"] = "reinforcement";
        extra["cooldown_override"] = true;
        GVUnit* boss =
            onPath(0, 0, 0, node, {Value(skillRecord("skill_final_boss_fourth_wave", std::move(extra)))});
        return skillOf<SkillFinalBossFourthWave>(boss, "skill_final_boss_fourth_wave");
    };
    auto runUntilDone = [this](SkillFinalBossFourthWave* skill) {
        std::vector<int> lanes;
        // The limit of three runs keeps the loop finite if the skill never turns into a dummy. It
        // also exceeds the two runs expected at most, so an extra run would add a lane and fail
        // the comparison.
        for (int run = 0; run < 3 && !skill->isDummy(); ++run) {
            // execAction is called directly, so neither canStart nor a cast animation comes
            // between the runs.
            skill->execAction();
            for (GVUnit* unit : unitsNamed(0, "reinforcement")) {
                lanes.push_back(unit->getLane());
                // Removing each unit once its lane is noted keeps it out of the next run's search,
                // which would otherwise count it twice.
                unit->remove(false);
            }
        }
        return lanes;
    };
    // The wave is the only thing changed between the two canStart checks, so it alone explains the
    // different answers.
    scene->setCurrentWaveNumber(3);
    SkillFinalBossFourthWave* inTurn = fourthWave(
        20, {{"unit_paths", Value(ValueVector{Value(0), Value(2)})}, {"max_spawns", Value(2)}});
    ASSERT_NE(inTurn, nullptr);
    EXPECT_FALSE(inTurn->canStart()) << "wave 3";
    scene->setCurrentWaveNumber(4);
    EXPECT_TRUE(inTurn->canStart());
    // Run one uses lane 0 and run two uses lane 2, which reaches max_spawns 2 and ends the loop
    // before a third run.
    EXPECT_EQ(runUntilDone(inTurn), (std::vector<int>{0, 2}));
    EXPECT_TRUE(inTurn->isDummy());

    // A lane list shorter than the runs ends them where it ends.
    SkillFinalBossFourthWave* shortList =
        fourthWave(22, {{"unit_paths", Value(ValueVector{Value(1)})}, {"max_spawns", Value(3)}});
    ASSERT_NE(shortList, nullptr);
    EXPECT_EQ(runUntilDone(shortList), (std::vector<int>{1}));
    EXPECT_TRUE(shortList->isDummy());
}

// One run asks for three units over three paths, but entry points less than 100 apart may not both
// be used. Paths 0 and 1 are exactly 100 apart and count as far enough.
TEST_F(FinalBossTest, FourthWaveEntryPointsCloserThanAHundredGiveOneUnit) {
    // Path 2 enters 80 points above path 1, 180 above path 0.
    loadPaths({level_test::pathRecord(40, {}, 0.0f, 180.0f)});
    scene->setCurrentWaveNumber(4);
    GVUnit* boss = onPath(0, 0, 0, 20,
                          {Value(skillRecord("skill_final_boss_fourth_wave",
                                             {{"unit", Value("reinforcement")},
                                              {"unit_amount", Value(3)},
                                              {"unit_paths", Value(ValueVector{Value(0)})}}))});
    auto* skill = skillOf<SkillFinalBossFourthWave>(boss, "skill_final_boss_fourth_wave");
    ASSERT_NE(skill, nullptr);
    skill->execAction();
    const std::vector<GVUnit*> spawned = unitsNamed(0, "reinforcement");
    ASSERT_EQ(spawned.size(), 2u) << "paths 1 and 2 are 80 apart: one of them is left out";
    // Path 0 is at least 100 from both others, so it is part of either possible result: paths 0
    // and 1, or paths 0 and 2.
    EXPECT_TRUE(spawned[0]->getPathIndex() == 0 || spawned[1]->getPathIndex() == 0);
    // The count goes up once per run, not once per unit, although two units came in.
    EXPECT_EQ(skill->getRunCount(), 1);
}

// Covers both ways of choosing the node: straight from the minimum and maximum, or counted back
// from the boss's own node when use_relative_node_spawn is set.
TEST_F(FinalBossTest, ThirdWaveDropsOnTheListedPlaces) {
    scene->setCurrentWaveNumber(3);
    const ValueMap common{{"spawnable_paths", Value(ValueVector{Value(0), Value(1)})},
                          {"spawnable_sub_paths", Value(ValueVector{Value(0), Value(2)})},
                          {"spawn_minimum_node", Value(10)},
                          {"spawn_maximum_node", Value(20)}};
    ValueMap relative = common;
    // Both skills share one key, so the second needs an id of its own to be found by getSkill.
    relative["id"] = "relative";
    relative["use_relative_node_spawn"] = true;
    // Equal bounds leave one possible offset, which makes the result exact.
    relative["spawn_minimum_node"] = 15;
    relative["spawn_maximum_node"] = 15;
    GVUnit* boss = onPath(0, 0, 0, 12,
                          {Value(skillRecord("skill_final_boss_third_wave", common)),
                           Value(skillRecord("skill_final_boss_third_wave", relative))});
    auto* drops = skillOf<SkillFinalBossThirdWave>(boss, "skill_final_boss_third_wave");
    ASSERT_NE(drops, nullptr);
    // The place may differ from call to call, so many draws are checked against the limits instead
    // of one against a fixed value. Subpath 1 and nodes outside 10 to 20 must never come up.
    for (int i = 0; i < 40; ++i) {
        const gvDataPath place = drops->chooseDropPoint();
        EXPECT_TRUE(place.path == 0 || place.path == 1);
        EXPECT_TRUE(place.subpath == 0 || place.subpath == 2);
        EXPECT_GE(place.node, 10);
        EXPECT_LE(place.node, 20);
    }

    auto* behind = dynamic_cast<SkillFinalBossThirdWave*>(boss->getSkill("relative"));
    ASSERT_NE(behind, nullptr);
    // 12 - 15 would be -3, and the result is held at the first node, 0.
    EXPECT_EQ(behind->chooseDropPoint().node, 0) << "node 12 less 15";
}

// With one path, one subpath and equal node bounds, each drop has a single possible place: path 1,
// subpath 2, node 14. The data written into the projectile and its start height can then be
// checked exactly.
TEST_F(FinalBossTest, ThirdWaveProjectilesCarryTheirPlaceAndTheFirstCastIsTheLargest) {
    scene->setCurrentWaveNumber(3);
    const ValueMap decal{{"fx", Value(ValueMap{{"key", Value("fx_probe")}})}};
    GVUnit* boss = onPath(
        0, 0, 0, 12,
        {Value(skillRecord("skill_final_boss_third_wave",
                           {{"spawnable_paths", Value(ValueVector{Value(1)})},
                            {"spawnable_sub_paths", Value(ValueVector{Value(2)})},
                            {"spawn_minimum_node", Value(14)},
                            {"spawn_maximum_node", Value(14)},
                            {"cooldown_override", Value(true)},
                            {"unit_amount_at_wave_start", Value(3)},
                            {"unit_amount_during_wave", Value(1)},
                            {"indicator", Value(ValueVector{Value(fxProbe())})},
                            {"proyectile", Value(arrow({{"decal", Value(ValueVector{Value(decal)})}}))}}))});
    auto* drops = skillOf<SkillFinalBossThirdWave>(boss, "skill_final_boss_third_wave");
    ASSERT_NE(drops, nullptr);
    GVBullet* drop = drops->launchDrop();
    ASSERT_NE(drop, nullptr);
    // The skill adds the chosen place to the fx record inside each decal, so the effect left on
    // the ground can follow the path. The record passed in held only a key.
    const ValueMap& fx =
        drop->getData().at("decal").asValueVector()[0].asValueMap().at("fx").asValueMap();
    EXPECT_TRUE(fx.at("with_path").asBool());
    EXPECT_EQ(fx.at("path_index").asInt(), 1);
    EXPECT_EQ(fx.at("subpath_index").asInt(), 2);
    EXPECT_EQ(fx.at("node_index").asInt(), 14);
    const Vec2 ground = scene->getPathNodePosition(1, 2, 14);
    // The list must hold just the indicator: the decal's own effect belongs to the landing, and
    // the projectile is still in the air.
    EXPECT_EQ(effects, (std::vector<Vec2>{ground})) << "the indicator marks the spot";
    const float height = engine::Director::getInstance()->getWinSize().height;
    EXPECT_NEAR(drop->getPositionY(), ground.y + height + 50.0f, 1.0f);

    // The drop launched by hand is counted in before, and it does not use up the larger first
    // cast.
    const size_t before = projectiles().size();
    drops->execAction();
    runFor(0.1f);
    EXPECT_EQ(projectiles().size(), before + 3) << "the first cast";
    drops->execAction();
    runFor(0.1f);
    // 3 from the first cast and 1 from the second make before + 4. The sum holds only while none
    // of the earlier projectiles has landed, hence the short waits.
    EXPECT_EQ(projectiles().size(), before + 4) << "every later cast";
}

// The two skills differ in their id and in ignore_wave_number alone. They are asked whether they
// can start but never started, so no answer is affected by an earlier cast.
TEST_F(FinalBossTest, WaveSkillsActOnlyInTheirWave) {
    GVUnit* boss = onPath(0, 0, 0, 12,
                          {Value(skillRecord("skill_final_boss_third_wave",
                                             {{"type", Value(1)}, {"cooldown_override", Value(true)}})),
                           Value(skillRecord("skill_final_boss_third_wave",
                                             {{"id", Value("any")},
                                              {"type", Value(1)},
                                              {"cooldown_override", Value(true)},
                                              {"ignore_wave_number", Value(true)}}))});
    GVSkill* third = boss->getSkill("skill_final_boss_third_wave");
    GVSkill* any = boss->getSkill("any");
    ASSERT_NE(third, nullptr);
    ASSERT_NE(any, nullptr);
    for (int wave : {1, 2, 3, 4}) {
        scene->setCurrentWaveNumber(wave);
        EXPECT_EQ(third->canStart(), wave == 3) << "wave " << wave;
        EXPECT_TRUE(any->canStart()) << "wave " << wave;
    }
}

}  // namespace
}  // namespace boss_test
