// The flying sentinel that takes a busy tower, and the failed experiment's
// spawn shots.
#include <cmath>

#include "BossTestSupport.h"
#include "TowerShotTestSupport.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/skills/special/SkillFailedExperiment.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// All busy towers share one skill object, busyMark, and one counter, trails, which counts every
// "trail_probe" the factory is asked to build. The tests drive the sentinel by hand through launch
// and fly instead of running the whole scene.
class SentinelTest : public tower_test::TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        // The factory is a singleton and this lambda captures the fixture, so TearDown must put
        // null under the same key, or a later test could call into a destroyed object. It returns
        // no object because the tests need just the count.
        GVCommonObjectFactory::getInstance()->registerObject(
            "trail_probe", [this](const ValueMap&, const Vec2&, GVTarget*, GVGameObject*) {
                ++trails;
                return static_cast<GVCommonObject*>(nullptr);
            });
        busyMark = keep(GVSkill::create(tower, ValueMap{{"key", Value("busy")}}));
    }
    void TearDown() override {
        // The towers point at the shared busyMark, so those pointers are cleared before the base
        // fixture tears down.
        for (GVTower* made : busy) made->setActiveSkill(nullptr);
        GVCommonObjectFactory::getInstance()->registerObject("trail_probe", nullptr);
        TowerTest::TearDown();
    }

    // A built tower at `at`; a busy one is running a skill.
    GVTower* towerAt(const Vec2& at, bool isBusy) {
        GVTower* made = GVTowerFactory::getInstance()->createTower("archer", ValueMap{}, 0, 1, at, at);
        layer->addTowerUncounted(made);
        made->setCanAct(true);
        if (isBusy) {
            // Having an active skill is what makes a tower busy for these tests. The tower is also
            // listed so that TearDown can clear the pointer again.
            made->setActiveSkill(busyMark);
            busy.push_back(made);
        }
        return made;
    }
    // An enemy at `at` carrying a sentinel that flies at 120 points a
    // second to towers within 800 points that are free for a sentinel.
    GVUnit* sentinelAt(const Vec2& at, ValueMap extra = {}) {
        ValueMap record{{"key", Value("centinel")},
                        {"id", Value("centinel")},
                        {"level", Value(1)},
                        {"type", Value(2)},
                        {"range", Value(800)},
                        {"cooldown_override", Value(true)},
                        {"custom_fills_towers", Value(ValueMap{{"canBeSilenced", Value(true)}})},
                        {"offset_destination", tower_test::point(0, 20)},
                        {"modifiers", Value(probe("silence"))},
                        {"explosion", Value(ValueMap{{"key", Value("trail_probe")}, {"layer", Value("top")}})}};
        // Entries in extra replace those with the same key and add new ones, such as "trail",
        // which the default record lacks.
        for (auto& [key, value] : extra) record[key] = value;
        return enemyAt(at, ValueMap{{"speed", Value(120)}, {"skills", Value(ValueVector{Value(record)})}});
    }
    static SkillFlyingCentinel* sentinelOf(GVUnit* unit) {
        return dynamic_cast<SkillFlyingCentinel*>(unit->getSkill("centinel"));
    }
    // Starts the sentinel's flight; its tower, or null when none qualifies.
    static GVGameObject* launch(GVUnit* unit) {
        // Null stands for two cases, no such skill on the unit or a refused start. The target
        // tower is read only after start.
        SkillFlyingCentinel* sentinel = sentinelOf(unit);
        if (sentinel == nullptr || !sentinel->canStart()) return nullptr;
        sentinel->start();
        return sentinel->getTargetTower();
    }
    static void fly(SkillFlyingCentinel* sentinel, int steps) {
        // Only the skill is updated, in steps of 1/60 second. At speed 120 that is 2 points a
        // step, so 5 steps cover 10 points and 60 steps cover 120.
        for (int i = 0; i < steps; ++i) sentinel->update(1.0f / 60.0f);
    }
    // This is the same key as in the record's "custom_fills_towers". A tower counts as free while
    // the value is 1, and a launched sentinel makes this false for its target.
    static bool isFree(GVGameObject* tower) { return tower->hasStateValue("canBeSilenced", 1); }

    GVSkill* busyMark = nullptr;
    std::vector<GVTower*> busy;
    int trails = 0;
};

