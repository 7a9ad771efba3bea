// The path wave: which nodes its objects land on, how it spaces them in
// time, and the screen shake of its forward steps.
#include <string>
#include <vector>

#include "UnitSkillStageSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/Director.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/skills/unit/GVSkillUnitAnimationSpawnObjectLikeWave.h"

namespace melee_test {
namespace {

using level_test::pathRecord;
using level_test::segment;
using level_test::withSegments;

// Path 0 has 60 free nodes (the entrance's two and the exit's three are
// always blocked); path 1 is the same with nodes 13 and 14 illegal; path 2
// is long enough for a wave's spaced sounds.
class PathWaveTest : public units_test::UnitTest {
protected:
    // The position of a record in this list is the path number that caster takes.
    void SetUp() override {
        UnitTest::SetUp();
        loadPaths({pathRecord(60), pathRecord(60, withSegments({}, {segment(13, 14)})),
                   pathRecord(200)});
    }
    // A wave caster standing still on `node` of `path`, lane 0.
    GVSkillUnitAnimationSpawnObjectLikeWave* caster(int path, int node, ValueMap wave) {
        // The wave map is a copy, so the keys added here don't reach the caller's case table.
        wave["key"] = "wave_object";
        wave["object"] = ValueMap{{"key", Value("fx_probe")}};
        // The waits in most tests assume half a second between objects. A delay given by the test
        // is kept, as the sound test needs with its 0.05.
        if (!wave.count("step_delay")) wave["step_delay"] = 0.5f;
        GVUnit* unit = make(ValueMap{{"health", Value(100)},
                                     {"speed", Value(0)},
                                     {"skills", Value(ValueVector{Value(wave)})}},
                            0, 0, 1, level_test::nodePoint(0, node));
        // The point passed to make is worked out from the node without the path number, so this
        // call is what puts the unit on paths 1 and 2.
        unit->setPathPosition(gvDataPath{path, 0, node});
        layer->addChild(unit);
        return dynamic_cast<GVSkillUnitAnimationSpawnObjectLikeWave*>(
            unit->getSkillByKey("wave_object"));
    }
    // Runs whole frames of a sixtieth of a second. The small tolerance stops rounding from adding
    // one: 0.05 seconds gives frames at 0, 0.0167 and 0.0333, and a sum that lands a hair under
    // 0.05 doesn't start a fourth.
    void framesFor(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f)
            director->mainLoop(1.0f / 60.0f);
    }
    // Turns landing points back into node numbers by x alone, at 8 units a node. The cast
    // truncates, so 0.5 is added first to get the nearest node: x 103.9 gives 13.49 and so node
    // 13, not 12.
    static std::vector<int> nodesOf(const std::vector<Vec2>& points) {
        std::vector<int> nodes;
        for (const Vec2& p : points) nodes.push_back(static_cast<int>(p.x / 8.0f + 0.5f));
        return nodes;
    }
};

TEST_F(PathWaveTest, ObjectsLandOnFreeNodesStepDistanceApart) {
    // The wave goes on until an object lands at or beyond desired_distance. From node 10 with
    // distance 10 and step 3, node 19 is 9 away, so one more lands on 22. On path 1 the object due
    // on 13 moves past both illegal nodes to 15, and the next steps count from there: 18, then 21.
    struct Case {
        const char* name;
        int path, node;
        ValueMap wave;
        std::vector<int> nodes;
    } cases[] = {
        {"free nodes",
         0,
         10,
         ValueMap{{"desired_distance", Value(10)}, {"step_distance", Value(3)}},
         {10, 13, 16, 19, 22}},
        {"from the last node", 0, 59, ValueMap{{"step_distance", Value(3)}}, {59}},
        {"blocked nodes skipped",
         1,
         10,
         ValueMap{{"desired_distance", Value(10)}, {"step_distance", Value(3)}},
         {10, 15, 18, 21}},
        {"step below one counts as one",
         0,
         10,
         ValueMap{{"desired_distance", Value(3)}, {"step_distance", Value(0)}},
         {10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        // A new probe for each case, made before the wave starts, so the first object is caught
        // and none from the case before are counted.
        FxProbe probe;
        GVSkillUnitAnimationSpawnObjectLikeWave* wave = caster(c.path, c.node, c.wave);
        ASSERT_NE(wave, nullptr) << c.name;
        wave->execAction();
        framesFor(0.05f);
        EXPECT_EQ(probe.points.size(), 1u) << c.name << ": the first at once";
        // Leaves time for more objects than expected, so that a surplus one would show. Five nodes
        // give 3.5 seconds, though the fifth object is due at 2.0.
        framesFor(0.5f * static_cast<float>(c.nodes.size()) + 1.0f);
        EXPECT_EQ(nodesOf(probe.points), c.nodes) << c.name;
        // Skipped nodes don't count as steps: the blocked case reports 4, the number of its
        // objects.
        EXPECT_EQ(wave->getForwardSteps(), static_cast<int>(c.nodes.size())) << c.name;
    }
}

TEST_F(PathWaveTest, OneObjectEveryStepDelay) {
    FxProbe probe;
    caster(0, 10, ValueMap{{"desired_distance", Value(10)}, {"step_distance", Value(3)}})
        ->execAction();
    // Readings fall at 0.05, 0.55, 1.05 seconds and so on. The repeated 5 shows that the wave has
    // stopped.
    const size_t expected[] = {1, 2, 3, 4, 5, 5};
    for (size_t count : expected) {
        // Reading 0.05 seconds after each object is due keeps the count from hanging on the exact
        // frame.
        framesFor(0.05f);
        EXPECT_EQ(probe.points.size(), count);
        framesFor(0.45f);
    }
}

TEST_F(PathWaveTest, EachForwardStepShakesTheScreenUnlessTold) {
    for (bool notShake : {false, true}) {
        FxProbe probe;
        engine::Node* running = director->getRunningScene();
        // Shakes are counted as actions on the running scene, so whatever else runs there is
        // cleared before the wave starts.
        running->stopAllActions();
        caster(0, 10,
               ValueMap{{"step_distance", Value(3)},
                        {"desired_distance", Value(3)},
                        {"not_shake", Value(notShake)}})
            ->execAction();
        framesFor(0.05f);
        EXPECT_EQ(running->getActionManager()->getNumberOfRunningActionsInTarget(running),
                  notShake ? 0u : 1u)
            << notShake;
        // The second step, due at 0.5 seconds, has now been made. A count that is still one means
        // shakes don't pile up on the scene.
        framesFor(0.5f);
        EXPECT_EQ(running->getActionManager()->getNumberOfRunningActionsInTarget(running),
                  notShake ? 0u : 1u)
            << notShake;
        // Distance 3 with step 3 gives nodes 10 and 13, so both steps happen with the shake off as
        // well.
        EXPECT_EQ(probe.points.size(), 2u) << notShake;
        framesFor(0.5f);  // the wave is over
        running->stopAllActions();
    }
}

// "sound_on_decal" plays when the wave sets off and again each 50 nodes
// further, but not on the last stretch before the end of the path.
TEST_F(PathWaveTest, DecalSoundIsSpacedAlongThePath) {
    // Records the names it is asked to play and returns a growing number from 1 as the sound's id.
    struct Names : GVSkillSoundPlayer {
        int playSound(const std::string& name) override {
            played.push_back(name);
            return static_cast<int>(played.size());
        }
        void stopSound(int) override {}
        void stopMusic() override {}
        std::vector<std::string> played;
    } names;
    GVSkillSoundPlayer* previous = GVSkillServices::getSoundPlayer();
    GVSkillServices::setSoundPlayer(&names);
    FxProbe probe;
    // With no desired_distance the wave runs on to the end of the path. Steps of 10 from node 10
    // make about twenty objects, which at 0.05 seconds apart take about one of the two seconds
    // waited.
    caster(2, 10,
           ValueMap{{"step_distance", Value(10)},
                    {"step_delay", Value(0.05f)},
                    {"not_shake", Value(true)},
                    {"sound_on_decal", Value(ValueMap{{"id", Value("wave_hit")}})}})
        ->execAction();
    framesFor(2.0f);
    // The recorder is a local object, so the old player goes back before the first ASSERT. A
    // failing ASSERT returns at once and would leave the services pointing at a dead object.
    GVSkillServices::setSoundPlayer(previous);
    ASSERT_GT(probe.points.size(), 15u) << "the wave runs to the end of the path";
    // Nodes 10, 60 and 110; node 160 lies within 86 nodes of the end.
    EXPECT_EQ(names.played, (std::vector<std::string>{"wave_hit", "wave_hit", "wave_hit"}));
}

}  // namespace
}  // namespace melee_test
