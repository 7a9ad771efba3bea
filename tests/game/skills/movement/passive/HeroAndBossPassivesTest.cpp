// Hero and boss passives: Aster's dropped projectiles, Dallas's burning
// sprint, Brella pacing behind her companion, and the quest event of the two
// underground bosses.
#include "../MovementTestSupport.h"
#include "game/bullets/GVBullet.h"
#include "game/core/GVStage.h"
#include "game/level/GVStageLayers.h"
#include "game/skills/movement/passive/GVHeroAndBossPassives.h"
#include "game/skills/movement/passive/GVHeroPassives.h"
#include "game/skills/special/SkillBrellaSpawnBoss.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnitFactory.h"
#include "game/units/GVUnitFlying.h"

namespace movement_test {
namespace {

// Each test builds its boss or hero with the skill record under test, fetches the skill through
// skillOf and either starts it directly or lets the clock run it. Effects are read where they
// surface: bullets among the children of the top layer, Dallas's animation prefix and trail
// objects, Brella's speed factor, and the recorded quest event. Tests that need Dallas use a
// derived fixture which builds him ready to sprint. Skills that depend on a second object, such as
// a layer or a companion, are given it before they start.
class HeroAndBossPassivesTest : public MovementTest {};

TEST_F(HeroAndBossPassivesTest, AsterDropsFromHeightOverItsTargetPointOnlyWhileHoveringIdle) {
    // The drops are looked up among this layer's children, so it must be set on the scene before
    // the skill starts.
    GVLayerTop* top = GVLayerTop::create();
    scene->addChild(top);
    scene->setLayerTop(top);
    const ValueMap passive{{"key", Value("aster_passive")},
                           {"type", Value(2)},
                           {"cooldown_override", Value(true)},
                           {"width", Value(60.0f)},
                           {"height_offset", Value(20.0f)},
                           {"height", Value(150.0f)},
                           {"proyectile", Value(ValueMap{{"type", Value("point_to_point")},
                                                         {"move_duration", Value(5.0f)}})}};
    // Made through the factory because the test needs the flying type for setIdleLoopRunning. The
    // cast yields null if the factory built another kind of unit.
    auto* aster = dynamic_cast<GVUnitFlying*>(GVUnitFactory::getInstance()->createUnitWithConfig(
        "aster", ValueMap{{"health", Value(100)}, {"walk_type", Value(0)},
                          {"skills", Value(ValueVector{Value(passive)})}},
        nullptr, 1, 0, 0, 1, Vec2(400, 300)));
    ASSERT_NE(aster, nullptr);
    layer->addUnitToLayer(aster);
    auto* skill = skillOf<GVSkillHeroAsterPassive>(aster, "aster_passive");
    ASSERT_NE(skill, nullptr);
    // The idle loop flag is switched by hand, and canStart is asked in both states with nothing
    // else changed, so the flag alone decides the answer.
    aster->setIdleLoopRunning(false);
    EXPECT_FALSE(skill->canStart()) << "not hovering idle";
    aster->setIdleLoopRunning(true);
    ASSERT_TRUE(skill->canStart());

    // Five starts with no time between them give five samples of the random aim point, all still
    // at their starting position and opacity.
    for (int drop = 0; drop < 5; ++drop) skill->start();
    std::vector<GVBullet*> drops;
    // The layer may hold other nodes, so bullets are picked out by type.
    for (engine::Node* child : top->getChildren()) {
        if (auto* bullet = dynamic_cast<GVBullet*>(child)) drops.push_back(bullet);
    }
    ASSERT_EQ(drops.size(), 5u);
    for (GVBullet* bullet : drops) {
        // Aster stands at (400, 300), so with "width" 60 and "height_offset" 20 the aim lies
        // within x 340 to 460 and y 280 to 320. The drop begins at the aim's x but at a fixed y of
        // 300 + 150 = 450, whatever the aim's own y is.
        const Vec2 aim = bullet->getTarget()->getPosition();
        EXPECT_LE(std::abs(aim.x - 400.0f), 60.0f);
        EXPECT_LE(std::abs(aim.y - 300.0f), 20.0f);
        EXPECT_NEAR(bullet->getPositionX(), aim.x, 0.01f) << "straight above its point";
        EXPECT_NEAR(bullet->getPositionY(), 450.0f, 0.01f) << "from its height";
        EXPECT_EQ(bullet->getOpacity(), 0);
    }
    // The flight lasts 5 s, so after 0.35 s the bullets are still on their way and the stored
    // pointers can be read.
    runFor(0.35f);
    EXPECT_EQ(drops.front()->getOpacity(), 255) << "faded in";
}

// Builds Dallas standing at home with his sprint ready. Both pointers belong to the latest
// makeDallas call, so a test that calls it again must not keep the old ones.
class DallasPeelOutTest : public HeroAndBossPassivesTest {
protected:
    void SetUp() override {
        HeroAndBossPassivesTest::SetUp();
        // A failed ASSERT inside a helper returns from that helper alone. This wrapper ends the
        // set-up too, so that it does not carry on with a null skill.
        ASSERT_NO_FATAL_FAILURE(makeDallas(Value(fxProbe())));
    }
    void makeDallas(const Value& trail) {
        dallas = unitAt(1, Vec2(200, 300),
                        {Value(ValueMap{{"key", Value("dallas_burning_peel_out")},
                                        {"cooldown", Value(2.0f)},
                                        {"first_cooldown_clear", Value(true)},
                                        {"trail_time", Value(1.0f)},
                                        {"seconds_between_trail", Value(0.25f)},
                                        {"walk_animation_prefix", Value("fire_")},
                                        {"trail", trail}})});
        // His home is where he already stands, so he has nowhere to walk until sendOff moves it.
        // "first_cooldown_clear" makes the sprint available after these first steps, despite the 2
        // s cooldown.
        dallas->setHomePoint(Vec2(200, 300));
        peelOut = skillOf<SkillDallasBurningPeelOut>(dallas, "dallas_burning_peel_out");
        ASSERT_NE(peelOut, nullptr);
        runFor(2.0f * GVGameplayScene::FIXED_STEP);
    }
    // Sends him far away and sets the sprint off, as a move order does.
    bool sendOff() {
        // 1800 away, too far to arrive during a test, so the walk does not end the sprint. The
        // order matters: the trigger is refused while he stands, so he must be walking before it
        // is called.
        dallas->setHomePoint(Vec2(2000, 300));
        dallas->walkFree();
        return peelOut->manualTrigger();
    }
    GVUnit* dallas = nullptr;
    SkillDallasBurningPeelOut* peelOut = nullptr;
};

TEST_F(DallasPeelOutTest, SprintsForItsTimeLayingTheTrailThenWaitsForItsCooldown) {
    EXPECT_FALSE(peelOut->arePartsHidden()) << "ready: the parts show";
    EXPECT_FALSE(peelOut->manualTrigger()) << "only as he sets off";
    ASSERT_TRUE(sendOff());
    EXPECT_TRUE(peelOut->isSprinting());
    EXPECT_TRUE(peelOut->arePartsHidden());
    EXPECT_EQ(dallas->getAnimationPrefix(), "fire_");
    // Trails fall due at 0.25, 0.5 and 0.75 s, which makes three. The run stops short of 1.0 s,
    // where the sprint ends.
    runFor(0.9f);
    EXPECT_TRUE(peelOut->isSprinting());
    EXPECT_EQ(effects.size(), 3u) << "one trail every 0.25 s";
    // At 1.1 s the sprint of 1.0 s is over and the prefix is cleared, but the parts stay hidden:
    // they show that the skill is ready, not that he has stopped sprinting.
    runFor(0.2f);
    EXPECT_FALSE(peelOut->isSprinting());
    EXPECT_EQ(dallas->getAnimationPrefix(), "");
    EXPECT_TRUE(peelOut->arePartsHidden());
    EXPECT_FALSE(sendOff()) << "cooling down";
    // Reaches 3.1 s after the start, past the 1 s sprint and the 2 s cooldown together.
    runFor(2.0f);
    EXPECT_FALSE(peelOut->arePartsHidden()) << "ready again";
}

// A trail list entry placed by its "position" and naming no layer is shown
// on the entities layer, as the single trail is.
TEST_F(DallasPeelOutTest, ATrailEntryWithoutALayerIsShownOnTheEntitiesLayer) {
    std::vector<GVCommonObject*> made;
    GVCommonObjectFactory::getInstance()->registerObject(
        "test_trail", [&made](ValueMap record, Vec2 at, GVTarget* target, GVGameObject* source) {
            GVCommonObject* object = GVCommonObject::create(std::move(record), at, target, source);
            if (object != nullptr) {
                // Holds a reference of the test's own, so the recorded pointers stay valid even if
                // the stage drops the objects. The loop at the end releases them.
                object->retain();
                made.push_back(object);
            }
            return object;
        });
    const ValueMap entry{{"key", Value("test_trail")}, {"position", Value(ValueMap{{"x", Value(50)}, {"y", Value(60)}})}};
    // The Dallas from the set-up carries a single trail record, so he is replaced by one whose
    // trail is a list.
    dallas->removeFromGame();
    ASSERT_NO_FATAL_FAILURE(makeDallas(Value(ValueVector{Value(entry)})));
    ASSERT_TRUE(sendOff());
    // Just past the first trail, due at 0.25 s.
    runFor(0.3f);
    // The creator captures a local list by reference while the factory outlives the test. It is
    // replaced before the checks below, since a failed ASSERT returns at once.
    GVCommonObjectFactory::getInstance()->registerObject("test_trail", {});
    // Without this, an empty list would let the loop below pass with no object checked.
    ASSERT_FALSE(made.empty());
    engine::Node* entities = GVUtils::getLayerByName("entities");
    ASSERT_NE(entities, nullptr);
    for (GVCommonObject* object : made) {
        EXPECT_EQ(object->getParent(), entities);
        EXPECT_EQ(object->getPosition(), Vec2(50, 60));
        object->release();
    }
}

TEST_F(DallasPeelOutTest, EndsEarlyWhenHeStops) {
    ASSERT_TRUE(sendOff());
    // Stops him before the first trail at 0.25 s, which is why no effect is expected. The two
    // steps that follow give the skill time to notice that he no longer walks.
    runFor(0.1f);
    dallas->stopWalking();
    runFor(2.0f * GVGameplayScene::FIXED_STEP);
    EXPECT_FALSE(peelOut->isSprinting());
    EXPECT_EQ(dallas->getAnimationPrefix(), "");
    EXPECT_TRUE(effects.empty());
}

TEST_F(HeroAndBossPassivesTest, BrellaWaitsForHerCompanionThenSlowsAsItComesClose) {
    GVUnit* brella = unitAt(
        0, level_test::nodePoint(0, 10),
        {Value(ValueMap{{"key", Value("spawner_boss_brella")}, {"type", Value(2)}}),
         Value(ValueMap{{"key", Value("brella_movement")},
                        {"type", Value(2)},
                        {"minimum_nodes_to_dreadfur", Value(2)},
                        {"speed_loss_nodes_start", Value(6)},
                        {"initial_nodes_distance_wait", Value(4)}})});
    // The pacing is measured in path nodes, so the path position is set explicitly and not left to
    // follow from the coordinates.
    brella->setPathPosition(gvDataPath{0, 0, 10});
    GVUnit* companion = unitAt(0, level_test::nodePoint(0, 13));
    auto* summoning = skillOf<SkillBrellaSpawnBoss>(brella, "spawner_boss_brella");
    auto* pacing = skillOf<SkillBrellaPassiveMovement>(brella, "brella_movement");
    ASSERT_NE(summoning, nullptr);
    ASSERT_NE(pacing, nullptr);
    // The companion is handed to the summoning skill, and the pacing skill is not told of it
    // directly: both must sit on the same unit for the pacing to work.
    summoning->setSpawnedBoss(companion);
    // Rows run on one skill, so their order counts. At 3 ahead she still waits for the initial 4,
    // although the slope alone would give (3 - 2) / (6 - 2) = 0.25. Once released, the factor
    // follows that slope: 4 gives 0.5 and 5 gives 0.75. From 6 nodes on it is held at 1, and at 2
    // or fewer it is 0.
    struct Step {
        int ahead;
        float factor;
    } steps[] = {{3, 0.0f}, {4, 0.5f}, {5, 0.75f}, {8, 1.0f}, {2, 0.0f}, {1, 0.0f}};
    for (const Step& step : steps) {
        companion->setPathPosition(gvDataPath{0, 0, 10 + step.ahead});
        pacing->start();
        EXPECT_FLOAT_EQ(brella->getSpeedFactor(), step.factor) << step.ahead << " nodes ahead";
    }
}

TEST_F(HeroAndBossPassivesTest, TheQuestEventComesWithTheSecondBossDeathOnly) {
    const ValueMap quest{{"key", Value("underground_bosses_death_achievement")}, {"type", Value(2)}};
    GVUnit* brella = unitAt(0, Vec2(200, 300), {Value(quest)});
    GVUnit* dreadfur = unitAt(0, Vec2(300, 300), {Value(quest)});
    // The names are set before any damage, and the second boss goes by the name of its dead form.
    brella->setName("brella");
    dreadfur->setName("dreadfur_dead");
    // The list is held by reference and taken before the first death, so events that come later
    // appear in it.
    std::vector<void*>& quests = record("quest_defeat_underground_bosses");
    // 1000 damage against 100 health kills in a single hit, with no time needed in between.
    dreadfur->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    EXPECT_TRUE(quests.empty()) << "the first boss down";
    brella->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    EXPECT_EQ(quests.size(), 1u);
}

}  // namespace
}  // namespace movement_test