// From x 350 the two busy towers are about 150 and 250 points away, both well within the range of
// 800, so the order of the picks shows that a taken tower is skipped. The three units start 20
// points apart and all stay in flight, since nothing updates them.
TEST_F(SentinelTest, OnlyABusyFreeTowerIsTakenAndASecondSentinelLooksElsewhere) {
    // The fixture's tower stands idle, nearest of all.
    GVTower* first = towerAt(Vec2(500, 300), true);
    GVTower* second = towerAt(Vec2(600, 300), true);
    EXPECT_EQ(launch(sentinelAt(Vec2(350, 300))), first) << "the idle tower is passed over";
    EXPECT_FALSE(isFree(first));
    EXPECT_EQ(launch(sentinelAt(Vec2(350, 320))), second) << "the first tower is taken";
    EXPECT_EQ(launch(sentinelAt(Vec2(350, 340))), nullptr) << "only the idle tower is left";
}

TEST_F(SentinelTest, AFlightEndedEarlyFreesItsTowerWhateverEndsIt) {
    const struct {
        const char* name;
        void (*end)(GVUnit*);
    } cases[] = {
        {"cancel", [](GVUnit* unit) { sentinelOf(unit)->cancel(true); }},
        {"the owner's death", [](GVUnit* unit) { unit->receiveDamage(100000, 3, 0, nullptr, nullptr, 0.0f); }},
        {"the owner's removal", [](GVUnit* unit) { unit->remove(false); }},
    };
    // One tower serves all the cases, so each launch after the first also needs the case before it
    // to have freed the tower.
    GVTower* target = towerAt(Vec2(700, 300), true);
    for (const auto& c : cases) {
        GVUnit* unit = sentinelAt(Vec2(350, 300));
        ASSERT_EQ(launch(unit), target) << c.name;
        // Five steps cover 10 of the roughly 350 points, so the flight is still under way when the
        // case ends it.
        fly(sentinelOf(unit), 5);
        EXPECT_FALSE(isFree(target)) << c.name;
        c.end(unit);
        EXPECT_TRUE(isFree(target)) << c.name;
    }
}

TEST_F(SentinelTest, OnArrivalTheTowerGetsTheModifiersUnlessItIsGone) {
    // The second pass builds a new tower on the same spot while the first pass's tower remains,
    // and the launch must pick the new one. The probe list and the counter are shared, so both are
    // reset for each pass.
    for (bool gone : {false, true}) {
        probed.clear();
        trails = 0;
        GVTower* target = towerAt(Vec2(400, 300), true);
        GVUnit* unit = sentinelAt(Vec2(370, 300));
        SkillFlyingCentinel* sentinel = sentinelOf(unit);
        ASSERT_EQ(launch(unit), target) << "gone " << gone;
        // The point is copied before the tower can go, so the later distance check does not depend
        // on the tower.
        const Vec2 destination = sentinel->getDestination();
        EXPECT_EQ(destination, target->getPosition() + Vec2(0, 20));
        // Arrival removes the unit from the game. These references keep it and its skill alive for
        // the checks after the flight, and the releases at the end of the pass balance them.
        unit->retain();
        sentinel->retain();
        if (gone) {
            target->setActiveSkill(nullptr);
            layer->removeTower(target);
            target->removeFromGame();
        }
        // With the tower at (400, 300) the way from (370, 300) to (400, 320) is about 36 points,
        // some 18 steps, so 60 steps leave ample room.
        fly(sentinel, 60);
        EXPECT_TRUE(sentinel->hasArrived()) << "gone " << gone << ": flies on to the stored point";
        EXPECT_LT(unit->getPosition().distance(destination), 3.0f) << "gone " << gone;
        EXPECT_EQ(probesOn(target), gone ? 0 : 1) << "gone " << gone;
        // The explosion uses the "trail_probe" key too. This record has no trail, so the explosion
        // alone moves the counter.
        EXPECT_EQ(trails, 1) << "gone " << gone << ": the explosion";
        EXPECT_TRUE(unit->isRemoved()) << "gone " << gone;
        sentinel->release();
        unit->release();
    }
}

