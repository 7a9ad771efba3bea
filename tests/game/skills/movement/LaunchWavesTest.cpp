// Wave launching: the time tiers and the path nodes that choose the
// stage's extra spawns.
#include "MovementTestSupport.h"
#include "game/skills/movement/GVSkillUnitLaunchWaves.h"

namespace movement_test {
namespace {

// Keeps the names of the events instead of running them.
class RecordingLaunchWaves : public GVSkillUnitLaunchWaves {
public:
    void runEvent(const std::string& name) const override { fired.push_back(name); }
    mutable std::vector<std::string> fired;
};

class LaunchWavesTest : public MovementTest {
protected:
    RecordingLaunchWaves* launcher(GVUnit* unit, ValueMap record) {
        record["key"] = "launch_waves";
        auto* skill = new RecordingLaunchWaves();
        skill->autorelease();
        EXPECT_TRUE(skill->init(unit, record));
        return skill;
    }
    static ValueMap tier(ValueMap window, const char* event) {
        window["spawns"] = ValueVector{Value(event)};
        return window;
    }
};

TEST_F(LaunchWavesTest, TierWindowsIncludeTheirStartAndExcludeTheirEnd) {
    const ValueVector tiers{Value(tier({{"time_init", Value(0)}, {"time_end", Value(30)}}, "early")),
                            Value(tier({{"time_init", Value(30)}}, "late"))};
    struct Case {
        float at;
        const char* expected;
    } cases[] = {{0.0f, "early"}, {29.9f, "early"}, {30.0f, "late"}};
    for (const Case& c : cases) {
        RecordingLaunchWaves* skill = launcher(unitAt(0, Vec2(100, 300)), {{"tiers", Value(tiers)}});
        // Time counts from the skill's creation, also while it waits.
        skill->update(c.at);
        skill->execAction();
        EXPECT_EQ(skill->fired, (std::vector<std::string>{c.expected})) << "at " << c.at << " s";
    }
}

TEST_F(LaunchWavesTest, EachListedNodeFiresOnceWhateverTheCooldown) {
    GVUnit* unit = walker({{"health", Value(100)}, {"walk_type", Value(1)}}, 10);
    RecordingLaunchWaves* skill = launcher(
        unit, {{"cooldown", Value(1000.0f)},
               {"spawns", Value(ValueMap{
                              {"12", Value(ValueMap{{"wave", Value("ambush")}})},
                              {"20", Value(ValueMap{{"wave", Value(ValueVector{Value("left"), Value("right")})}})}})}});
    for (int node = 10; node <= 22; ++node) {
        unit->setPathPosition(gvDataPath{0, 0, node});
        for (int tick = 0; tick < 2; ++tick) {
            if (skill->canStart()) skill->start();
        }
    }
    EXPECT_EQ(skill->fired, (std::vector<std::string>{"ambush", "left", "right"}));
}

}  // namespace
}  // namespace movement_test
