/*
 * Checks missiles that launch, turn and then home in, the smoke of the lena_missile kind, and
 * where particle trails are placed. The turning tests step a bullet through its phases in order
 * and time each one. The smoke and trail tests fly a bullet for a short while and look at the
 * probe objects it left behind.
 */
#include "FlightTestSupport.h"
#include "game/bullets/GVBulletLaunchAndTurn.h"
#include "game/level/GVStageLayers.h"

namespace bullets_test {
namespace {

using LaunchAndTurn = FlightTest;

// Before the random variation these defaults give a launch of 60 / 300 = 0.2 s. Keys that are
// passed in win.
ValueMap missile(ValueMap extra = {}) {
    extra["type"] = "launch_and_turn";
    if (!extra.count("launch_speed")) extra["launch_speed"] = 300;
    if (!extra.count("launch_distance")) extra["launch_distance"] = 60;
    return extra;
}

GVTarget* at(Vec2 point) { return GVTarget::createWithPosition(point, false); }

// Steps until the phase changes from `phase`; answers the seconds spent.
float timeIn(GVBulletLaunchAndTurn* bullet, int phase) {
    int count = 0;
    // Also stops when the bullet is removed, which is how the homing phase ends. The cap of 1000
    // steps, nearly 17 s, keeps a phase that never ends from hanging the test.
    while (bullet->getPhase() == phase && bullet->isInitialised() && count < 1000) {
        bullet->update(GVGameplayScene::FIXED_STEP);
        ++count;
    }
    // Time is counted in whole steps of 1/60 s, so callers have to allow for about a step of
    // error.
    return static_cast<float>(count) * GVGameplayScene::FIXED_STEP;
}

// The values are random, so twenty bullets are made and only the bounds are checked: 1.0 gives
// 0.85 to 1.15 and 600 gives 510 to 690.
TEST_F(LaunchAndTurn, LaunchAngleAndSpeedVaryByFifteenPercent) {
    for (int i = 0; i < 20; ++i) {
        auto* bullet = static_cast<GVBulletLaunchAndTurn*>(
            create(missile(ValueMap{{"launch_angle", Value(1.0f)}, {"launch_speed", Value(600)}}),
                   Vec2::ZERO, at(Vec2(300, 0))));
        ASSERT_NE(bullet, nullptr);
        EXPECT_GE(bullet->getLaunchAngle(), 0.85f);
        EXPECT_LE(bullet->getLaunchAngle(), 1.15f);
        EXPECT_GE(bullet->getSpeed(), 510.0f);
        EXPECT_LE(bullet->getSpeed(), 690.0f);
    }
}

// Turning ends at whichever comes first, facing the target to within 20 degrees or having turned
// by max_turn. At 300 degrees a second that is 160 / 300 = 0.53 s or 90 / 300 = 0.3 s.
TEST_F(LaunchAndTurn, TurnsUntilFacingOrUntilTheMaximumTurn) {
    struct Case {
        const char* name;
        ValueMap keys;
        float seconds;  // time spent turning
    };
    const std::vector<Case> cases = {
        // From facing away to within 20 degrees: 160 degrees at 300 a second.
        {"target behind", ValueMap{}, 160.0f / 300.0f},
        {"max turn 90", ValueMap{{"max_turn", Value(90)}}, 90.0f / 300.0f},
    };
    for (const Case& c : cases) {
        auto* bullet = static_cast<GVBulletLaunchAndTurn*>(
            create(missile(c.keys), Vec2::ZERO, at(Vec2(-400, 60))));
        ASSERT_NE(bullet, nullptr) << c.name;
        // The homing phase ends with the bullet's removal, and the test still asks about it
        // afterwards.
        bullet->retain();
        // Runs out the launch phase; its length is not checked, as the launch speed varies at
        // random.
        timeIn(bullet, GVBulletLaunchAndTurn::Launch);
        ASSERT_EQ(bullet->getPhase(), GVBulletLaunchAndTurn::Turn) << c.name;
        // The tolerance is a little more than two steps.
        EXPECT_NEAR(timeIn(bullet, GVBulletLaunchAndTurn::Turn), c.seconds, 0.04f) << c.name;
        EXPECT_EQ(bullet->getPhase(), GVBulletLaunchAndTurn::Homing) << c.name;
        EXPECT_TRUE(drawsAtItsPosition(bullet)) << c.name;
        timeIn(bullet, GVBulletLaunchAndTurn::Homing);
        EXPECT_FALSE(bullet->isInitialised()) << c.name << ": arrived and hit";
        bullet->release();
    }
}

// The rate's sign is the direction of the turn, and it is known as soon as the bullet is made. The
// aim at (-100, 0) gives 300 by default but -300 with rotation_to_destination, so it is that key
// that makes the target's side count.
TEST_F(LaunchAndTurn, TurnDirection) {
    struct Case {
        const char* name;
        ValueMap keys;
        Vec2 aim;
        float rate;
    };
    const std::vector<Case> cases = {
        {"default", ValueMap{}, Vec2(-100, 0), 300},
        {"reverse", ValueMap{{"reverse_rotation", Value(true)}}, Vec2(100, 0), -300},
        {"towards a target on the left", ValueMap{{"rotation_to_destination", Value(true)}},
         Vec2(-100, 0), -300},
        {"towards a target on the right", ValueMap{{"rotation_to_destination", Value(true)}},
         Vec2(100, 0), 300},
    };
    for (const Case& c : cases) {
        auto* bullet =
            static_cast<GVBulletLaunchAndTurn*>(create(missile(c.keys), Vec2::ZERO, at(c.aim)));
        EXPECT_FLOAT_EQ(bullet->getTurnRate(), c.rate) << c.name;
    }
}

}  // namespace
}  // namespace bullets_test

