// Wave launching: the time tiers and the path nodes that choose the
// stage's extra spawns, seen on the stage's own custom spawners, and the
// owner's own animation that times the launch.
#include "AnimatedMovementSupport.h"
#include "engine/2d/ActionManager.h"
#include "game/level/GVGenericSpawner.h"
#include "game/skills/movement/GVSkillUnitLaunchWaves.h"

namespace movement_test {
namespace {

// A stage whose custom spawners know five events; each sets up "group1"
// with a queue as long as the event's number, so the queues, in the order
// they were set up, name the events that ran.
class LaunchWavesTest : public AnimatedMovementTest {
protected:
    // The base runs first because the set-up below works on `layer`.
    void SetUp() override {
        AnimatedMovementTest::SetUp();
        ValueMap events;
        const std::pair<const char*, int> named[] = {
            {"early", 1}, {"late", 2}, {"ambush", 3}, {"left", 4}, {"right", 5}};
        for (const auto& [name, length] : named) {
            ValueVector entries;
            // The entries are all alike, since only their number matters: "ambush" gets three, so
            // a queue of length 3 means that "ambush" ran.
            for (int i = 0; i < length; ++i) {
                entries.push_back(Value(ValueMap{{"is_unit", Value(true)},
                                                 {"type", Value("probe_unit")},
                                                 {"subpath", Value(0)},
                                                 {"cant", Value(1)},
                                                 {"interval", Value(1000.0f)}}));
            }
            events[name] = ValueVector{Value(ValueMap{
                {"delay", Value(0.0f)},
                {"group", Value("g")},
                {"config", Value(ValueMap{{"spawns", Value(entries)},
                                          {"interval_spawns", Value(1000.0f)}})}})};
        }
        // Events name the group "g", which stands for the single spawner group "group1"; all five
        // events therefore show up in one place, in order.
        layer->setupCustomSpawners(ValueMap{
            {"events", Value(events)},
            {"groups", Value(ValueMap{{"g", Value(ValueVector{Value("group1")})}})}});
        group = dynamic_cast<GVGenericSpawnerController*>(
            layer->getMegaSpawnerController()->getSpawnerController("group1"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `group`
        // without a check.
        ASSERT_NE(group, nullptr);
    }
    GVSkillUnitLaunchWaves* launcher(GVUnit* unit) {
        auto* skill = skillOf<GVSkillUnitLaunchWaves>(unit, "launch_waves");
        EXPECT_NE(skill, nullptr);
        return skill;
    }
    // Lets the events' delayed set-ups run; the queues they made, in order.
    std::vector<size_t> queues() {
        // Even a delay of 0 goes through an action, so the events have not run when the skill
        // returns. Updates of zero length let them run without moving time on.
        layer->getMegaSpawnerController()->getActionManager()->update(0.0f);
        layer->getMegaSpawnerController()->getActionManager()->update(0.0f);
        std::vector<size_t> lengths;
        for (const auto& spawner : group->getSpawners()) lengths.push_back(spawner->getQueueLength());
        return lengths;
    }
    // Works on its own copy of the record, to which it adds the key that `launcher` looks the
    // skill up by.
    static ValueMap skill(ValueMap record) {
        record["key"] = "launch_waves";
        return record;
    }
    // An empty window gives a tier without time bounds, as the last test uses it.
    static Value tier(ValueMap window, const char* event) {
        window["spawns"] = ValueVector{Value(event)};
        return Value(window);
    }
    GVGenericSpawnerController* group = nullptr;
};

TEST_F(LaunchWavesTest, TierWindowsIncludeTheirStartAndExcludeTheirEnd) {
    // The windows meet at 30: 29.9 still belongs to "early", with a queue of 1, and 30.0 already
    // to "late", with a queue of 2. The second tier has no end.
    const ValueVector tiers{tier({{"time_init", Value(0)}, {"time_end", Value(30)}}, "early"),
                            tier({{"time_init", Value(30)}}, "late")};
    struct Case {
        float at;
        size_t expected;
    } cases[] = {{0.0f, 1}, {29.9f, 1}, {30.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        group->reset();
        GVUnit* unit = unitAt(0, Vec2(100, 300), {Value(skill({{"tiers", Value(tiers)}}))});
        GVSkillUnitLaunchWaves* waves = launcher(unit);
        ASSERT_NE(waves, nullptr);
        // The checks count from here, so exactly one new queue must appear in each case, whatever
        // the group held before.
        const size_t before = group->getSpawners().size();
        // Time counts from the skill's creation, also while it waits.
        waves->update(c.at);
        // Called directly, so neither the cooldown nor canStart() has a say in which tier is
        // chosen.
        waves->execAction();
        const std::vector<size_t> made = queues();
        ASSERT_EQ(made.size(), before + 1);
        EXPECT_EQ(made.back(), c.expected);
    }
}

TEST_F(LaunchWavesTest, EachListedNodeFiresOnceWhateverTheCooldown) {
    // The keys are node numbers written as strings, and "wave" may be one event or a list. The
    // cooldown of 1000 would block the second node if it counted.
    ValueMap record = skill(
        {{"cooldown", Value(1000.0f)},
         {"spawns", Value(ValueMap{
                        {"12", Value(ValueMap{{"wave", Value("ambush")}})},
                        {"20", Value(ValueMap{{"wave", Value(ValueVector{Value("left"), Value("right")})}})}})}});
    GVUnit* unit = walker({{"health", Value(100)}, {"walk_type", Value(1)},
                           {"skills", Value(ValueVector{Value(record)})}},
                          10);
    GVSkillUnitLaunchWaves* waves = launcher(unit);
    ASSERT_NE(waves, nullptr);
    // Walks node by node from before the first listed node to past the last. The second tick on
    // each node tries again, so firing twice at node 12 would show up as an extra queue.
    for (int node = 10; node <= 22; ++node) {
        unit->setPathPosition(gvDataPath{0, 0, node});
        for (int tick = 0; tick < 2; ++tick) {
            if (waves->canStart()) waves->start();
        }
    }
    // Node 12 gives "ambush" (3), node 20 gives "left" and "right" (4, 5). The whole list is
    // compared, so no other node may have fired.
    EXPECT_EQ(queues(), (std::vector<size_t>{3, 4, 5}));
}

TEST_F(LaunchWavesTest, TheOwnersAnimationTimesTheLaunchAndTheEnd) {
    // start() is never called here: the cleared first cooldown lets the skill begin by itself as
    // the stage runs, and the cooldown of 100 keeps it from beginning again.
    ValueMap record = skill({{"animation", Value("roar")},
                             {"action_time", Value(0.5f)},
                             {"cooldown", Value(100.0f)},
                             {"first_cooldown_clear", Value(true)},
                             {"tiers", Value(ValueVector{tier({}, "early")})}});
    GVUnit* unit = unitAt(0, Vec2(100, 300), {Value(record)},
                          ValueMap{{"animations", animations({{"roar", 1.0f}})}});
    GVSkillUnitLaunchWaves* waves = launcher(unit);
    ASSERT_NE(waves, nullptr);
    const size_t before = group->getSpawners().size();
    // The checks fall at 0.3 s, 0.7 s and 1.2 s: before the action time of 0.5 s, between it and
    // the roar's end at 1 s, and after that end.
    runFor(0.3f);
    EXPECT_EQ(unit->getActiveSkill(), waves) << "the roar is playing";
    EXPECT_EQ(queues().size(), before) << "nothing is launched before the action time";
    runFor(0.4f);
    EXPECT_EQ(unit->getActiveSkill(), waves);
    EXPECT_EQ(queues().size(), before + 1) << "the tier's event ran at the action time";
    runFor(0.5f);
    EXPECT_EQ(unit->getActiveSkill(), nullptr) << "the skill ends with the roar";
}

}  // namespace
}  // namespace movement_test