TEST_F(SentinelTest, ATrailWithoutCooldownDropsOneEffectEachStep) {
    towerAt(Vec2(700, 300), true);
    GVUnit* unit = sentinelAt(
        Vec2(350, 300),
        {{"trail", Value(ValueMap{{"cooldown", Value(0)},
                                  {"fx", Value(ValueMap{{"key", Value("trail_probe")}, {"layer", Value("top")}})}})}});
    ASSERT_NE(launch(unit), nullptr);
    // Twelve steps cover 24 of about 350 points. The sentinel must not arrive here, because its
    // explosion would raise the same counter.
    fly(sentinelOf(unit), 12);
    EXPECT_EQ(trails, 12);
}

// --- spawn shots ---

class SpawnShotsTest : public boss_test::BossTest {
protected:
    GVUnit* experimentAt(int node, ValueMap extra = {}) {
        extra["proyectile"] = arrow({{"t1", Value(600)}});
        // The right side of an assignment is evaluated first since C++17, so count still sees the
        // caller's map before the left side inserts the key. Without a caller's value the quantity
        // is 1.
        extra["quantity"] = extra.count("quantity") ? extra["quantity"] : Value(1);
        extra["min_offset_spawn"] = 2;
        extra["max_offset_spawn"] = 5;
        return onPath(0, 0, 0, node, {Value(skillRecord("failed_experiment_spawn", std::move(extra)))});
    }
    static SkillFailedExperimentSpawn* spawnOf(GVUnit* unit) {
        return dynamic_cast<SkillFailedExperimentSpawn*>(unit->getSkill("failed_experiment_spawn"));
    }
    // The node offset of the point a projectile aims at from `node` on any
    // lane of path 0, or 0 when it aims at no node.
    int offsetOf(const Vec2& aim, int node) const {
        for (int lane = 0; lane < 3; ++lane) {
            for (int n = 0; n < layer->getPath(0)->getNodeCount(); ++n) {
                // The result is signed: from node 20, an aim at node 23 gives 3 and one at node 17
                // gives -3. An aim at the starting node itself also gives 0, which the test
                // rejects along with a miss.
                if (scene->getPathNodePosition(0, lane, n).distance(aim) < 0.01f) return n - node;
            }
        }
        return 0;
    }
};

// With a delay of 0.5 the shots are due at 0, 0.5 and 1.0 seconds. The counts are read at about
// 0.45, 0.55, 0.95 and 1.05, just before and after each step, and once more a second later.
TEST_F(SpawnShotsTest, ShotsLeaveAStepApartAfterTheAction) {
    GVUnit* unit = experimentAt(20, {{"quantity", Value(3)}, {"spawn_step_delay", Value(0.5f)}});
    spawnOf(unit)->execAction();
    EXPECT_EQ(projectiles().size(), 1u) << "the first shot leaves at once";
    runFor(0.45f);
    EXPECT_EQ(projectiles().size(), 1u);
    runFor(0.1f);
    EXPECT_EQ(projectiles().size(), 2u);
    runFor(0.4f);
    EXPECT_EQ(projectiles().size(), 2u);
    runFor(0.1f);
    EXPECT_EQ(projectiles().size(), 3u);
    runFor(1.0f);
    EXPECT_EQ(projectiles().size(), 3u) << "then no more";
}

TEST_F(SpawnShotsTest, EachShotAimsTwoToFiveNodesAheadOrBehind) {
    GVUnit* unit = experimentAt(20);
    SkillFailedExperimentSpawn* spawn = spawnOf(unit);
    bool ahead = false;
    bool behind = false;
    // The default quantity of 1 makes this 30 shots. No frame runs in between, so all of them can
    // be inspected together, and with even odds for each side a run without one of them is
    // practically impossible.
    for (int i = 0; i < 30; ++i) spawn->execAction();
    for (GVBullet* bullet : projectiles()) {
        ASSERT_NE(bullet->getTarget(), nullptr);
        const int offset = offsetOf(bullet->getTarget()->getPosition(), 20);
        EXPECT_GE(std::abs(offset), 2) << offset;
        EXPECT_LE(std::abs(offset), 5) << offset;
        ahead = ahead || offset > 0;
        behind = behind || offset < 0;
    }
    EXPECT_EQ(projectiles().size(), 30u);
    EXPECT_TRUE(ahead && behind);
}

}  // namespace