namespace bullets_test {
namespace {

class HeroMissile : public FlightTest {
protected:
    // The puffs made over `seconds` of a missile launched far away, each
    // with the time it was made.
    std::vector<std::pair<float, std::string>> puffs(ValueMap smoke, float seconds) {
        // At 60 a second a launch distance of 1000 takes over 16 s, so the half second the tests
        // watch lies well inside the launch.
        const ValueMap record{{"type", Value("lena_missile")},
                              {"launch_speed", Value(60)},
                              {"launch_distance", Value(1000)},
                              {"particle", Value(ValueMap{{"smoke", Value(smoke)}})}};
        GVBullet* bullet = create(record, Vec2::ZERO, GVTarget::createWithPosition(Vec2(500, 0), false));
        // ASSERT macros work only in functions that return nothing, so the null case is reported
        // here and left by the return below.
        EXPECT_NE(bullet, nullptr);
        std::vector<std::pair<float, std::string>> seen;
        if (bullet == nullptr) return seen;
        const float dt = GVGameplayScene::FIXED_STEP;
        // Half a step of slack keeps rounding in the summed time from dropping the last step.
        for (float t = dt; t < seconds + dt / 2; t += dt) {
            // Emptied before each step, so whatever is found afterwards was made in that step and
            // gets its time.
            made.clear();
            fly(bullet, dt);
            for (const std::string& name : made) seen.emplace_back(t, name);
        }
        return seen;
    }
};

// A delay of 0.2 and a cooldown of 0.1 give puffs at about 0.2, 0.3, 0.4 and 0.5 s, four in all.
// has_intercalate makes them alternate between object and object_swap, starting with object.
TEST_F(HeroMissile, SmokePuffsAfterItsDelayThenEveryCooldown) {
    const auto seen = puffs(ValueMap{{"delay", Value(0.2f)},
                                     {"cooldown", Value(0.1f)},
                                     {"object", Value(probe("a"))},
                                     {"object_swap", Value(probe("b"))},
                                     {"has_intercalate", Value(true)}},
                            0.5f);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0].first, 0.2f, 0.02f);
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i].first - seen[i - 1].first, 0.1f, 0.02f);
    }
    EXPECT_EQ(seen[0].second, "a");
    EXPECT_EQ(seen[1].second, "b");
    EXPECT_EQ(seen[2].second, "a");
    EXPECT_EQ(seen[3].second, "b");
}

