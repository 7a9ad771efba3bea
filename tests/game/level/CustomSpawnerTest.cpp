/*
 * Runs spawner controllers on hand-fed time and checks what their owners hear, how many entries
 * queue up and when a spawner is active. The first tests update a controller directly. The later
 * ones go through a root built from a record: an event names a group, the group lists controller
 * names, and the controller registered under such a name gets the event's config. A delay or an
 * object's action is waited out in the root's action manager, so a test has to step that manager
 * for a planned set-up to happen.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/2d/ActionManager.h"
#include "game/level/GVGenericSpawner.h"
#include "game/objects/GVCommonObject.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Ticks of a quarter second add up exactly, so spawn times compare equal.
constexpr float kTick = 0.25f;

// An owner that notes each notification with the time it came at.
class RecordingObject : public GVCommonObject {
public:
    static RecordingObject* make(float actionTime = 0.0f) {
        auto* object = new RecordingObject();
        object->init({}, engine::Vec2::ZERO, nullptr, nullptr);
        object->actionTime = actionTime;
        object->autorelease();
        return object;
    }
    void onSpawnerEvent(const std::string& name) override { events.emplace_back(name, *clock); }
    float activate(ValueMap) override {
        ++activations;
        return actionTime;
    }

    std::vector<std::pair<std::string, float>> events;
    // Points at the test's clock, so an event gets the time at the moment of the call; an owner
    // left without one reads a shared 0 and stamps its events 0.0.
    const float* clock = &zero;
    int activations = 0;
    float actionTime = 0.0f;

private:
    static inline float zero = 0.0f;
};

// A unit entry; no unit type is known to the bare scene, so only the
// controller's notifications show what the spawner did.
ValueMap unitEntry(int count, float interval) {
    return ValueMap{{"is_unit", Value(true)},
                    {"type", Value("probe_unit")},
                    {"subpath", Value(0)},
                    {"cant", Value(count)},
                    {"interval", Value(interval)}};
}

ValueMap config(ValueVector spawns, float intervalSpawns) {
    return ValueMap{{"spawns", Value(std::move(spawns))},
                    {"interval_spawns", Value(intervalSpawns)}};
}

class CustomSpawnerTest : public gameplay_test::GameplayTest {
protected:
    void tick(GVGenericSpawnerProtocol* controller, float seconds) {
        // The clock moves on after the update, so the first update is stamped 0.0 and the third
        // 0.5. A call with 6 s makes 24 updates, the last at 5.75.
        for (float end = clock + seconds; clock < end; clock += kTick) controller->update(kTick);
    }
    float clock = 0.0f;
};

TEST_F(CustomSpawnerTest, EntriesFollowTheirIntervalsThenTheOwnerHearsTheEnd) {
    auto* owner = RecordingObject::make();
    owner->clock = &clock;
    auto* controller = GVGenericSpawnerController::create();
    controller->setup(config({Value(unitEntry(2, 0.5f)), Value(unitEntry(1, 0.0f))}, 3.0f),
                      owner);
    tick(controller, 6.0f);
    // The first entry's two units come 0.5 s apart, at 0.0 and 0.5. The 3 s between entries count
    // from its last unit, 0.5 + 3.0 = 3.5, and the end is told in the same update as the last
    // unit.
    const std::vector<std::pair<std::string, float>> expected{{"spawnFx", 0.0f},
                                                              {"spawnFx", 0.5f},
                                                              {"spawnFx", 3.5f},
                                                              {"finalSpawnEnded", 3.5f}};
    EXPECT_EQ(owner->events, expected);
    EXPECT_FALSE(controller->getSpawners().front()->isActive());
}

TEST_F(CustomSpawnerTest, EntriesWithoutUnitsLeaveTheQueueAndNeverBlockIt) {
    struct Case {
        const char* name;
        int count;
    };
    for (const Case& c : {Case{"zero", 0}, Case{"negative", -2}}) {
        SCOPED_TRACE(c.name);
        auto* owner = RecordingObject::make();
        auto* controller = GVGenericSpawnerController::create();
        controller->setup(config({Value(unitEntry(c.count, 1.0f)), Value(unitEntry(1, 0.0f))},
                                 1.0f),
                          owner);
        // Five seconds of updates, well past the 1 s intervals, so an extra notification would
        // show. The owner keeps its default clock, so the list checks which events come and in
        // what order, not when.
        for (int i = 0; i < 20; ++i) controller->update(kTick);
        const std::vector<std::pair<std::string, float>> expected{{"spawnFx", 0.0f},
                                                                  {"finalSpawnEnded", 0.0f}};
        EXPECT_EQ(owner->events, expected);
    }
}

TEST_F(CustomSpawnerTest, QueueableControllerAppendsAndRestarts) {
    auto* controller = GVQueueableSpawnerController::create();
    controller->configure(1, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(controller->getSpawner().isActive());
    controller->setup(config({Value(unitEntry(3, 1.0f))}, 0.0f), nullptr);
    controller->setup(config({Value(unitEntry(1, 1.0f))}, 0.0f), nullptr);
    // The queue counts entries, not units: the set-ups ask for 3 and 1 units but add one entry
    // each.
    EXPECT_EQ(controller->getSpawner().getQueueLength(), 2u);
    controller->update(kTick);
    EXPECT_TRUE(controller->getSpawner().isActive());
    controller->reset();
    controller->update(kTick);
    EXPECT_FALSE(controller->getSpawner().isActive());
    controller->setup(config({Value(unitEntry(1, 0.0f))}, 0.0f), nullptr);
    // The update after the reset left the spawner inactive, so it is the new set-up that makes it
    // active, with no update in between.
    EXPECT_TRUE(controller->getSpawner().isActive());
}

// A root whose events set up "group1"; wave 1 plans a set-up 5 s later and
// wave 2 one after 1 s.
class SpawnerEventsTest : public CustomSpawnerTest {
protected:
    void SetUp() override {
        CustomSpawnerTest::SetUp();
        auto event = [](float delay, int count) {
            return Value(ValueVector{Value(ValueMap{
                {"delay", Value(delay)},
                {"group", Value("g")},
                {"config", Value(config({Value(unitEntry(count, 0.0f))}, 0.0f))}})});
        };
        ValueMap record{
            {"events", Value(ValueMap{{"wave1", event(5.0f, 4)}, {"wave2", event(1.0f, 1)}})},
            {"groups", Value(ValueMap{{"g", Value(ValueVector{Value("group1")})}})}};
        root = GVMegaGenericSpawnerController::create(record);
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        group = GVGenericSpawnerController::create();
        root->addSpawnerController("group1", group);
    }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kTick) root->getActionManager()->update(kTick);
    }
    GVMegaGenericSpawnerController* root = nullptr;
    GVGenericSpawnerController* group = nullptr;
};

TEST_F(SpawnerEventsTest, AWaveEventDropsWhatEarlierEventsHadPending) {
    root->onWaveStarted(1);
    run(2.0f);
    root->onWaveStarted(2);
    run(6.0f);
    // Wave 1's set-up was due at 5 s and wave 2's at 2 + 1 = 3 s; the run ends at 8 s, late enough
    // for both had the first stayed planned.
    ASSERT_EQ(group->getSpawners().size(), 1u);
    EXPECT_EQ(group->getSpawners().front()->getQueueLength(), 1u);
}

TEST_F(SpawnerEventsTest, AWaveWithoutAnEventChangesNothing) {
    root->onWaveStarted(1);
    run(2.0f);
    root->onWaveStarted(7);
    // 2 + 4 = 6 s in all, past the 5 s at which wave 1's set-up falls due, so it has to survive
    // the start of wave 7.
    run(4.0f);
    EXPECT_EQ(group->getSpawners().size(), 1u);
}

// A tower that registers its controller under a taken name replaces the one
// whose set-up waits for a spawner object's action; that set-up still runs,
// on the controller it was planned for.
TEST_F(CustomSpawnerTest, ASetUpWaitingOnAnObjectOutlivesItsControllersReplacement) {
    const ValueMap gate{{"key", Value("spawner")},
                        {"action_time", Value(2.0f)},
                        {"position", Value(ValueMap{{"x", Value(50)}, {"y", Value(50)}})}};
    const ValueMap record{
        {"objects", Value(ValueVector{Value(gate)})},
        {"events",
         Value(ValueMap{{"open",
                         Value(ValueVector{Value(ValueMap{
                             {"group", Value("g")},
                             {"object", Value(0)},
                             {"config", Value(config({Value(unitEntry(1, 0.0f))}, 0.0f))}})})}})},
        {"groups", Value(ValueMap{{"g", Value(ValueVector{Value("group1")})}})}};
    auto* root = GVMegaGenericSpawnerController::create(record);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getObjects().size(), 1u);
    scene->addChild(root);
    root->addSpawnerController("group1", GVGenericSpawnerController::create());
    root->runEvents("open", false);
    root->getActionManager()->update(kTick);  // the object acts; the set-up waits 2 s
    auto* replacement = GVGenericSpawnerController::create();
    // Takes the name over from the first controller; the root's hold is what keeps the replacement
    // alive when the pool is cleared.
    root->addSpawnerController("group1", replacement);
    // Nothing but the waiting set-up holds the first controller now.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    // 3 s, longer than the 2 s wait, so the set-up is over by the check. Had it looked its
    // controller up by name when it came due, the replacement would hold a spawner.
    for (int i = 0; i < 12; ++i) root->getActionManager()->update(kTick);
    EXPECT_TRUE(replacement->getSpawners().empty());
}

TEST_F(SpawnerEventsTest, AnObjectIndexOutsideThePlacedObjectsIsSkipped) {
    // The root's record has no "objects", so index 3 matches nothing; the config is dropped too,
    // not set up without the wait.
    root->runEvent(ValueMap{{"group", Value("g")},
                            {"object", Value(3)},
                            {"config", Value(config({Value(unitEntry(1, 0.0f))}, 0.0f))}});
    run(1.0f);
    EXPECT_TRUE(group->getSpawners().empty());
}

}  // namespace
