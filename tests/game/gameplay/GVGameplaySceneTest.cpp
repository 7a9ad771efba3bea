/*
 * Drives a gameplay scene by hand with chosen frame times and checks how it cuts them into fixed
 * steps and which objects each step visits. The frame tests count the update calls recorded by a
 * probe object and read the captured log, then follow play being stopped, the last enemy dying and
 * the closing dialogue. The list tests put probes with different flags and priorities into the
 * scene and compare its lists and visiting order, including when a callback changes the lists
 * mid-pass. Scene updates do not advance the action manager here, so tests that wait on actions
 * update it themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "game/level/GVLayerEntities.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/towers/GVLayerArmies.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using gameplay_test::GameplayTest;
using gameplay_test::ProbeObject;

// At namespace scope because keepLine is a plain function with no fixture to write to. It outlives
// each test, so SetUp empties it.
std::vector<std::string> gLogLines;
void keepLine(const char* line) { gLogLines.emplace_back(line); }

// The frame: counts the fixed steps through one object on the plain list.
class FixedFrameTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        object = ProbeObject::make();
        scene->addChild(object);
        gLogLines.clear();
        // Installed after the base set-up, so lines logged while the scene is built are not
        // counted.
        engine::setLogForwarder(keepLine);
    }
    void TearDown() override {
        // Taken off before the base tear-down, so nothing logged while the scene goes away reaches
        // the vector.
        engine::setLogForwarder(nullptr);
        GameplayTest::TearDown();
    }
    // Runs one frame; answers the steps it ran.
    size_t frame(float dt) {
        // The count is the growth of the probe's own record, so it holds only while object is on
        // the update list of the fixture's scene.
        const size_t before = object->updates.size();
        scene->update(dt);
        return object->updates.size() - before;
    }
    // Looks for a substring, so a prefix or a trailing newline in the logged line does not matter.
    bool logged(const std::string& line) const {
        for (const auto& entry : gLogLines) {
            if (entry.find(line) != std::string::npos) return true;
        }
        return false;
    }
    ProbeObject* object = nullptr;
};

TEST_F(FixedFrameTest, SteadySixtiethsRunNoStepFirstThenOneEach) {
    EXPECT_EQ(frame(1.0f / 60.0f), 0u) << "1/60 is not more than the step";
    // The first frame left 1/60 s waiting. The second brings it to 2/60, which is more than the
    // step, so one step runs and 1/60 waits again. The message adds 2 because frame 1 ran above
    // the loop.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(frame(1.0f / 60.0f), 1u) << "frame " << i + 2;
    EXPECT_LT(scene->getAccumulatedTime(), GVGameplayScene::FIXED_STEP);
    for (float dt : object->updates) EXPECT_EQ(dt, GVGameplayScene::FIXED_STEP);
}

TEST_F(FixedFrameTest, LongFramesRunEveryStepAndLogFromThree) {
    struct Case {
        float dt;
        size_t steps;
        bool logs;
    };
    // A step runs only while more than one step's time is waiting. With a step of about 1/60 s,
    // 0.1 s holds six, but after five the rest is no longer more than a step, so five run. 0.034 s
    // gives two steps and stays quiet; 0.06 s gives three, the smallest count that logs.
    for (const Case& c : {Case{0.1f, 5, true}, Case{0.034f, 2, false}, Case{0.06f, 3, true}}) {
        SCOPED_TRACE(c.dt);
        // A fresh accumulator each time.
        GVGameplayScene* fresh = GVGameplayScene::create();
        fresh->setPlaying(true);
        director->replaceScene(fresh);
        // Lets the scene change take effect with no time passing, so the accumulator is still
        // empty when the case's own frame arrives.
        director->mainLoop(0.0f);
        object = ProbeObject::make();
        fresh->addChild(object);
        gLogLines.clear();
        // Updated directly, not through frame(), which would drive the fixture's first scene.
        fresh->update(c.dt);
        EXPECT_EQ(object->updates.size(), c.steps);
        EXPECT_EQ(logged("Critical physics updates count: " + std::to_string(c.steps)), c.logs);
    }
}

TEST_F(FixedFrameTest, ARunOfSlowFramesLogsOneLineAndASteadySecondEndsTheRun) {
    auto slowLines = [] {
        std::vector<std::string> lines;
        for (const auto& line : gLogLines) {
            if (line.find("Critical physics") != std::string::npos) lines.push_back(line);
        }
        return lines;
    };
    EXPECT_EQ(frame(0.1f), 5u);
    // A 0.03 s frame plus at most one step left over stays under three steps, so it is not slow
    // itself, yet it must not end the run.
    for (int i = 0; i < 40; ++i) frame(i % 10 == 9 ? 0.03f : 0.1f);  // a short frame now and then
    ASSERT_EQ(slowLines(), std::vector<std::string>{"Critical physics updates count: 5\n"})
        << "one line for the run, none blank";

    // 30 frames of 1/60 s make 0.5 s, too short to end the run. The 70 below make about 1.17 s,
    // which is long enough.
    for (int i = 0; i < 30; ++i) frame(1.0f / 60.0f);
    frame(0.1f);
    EXPECT_EQ(slowLines().size(), 1u) << "half a second of steady frames is still the same run";
    for (int i = 0; i < 70; ++i) frame(1.0f / 60.0f);
    frame(0.1f);
    EXPECT_EQ(slowLines().size(), 2u) << "a new run after a steady second";
    for (const auto& line : gLogLines) EXPECT_NE(line.front(), '\n') << line;
}

TEST_F(FixedFrameTest, StoppedPlayAccumulatesNothingButPreAndLatePassesRun) {
    object->setJoins(true, true, true);
    // The lists are joined on entering the scene, so the object leaves and enters again for its
    // new flags to count.
    object->removeFromParent();
    scene->addChild(object);
    scene->setPlaying(false);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frame(0.1f), 0u);
    EXPECT_EQ(scene->getAccumulatedTime(), 0.0f);
    // These passes run once a frame, not once a step: five frames of 0.1 s give 5.
    EXPECT_EQ(object->preUpdates, 5);
    EXPECT_EQ(object->lateUpdates, 5);
}

TEST_F(FixedFrameTest, TheFirstFrameAfterAStopOfPlayOrABackgroundRunsAllItsTime) {
    frame(1.0f / 60.0f);
    scene->setPlaying(false);
    frame(1.0f / 60.0f);
    scene->setPlaying(true);
    EXPECT_GE(frame(1.0f), 59u) << "the frame's whole second runs in steps";

    director->getEventDispatcher()->dispatchCustomEvent("vl_entered_foregruound");
    EXPECT_GE(frame(1.0f), 59u);
}

// Stand-in level layer with a settable enemy count.
class EnemiesLayer : public GVLayerArmies {
public:
    // The layer is returned autoreleased, so the caller must add it to a node before the pool is
    // next drained.
    static EnemiesLayer* make() {
        auto* layer = new EnemiesLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool hasEnemiesLeft() override { return enemies > 0; }
    void step(float dt) override {
        ++steps;
        // Names GVLayerEntities, so this skips any step of the direct base GVLayerArmies.
        GVLayerEntities::step(dt);
    }
    int enemies = 1;
    int steps = 0;
};

TEST_F(FixedFrameTest, LastEnemyGoneWinsBeforeAnyObjectUpdate) {
    EnemiesLayer* layer = EnemiesLayer::make();
    scene->addChild(layer);
    scene->setLayerEntities(layer);
    scene->onAllWavesSpawned();
    // The enemy dies during the first step's object update. 0.05 s holds at least one more step;
    // that one finds no enemies and wins before it reaches the layer or the objects, so both
    // counts stay at 1.
    object->onUpdate = [layer](ProbeObject*) { layer->enemies = 0; };
    EXPECT_EQ(frame(0.05f), 1u) << "the step after the last enemy died updates nothing";
    EXPECT_TRUE(scene->isGameOver());
    EXPECT_FALSE(scene->isPlaying());
    EXPECT_EQ(layer->steps, 1);
    scene->setLayerEntities(nullptr);
}

TEST_F(FixedFrameTest, ClosingDialogueFreezesStepsUntilItEnds) {
    EnemiesLayer* layer = EnemiesLayer::make();
    // With no enemies from the start, the first step already meets the winning condition, and the
    // dialogue opens in place of the win.
    layer->enemies = 0;
    scene->addChild(layer);
    scene->setLayerEntities(layer);
    ValueMap dialogues;
    dialogues["end_level"] = ValueVector{Value("line one")};
    dialogues["end_level_delay"] = 1.5f;
    scene->setLevelDialogues(dialogues);
    scene->onAllWavesSpawned();

    EXPECT_EQ(frame(0.05f), 0u);
    DialogueSystem* dialogue = DialogueSystem::getInstance();
    ASSERT_TRUE(dialogue->isActive());
    EXPECT_TRUE(dialogue->isInGameplay());
    EXPECT_EQ(dialogue->getCover(), nullptr) << "the first line waits 1.5 s";
    EXPECT_TRUE(scene->isEndDialogueStarted());
    EXPECT_EQ(frame(0.05f), 0u);
    EXPECT_FALSE(scene->isGameOver());

    dialogue->hide();
    // frame() updates only the scene, so the actions are advanced here by 3 x 0.2 = 0.6 s before
    // the win is checked.
    for (int i = 0; i < 3; ++i) director->getActionManager()->update(0.2f);
    EXPECT_TRUE(scene->isGameOver());
    EXPECT_FALSE(scene->isPlaying());
    scene->setLayerEntities(nullptr);
}

TEST_F(FixedFrameTest, DialogueEndingAfterItsSceneIsGoneTouchesNothing) {
    GVGameplayScene* other = GVGameplayScene::create();
    // This scene is never handed to the director, so the test's own reference keeps it alive until
    // the release below.
    other->retain();
    other->setPlaying(true);
    EnemiesLayer* layer = EnemiesLayer::make();
    layer->enemies = 0;
    other->addChild(layer);
    other->setLayerEntities(layer);
    ValueMap dialogues;
    dialogues["end_level"] = ValueVector{Value("bye")};
    other->setLevelDialogues(dialogues);
    other->onAllWavesSpawned();
    other->update(0.05f);
    ASSERT_TRUE(DialogueSystem::getInstance()->isActive());
    other->setLayerEntities(nullptr);
    other->release();
    // Must come before hide(): the pool may still hold the scene, and the dialogue has to end
    // after the scene is gone.
    drain();
    DialogueSystem::getInstance()->hide();  // AddressSanitizer checks the end
    for (int i = 0; i < 3; ++i) director->getActionManager()->update(0.2f);
}

// --- Object lists ---

class SceneListsTest : public GameplayTest {};

TEST_F(SceneListsTest, EnteringJoinsOnlyTheListsItsFlagsSelect) {
    struct Case {
        bool pre, update, late;
        int priority;
    };
    // Priority only chooses between the two update lists: update with 0 joins the plain list,
    // update with 4 joins the priority list and not the plain one.
    for (const Case& c : {Case{true, false, false, 0}, Case{false, true, false, 0},
                          Case{false, true, false, 4}, Case{false, false, true, 0},
                          Case{true, true, true, 0}, Case{false, false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.pre << c.update << c.late << " p" << c.priority);
        ProbeObject* object = ProbeObject::make({}, false, c.priority);
        object->setJoins(c.pre, c.update, c.late);
        scene->addChild(object);
        const auto count = [object](const std::vector<GVGameObject*>& list) {
            return std::count(list.begin(), list.end(), object);
        };
        EXPECT_TRUE(object->isInScene());
        EXPECT_EQ(count(scene->getPreUpdateList()), c.pre ? 1 : 0);
        EXPECT_EQ(count(scene->getUpdateList()), c.update && c.priority == 0 ? 1 : 0);
        EXPECT_EQ(count(scene->getPriorityUpdateList()), c.update && c.priority != 0 ? 1 : 0);
        EXPECT_EQ(count(scene->getLateUpdateList()), c.late ? 1 : 0);

        object->removeFromParent();
        EXPECT_FALSE(object->isInScene());
        EXPECT_EQ(count(scene->getPreUpdateList()) + count(scene->getUpdateList()) +
                      count(scene->getPriorityUpdateList()) + count(scene->getLateUpdateList()),
                  0);
    }
}

TEST_F(SceneListsTest, PriorityListRunsGreatestFirstThenThePlainList) {
    std::vector<std::string> order;
    // Added out of order on purpose: priorities 1, 9, 5 must run as 9, 5, 1, while the two plain
    // objects keep the order they were added in.
    for (auto [name, priority] : {std::pair{"plain1", 0}, std::pair{"low", 1},
                                  std::pair{"high", 9}, std::pair{"plain2", 0},
                                  std::pair{"mid", 5}}) {
        ProbeObject* object = ProbeObject::make({}, true, priority);
        object->setName(name);
        object->log = &order;
        scene->addChild(object);
    }
    // 0.02 s is more than one step and less than two, so exactly one pass fills the order.
    scene->update(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"high", "mid", "low", "plain1", "plain2"}));
}

TEST_F(SceneListsTest, AddingAndRemovingDuringAPassIsSafe) {
    std::vector<std::string> order;
    ProbeObject* remover = ProbeObject::make();
    ProbeObject* victim = ProbeObject::make();
    ProbeObject* spawner = ProbeObject::make();
    remover->setName("remover");
    victim->setName("victim");
    spawner->setName("spawner");
    ProbeObject* spawned = nullptr;
    for (ProbeObject* object : {remover, victim, spawner}) {
        object->log = &order;
        scene->addChild(object);
    }
    scene->registerGameObject(victim);
    // The victim is removed and let go by everything but the pass's copy.
    remover->onUpdate = [&](ProbeObject* self) {
        if (victim == nullptr) return;
        scene->removeGameObject(victim);
        victim->removeFromParent();
        victim = nullptr;
        self->onUpdate = nullptr;
    };
    spawner->onUpdate = [&](ProbeObject* self) {
        spawned = ProbeObject::make();
        spawned->setName("spawned");
        spawned->log = &order;
        scene->addChild(spawned);
        self->onUpdate = nullptr;
    };
    scene->update(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"remover", "spawner"}))
        << "the removed object is skipped, the new one waits for the next pass";
    drain();
    order.clear();
    // About 0.003 s was left over, so 0.023 s is waiting and again a single step runs.
    scene->update(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"remover", "spawner", "spawned"}));
}

TEST_F(SceneListsTest, ObjectLeavingDuringAForgetPassIsStillVisitedWhole) {
    ProbeObject* gone = ProbeObject::make();
    // Never added to the scene, so without this reference the drain below could free it before it
    // is passed to forgetObject.
    gone->retain();
    ProbeObject* quitter = ProbeObject::make();
    ProbeObject* other = ProbeObject::make();
    for (ProbeObject* object : {quitter, other}) {
        scene->addChild(object);
        scene->registerGameObject(object);
    }
    drain();  // the scene holds the only references
    // Visited first, the quitter lets go of everything but the pass, then
    // ends its own visit.
    quitter->onForget = [this](ProbeObject* self) {
        scene->removeGameObject(self);
        self->removeFromParent();
        self->onForget = nullptr;
    };
    scene->forgetObject(gone);
    // The quitter took itself off the list during its visit; the object after it must still be
    // visited, and only once.
    EXPECT_EQ(other->forgets, 1);
    EXPECT_EQ(scene->getGameObjects(), std::vector<GVGameObject*>{other});
    gone->release();
}

TEST_F(SceneListsTest, RemovalFollowsTheCurrentPriorityAndTakesOneEntry) {
    ProbeObject* object = ProbeObject::make({}, true, 3);
    scene->addChild(object);
    // Changing the priority does not move the object between lists. Removal picks the list by the
    // current value, so with 0 it searches the plain list and the entry made at 3 stays.
    object->setUpdatePriority(0);
    scene->removeUpdateObject(object);
    EXPECT_EQ(scene->getPriorityUpdateList().size(), 1u) << "looked for in the plain list";

    ProbeObject* twice = ProbeObject::make({}, false);
    scene->addLateUpdateObject(twice);
    // Duplicates are kept, and each removal takes one entry: two adds and one removal leave one.
    scene->addLateUpdateObject(twice);
    scene->removeLateUpdateObject(twice);
    EXPECT_EQ(scene->getLateUpdateList(), std::vector<GVGameObject*>{twice});
    // This object never entered the scene as a child, so its last entry is taken out by hand.
    scene->removeLateUpdateObject(twice);
    // Puts the priority back so that when the object leaves the scene, its entry is looked for in
    // the list that holds it.
    object->setUpdatePriority(3);
}

}  // namespace