// A cooldown of 0.1 would allow several puffs in half a second; is_init_particle must hold them to
// one.
TEST_F(HeroMissile, InitParticleLeavesExactlyOnePuff) {
    const auto seen = puffs(ValueMap{{"cooldown", Value(0.1f)},
                                     {"object", Value(probe("a"))},
                                     {"is_init_particle", Value(true)}},
                            0.5f);
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace bullets_test

namespace bullets_test {
namespace {

// A particle trail on a stage with a top layer.
class ParticleTrail : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        top = GVLayerTop::create();
        scene->addChild(top);
        // Being a child of the scene is not enough here: the layer is also registered, so that the
        // scene can hand it out as the top layer.
        scene->setLayerTop(top);
    }
    void TearDown() override {
        // Clears the scene's pointer first, while the scene is still there to be asked.
        scene->setLayerTop(nullptr);
        FlightTest::TearDown();
    }
    // The objects of kind "probe" among the node's children.
    static std::vector<GVGameObject*> probesIn(engine::Node* node) {
        std::vector<GVGameObject*> found;
        for (engine::Node* child : node->getChildren()) {
            auto* object = dynamic_cast<GVGameObject*>(child);
            // The bullet is a game object too and can be a child of the same node. The "name" key
            // from the probe record tells the particles apart from it.
            if (object != nullptr && object->getData().count("name")) found.push_back(object);
        }
        return found;
    }
    GVLayerTop* top = nullptr;
};

// An idle bullet's particle goes to the node that holds the bullet, a travelling one's to the top
// layer. The record's z becomes the puff's local z order, and with three subtypes the puff takes
// "1", stored as text.
TEST_F(ParticleTrail, ParticlesStandWithAnIdleBulletOrOnTheTopLayerAndTakeTheFirstSubtype) {
    ValueMap puff = probe("puff");
    puff["subtypes"] = 3;
    // The cooldown of 1 s is ten times the flight below, so just one puff can appear.
    const ValueMap particle{{"cooldown", Value(1.0f)}, {"z", Value(7)}, {"object", Value(puff)}};
    struct Case {
        const char* name;
        ValueMap record;
        bool withTarget;
    };
    const std::vector<Case> cases = {
        {"an idle bullet", ValueMap{{"type", Value("parabole")}, {"t1", Value(10)},
                                    {"step", Value(10)}, {"particle", Value(particle)}},
         false},
        {"a travelling missile", missile(ValueMap{{"particle", Value(particle)}}), true},
    };
    for (const Case& c : cases) {
        // Each case gets its own holder, so puffs left by one case cannot be counted in another.
        engine::Node* holder = engine::Node::create();
        layer->addChild(holder);
        GVBullet* bullet = create(c.record, Vec2::ZERO,
                                  c.withTarget ? at(Vec2(400, 0)) : nullptr);
        ASSERT_NE(bullet, nullptr) << c.name;
        holder->addChild(bullet);
        fly(bullet, 0.1f);
        engine::Node* expected = c.withTarget ? static_cast<engine::Node*>(top) : holder;
        const std::vector<GVGameObject*> puffs = probesIn(expected);
        ASSERT_EQ(puffs.size(), 1u) << c.name << ": one puff, where it belongs";
        EXPECT_EQ(puffs[0]->getLocalZOrder(), 7) << c.name;
        EXPECT_EQ(puffs[0]->getData().at("subtype").asString(), "1") << c.name;
        // Takes the bullet away along with the holder, so that it no longer runs during the next
        // case.
        holder->removeFromParentAndCleanup(true);
    }
}

}  // namespace
}  // namespace bullets_test
