/*
 * Steps an ActionManager by hand and checks when it starts, steps, finds, pauses and drops the
 * actions filed for its target nodes. A test files probe actions, calls update() with a chosen
 * frame time, then compares what the actions recorded with the expected order. Reference counts
 * and destroyed flags show who still owns a node or an action; since created actions also sit in
 * the autorelease pool, tests that watch an action's destruction have to drain that pool too. The
 * parameterised suites change the manager from inside a running step and check that frame and the
 * one after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionManager.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace {

using engine::ActionManager;
using test::FnInterval;
using test::ProbeNode;

// A manager of its own, stepped by hand, and nodes held by the test.
class ActionManagerTest : public ::testing::Test {
protected:
    // The manager goes first, giving back the references its entries hold on nodes and actions.
    // The test's own reference on each node follows, and the pool comes last with the creation
    // references of actions a test never drained.
    void TearDown() override {
        manager->release();
        for (ProbeNode* node : nodes) node->release();
        test::drainAutoreleasePool();
    }

    // The node starts with the one reference from new, which the list keeps until TearDown(). A
    // reference count of 1 in the tests therefore means that the manager no longer holds the node.
    ProbeNode* makeNode(bool* destroyed = nullptr) {
        auto* node = new ProbeNode();
        node->destroyed = destroyed;
        nodes.push_back(node);
        return node;
    }

    ActionManager* manager = new ActionManager();
    std::vector<ProbeNode*> nodes;
};

TEST_F(ActionManagerTest, StepsAnActionToItsEndAndDropsIt) {
    ProbeNode* node = makeNode();
    bool destroyed = false;
    FnInterval* action = FnInterval::create(1.0f);
    action->destroyed = &destroyed;
    action->retain();  // to read it after the manager let go
    manager->addAction(action, node, false);
    EXPECT_EQ(action->getTarget(), node);  // started at once

    // Four frames of 0.4 make 1.6 seconds, but the first step only sets the clock to 0, whatever
    // its frame time. The next ones reach 0.4 and 0.8, and the last, at 1.2, is cut to 1.0, the
    // end of the action.
    for (int frame = 0; frame < 4; ++frame) manager->update(0.4f);

    EXPECT_EQ(action->updates, (std::vector<float>{0.0f, 0.4f, 0.8f, 1.0f}));
    EXPECT_EQ(action->getTarget(), nullptr);  // stopped
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(node->getReferenceCount(), 1u);  // the entry went with its last action
    // This gives back the retain() above, but the creation reference is still in the autorelease
    // pool, so it is the drain that destroys the action.
    action->release();
    test::drainAutoreleasePool();
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, NodeHeldOnlyByTheManagerLivesToTheEndOfItsTurn) {
    bool nodeDestroyed = false;
    // Made without makeNode(), since the test gives up its reference itself; a node in the list
    // would be released a second time in TearDown().
    auto* node = new ProbeNode();
    node->destroyed = &nodeDestroyed;
    int tagSeenInStep = 0;
    manager->addAction(
        FnInterval::create(
            10.0f, [&](FnInterval* self, float) { tagSeenInStep = self->getTarget()->getTag(); }),
        node, false);
    node->setTag(42);
    node->release();  // only the manager holds the node now
    ASSERT_FALSE(nodeDestroyed);

    manager->update(0.1f);

    EXPECT_EQ(tagSeenInStep, 42);  // the node was alive during its action's step
    EXPECT_TRUE(nodeDestroyed);    // and went at the end of its turn
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, NodeLeftOnlyToTheManagerDuringItsStepSurvivesTheStep) {
    bool nodeDestroyed = false;
    auto* node = new ProbeNode();
    node->destroyed = &nodeDestroyed;
    bool aliveAfterRelease = false;
    // The callback drops the reference made by new, which leaves the manager's as the last one.
    // The entry must keep the node until the step has returned, then let it go within the same
    // update().
    manager->addAction(FnInterval::create(10.0f,
                                          [&](FnInterval* self, float) {
                                              self->getTarget()->release();  // the last outside ref
                                              aliveAfterRelease = !nodeDestroyed;
                                          }),
                       node, false);
    manager->update(0.1f);
    EXPECT_TRUE(aliveAfterRelease);
    EXPECT_TRUE(nodeDestroyed);
}

TEST_F(ActionManagerTest, AddingToAPausedEntryStartsButDoesNotStep) {
    ProbeNode* node = makeNode();
    FnInterval* first = FnInterval::create(1.0f);
    manager->addAction(first, node, true);
    FnInterval* second = FnInterval::create(1.0f);
    // The paused argument counts only when the call creates the entry. The first call created it
    // paused, so false here does not wake it.
    manager->addAction(second, node, false);  // the entry stays paused

    EXPECT_EQ(second->getTarget(), node);
    manager->update(0.5f);
    EXPECT_TRUE(first->updates.empty());
    EXPECT_TRUE(second->updates.empty());

    manager->resumeTarget(node);
    manager->update(0.5f);
    EXPECT_EQ(second->updates, std::vector<float>{0.0f});
}

TEST_F(ActionManagerTest, PauseAllAndResumeLeaveEarlierPausesAlone) {
    ProbeNode* running = makeNode();
    ProbeNode* pausedBefore = makeNode();
    manager->addAction(FnInterval::create(5.0f), running, false);
    manager->addAction(FnInterval::create(5.0f), pausedBefore, true);

    // Returns just the targets this call paused. Had it listed pausedBefore too, resumeTargets()
    // would wake an entry that was already paused before the call.
    ActionManager::Targets paused = manager->pauseAllRunningActions();
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0], running);

    manager->resumeTargets(paused);
    // Actions without a tag of their own are found under -1, which is how this test gets back the
    // two actions it kept no pointers to.
    auto* runningAction = static_cast<FnInterval*>(manager->getActionByTag(-1, running));
    auto* pausedAction = static_cast<FnInterval*>(manager->getActionByTag(-1, pausedBefore));
    manager->update(0.1f);
    EXPECT_EQ(runningAction->updates.size(), 1u);
    EXPECT_TRUE(pausedAction->updates.empty());
}

TEST_F(ActionManagerTest, CountsAndFindsActionsByTag) {
    ProbeNode* node = makeNode();
    ProbeNode* other = makeNode();
    FnInterval* a = FnInterval::create(1.0f);
    a->setTag(1);
    FnInterval* b = FnInterval::create(1.0f);
    b->setTag(2);
    FnInterval* c = FnInterval::create(1.0f);
    c->setTag(2);
    manager->addAction(a, node, false);
    manager->addAction(b, node, false);
    manager->addAction(c, node, false);
    manager->addAction(FnInterval::create(1.0f), other, false);

    EXPECT_EQ(manager->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 3u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTargetByTag(node, 2), 2u);
    EXPECT_EQ(manager->getActionByTag(2, node), b);
    EXPECT_EQ(manager->getActionByTag(3, node), nullptr);
    EXPECT_EQ(manager->getActionByTag(2, nullptr), nullptr);

    // Lookup and single removal both go by filing order: b was filed before c, so b is found and
    // removed first, and c then becomes the match.
    manager->removeActionByTag(2, node);  // the first one only
    EXPECT_EQ(manager->getActionByTag(2, node), c);
    manager->removeAllActionsByTag(2, node);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);

    manager->removeAllActionsFromTarget(node);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, RemovesByFlagsOnlyWithSharedBits) {
    ProbeNode* node = makeNode();
    FnInterval* red = FnInterval::create(1.0f);
    red->setFlags(0b01);
    FnInterval* blue = FnInterval::create(1.0f);
    blue->setFlags(0b10);
    FnInterval* plain = FnInterval::create(1.0f);
    manager->addAction(red, node, false);
    manager->addAction(blue, node, false);
    manager->addAction(plain, node, false);

    // An action matches when its flags share a bit with the argument: 0 shares none and removes
    // nothing, while 0b11 overlaps both 0b01 and 0b10. An action with no flags set, like plain,
    // cannot be removed this way.
    manager->removeActionsByFlags(0, node);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 3u);
    manager->removeActionsByFlags(0b11, node);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_EQ(manager->getActionByTag(-1, node), plain);
}

TEST_F(ActionManagerTest, NullArgumentsAreIgnored) {
    ProbeNode* node = makeNode();
    manager->addAction(nullptr, node, false);
    manager->addAction(FnInterval::create(1.0f), nullptr, false);
    manager->removeAction(nullptr);
    manager->removeAllActionsFromTarget(nullptr);
    manager->removeActionByTag(1, nullptr);
    manager->pauseTarget(nullptr);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
    // An entry retains its node, so a count of 1 shows that adding a null action did not leave an
    // empty entry behind.
    EXPECT_EQ(node->getReferenceCount(), 1u);
}

// Removals made by an action while the manager steps that action's target.
struct RemovalCase {
    std::string name;
    // Runs inside the step of the action tagged 2, on its target.
    std::function<void(ActionManager*, engine::Node*)> remove;
    std::vector<int> stepsInFirstFrame;  // tags stepped in the frame of the removal
    std::vector<int> leftAfterwards;     // tags still filed afterwards
};

// Lists a tag once per action that carries it, in tag order and not in filing order. The two agree
// here because the test files tags 1, 2 and 3 in that order.
std::vector<int> tagsOf(ActionManager* manager, engine::Node* node) {
    std::vector<int> tags;
    for (int tag = 1; tag <= 3; ++tag) {
        for (size_t i = 0; i < manager->getNumberOfRunningActionsInTargetByTag(node, tag); ++i) {
            tags.push_back(tag);
        }
    }
    return tags;
}

// Removing tag 1 during tag 2's step shortens the list before the current position, and 3 must
// still be stepped, not skipped. Removing tag 3 takes effect at once, so it gets no step in that
// frame. In the last three cases the list empties under the running step.
const RemovalCase kRemovals[] = {
    {"ItselfByTag",
     [](ActionManager* m, engine::Node* n) { m->removeActionByTag(2, n); },
     {1, 2, 3},
     {1, 3}},
    {"EarlierActionByTag",
     [](ActionManager* m, engine::Node* n) { m->removeActionByTag(1, n); },
     {1, 2, 3},
     {2, 3}},
    {"LaterActionByTag",
     [](ActionManager* m, engine::Node* n) { m->removeActionByTag(3, n); },
     {1, 2},
     {1, 2}},
    {"EveryActionByFlags",
     [](ActionManager* m, engine::Node* n) { m->removeActionsByFlags(1, n); },
     {1, 2},
     {}},
    {"AllOfTheTarget",
     [](ActionManager* m, engine::Node* n) { m->removeAllActionsFromTarget(n); },
     {1, 2},
     {}},
    {"EverythingEverywhere",
     [](ActionManager* m, engine::Node*) { m->removeAllActions(); },
     {1, 2},
     {}},
};

class RemovalWhileStepping : public ActionManagerTest,
                             public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalWhileStepping, KeepsThePassConsistent) {
    const RemovalCase& c = GetParam();
    ProbeNode* node = makeNode();
    ProbeNode* later = makeNode();  // an entry after the one being stepped
    std::vector<int> stepped;
    bool removerDestroyed = false;
    bool removed = false;
    for (int tag = 1; tag <= 3; ++tag) {
        FnInterval* action = FnInterval::create(10.0f, [&, tag](FnInterval* self, float) {
            stepped.push_back(tag);
            if (tag == 2 && !removed) {
                removed = true;
                // The running callback and its captures belong to the action being removed, so the
                // manager must put off the action's last release until the step has returned.
                c.remove(manager, self->getOriginalTarget());
                // Still alive: it is read after its own removal.
                stepped.back() = self->getTag();
            }
        });
        action->setTag(tag);
        action->setFlags(1);
        if (tag == 2) action->destroyed = &removerDestroyed;
        manager->addAction(action, node, false);
    }
    test::drainAutoreleasePool();  // the manager holds the only references
    FnInterval* laterAction = FnInterval::create(10.0f);
    manager->addAction(laterAction, later, false);

    manager->update(0.1f);

    EXPECT_EQ(stepped, c.stepsInFirstFrame);
    EXPECT_EQ(tagsOf(manager, node), c.leftAfterwards);
    const bool removerRemoved =
        std::find(c.leftAfterwards.begin(), c.leftAfterwards.end(), 2) == c.leftAfterwards.end();
    EXPECT_EQ(removerDestroyed, removerRemoved);
    // removeAllActions() also unfiles the later entry, so only the other cases can expect it to be
    // stepped.
    if (c.name != "EverythingEverywhere") {
        EXPECT_EQ(laterAction->updates.size(), 1u);  // the pass went on to the next entry
    }
    if (c.leftAfterwards.empty()) {
        EXPECT_EQ(node->getReferenceCount(), 1u);  // the emptied entry went at the end of its turn
    }

    stepped.clear();
    manager->update(0.1f);
    EXPECT_EQ(stepped, c.leftAfterwards);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalWhileStepping, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return info.param.name; });

TEST_F(ActionManagerTest, ActionAddedDuringThePassIsSteppedInTheSamePass) {
    ProbeNode* node = makeNode();
    ProbeNode* newcomer = makeNode();
    FnInterval* added = FnInterval::create(1.0f);
    FnInterval* sameTarget = FnInterval::create(1.0f);
    bool done = false;
    manager->addAction(FnInterval::create(5.0f,
                                          [&](FnInterval*, float) {
                                              if (done) return;
                                              done = true;
                                              // One action goes to the end of the list being
                                              // walked, the other into a new entry, and the walk
                                              // reaches both before it ends. Walking up to an end
                                              // fixed beforehand would miss them.
                                              manager->addAction(sameTarget, node, false);
                                              manager->addAction(added, newcomer, false);
                                          }),
                       node, false);
    manager->update(0.3f);
    EXPECT_EQ(sameTarget->updates, std::vector<float>{0.0f});
    EXPECT_EQ(added->updates, std::vector<float>{0.0f});
}

// Changes to other targets' entries made while the manager steps target B,
// with targets A, B and C filed in that order.
struct OtherEntryCase {
    std::string name;
    // Runs inside B's first step; `file` gives a target a new long action
    // that records its steps like the others.
    std::function<void(ActionManager*, const std::vector<engine::Node*>&,
                       const std::function<void(int)>& file)>
        change;
    std::string firstFrame;   // targets stepped, in order, in the frame of the change
    std::string secondFrame;  // and in the frame after it
};

const OtherEntryCase kOtherEntryChanges[] = {
    {"LaterTargetRemoved",
     [](ActionManager* m, const auto& nodes, const auto&) { m->removeAllActionsFromTarget(nodes[2]); },
     "AB", "AB"},
    {"EarlierTargetRemoved",
     [](ActionManager* m, const auto& nodes, const auto&) { m->removeAllActionsFromTarget(nodes[0]); },
     "ABC", "BC"},
    {"LaterTargetPaused",
     [](ActionManager* m, const auto& nodes, const auto&) { m->pauseTarget(nodes[2]); },
     "AB", "AB"},
    // A target filed again goes to the end of the order.
    {"LaterTargetRemovedAndFiledAgain",
     [](ActionManager* m, const auto& nodes, const auto& file) {
         m->removeAllActionsFromTarget(nodes[2]);
         file(2);
     },
     "ABC", "ABC"},
    {"EarlierTargetRemovedAndFiledAgain",
     [](ActionManager* m, const auto& nodes, const auto& file) {
         // A has already had its step when B runs, so its new entry at the end gives it a second
         // one: A, B, C, A. In the next frame its old place is gone and the order is B, C, A.
         m->removeAllActionsFromTarget(nodes[0]);
         file(0);
     },
     "ABCA", "BCA"},
    {"NewTargetFiled", [](ActionManager*, const auto&, const auto& file) { file(3); }, "ABCD",
     "ABCD"},
};

class OtherEntryChangedWhileStepping : public ActionManagerTest,
                                       public ::testing::WithParamInterface<OtherEntryCase> {};

TEST_P(OtherEntryChangedWhileStepping, KeepsTheOrderOfTheWalk) {
    const OtherEntryCase& c = GetParam();
    std::vector<engine::Node*> targets;
    for (int i = 0; i < 4; ++i) targets.push_back(makeNode());
    std::string stepped;
    bool changed = false;
    // A std::function and not auto, because the lambda hands itself, by its own name, to the
    // case's change.
    std::function<void(int)> file = [&](int index) {
        const char name = static_cast<char>('A' + index);
        manager->addAction(FnInterval::create(10.0f,
                                              [&, name](FnInterval*, float) {
                                                  stepped += name;
                                                  if (name == 'B' && !changed) {
                                                      changed = true;
                                                      c.change(manager, targets, file);
                                                  }
                                              }),
                           targets[static_cast<size_t>(index)], false);
    };
    for (int i = 0; i < 3; ++i) file(i);

    manager->update(0.1f);
    EXPECT_EQ(stepped, c.firstFrame);
    stepped.clear();
    manager->update(0.1f);
    EXPECT_EQ(stepped, c.secondFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherEntryChangedWhileStepping,
                         ::testing::ValuesIn(kOtherEntryChanges),
                         [](const auto& info) { return info.param.name; });

TEST_F(ActionManagerTest, ManyTargetsGoneKeepTheOrderOfTheRest) {
    std::vector<ProbeNode*> targets;
    std::string stepped;
    auto file = [&](ProbeNode* node, char name) {
        manager->addAction(FnInterval::create(10.0f, [&, name](FnInterval*, float) { stepped += name; }),
                           node, false);
    };
    for (int i = 0; i < 12; ++i) {
        targets.push_back(makeNode());
        file(targets.back(), static_cast<char>('a' + i));
    }
    // Most of them go between frames, and two come in after.
    for (int i = 0; i < 12; ++i) {
        // Targets 1, 5 and 9 stay, which are b, f and j; nine of the twelve go before any walk.
        // The three must keep their order, with A behind them although its target once stood
        // first, and Z last.
        if (i % 4 != 1) manager->removeAllActionsFromTarget(targets[static_cast<size_t>(i)]);
    }
    file(targets[0], 'A');
    file(makeNode(), 'Z');

    manager->update(0.1f);
    manager->update(0.1f);
    EXPECT_EQ(stepped, "bfjAZbfjAZ");
    EXPECT_EQ(manager->getNumberOfRunningActions(), 5u);
}

// A target with more actions than fit beside its entry, and crowds of targets
// coming and going, keep every action and the order of the walk.
TEST_F(ActionManagerTest, LongListsAndCrowdsKeepTheirOrder) {
    std::string stepped;
    auto file = [&](engine::Node* node, char name, int tag) {
        FnInterval* action =
            FnInterval::create(10.0f, [&, name](FnInterval*, float) { stepped += name; });
        action->setTag(tag);
        manager->addAction(action, node, false);
    };
    ProbeNode* busy = makeNode();
    // Nine actions, a to i, with tags 0 to 8. Taking out tags 1 and 7 removes b and h, and z goes
    // to the end, which leaves a, c, d, e, f, g, i, z: eight actions on one target.
    for (int i = 0; i < 9; ++i) file(busy, static_cast<char>('a' + i), i);
    manager->removeActionByTag(1, busy);
    manager->removeActionByTag(7, busy);
    file(busy, 'z', 9);

    std::vector<ProbeNode*> crowd;
    for (int i = 0; i < 300; ++i) {
        crowd.push_back(makeNode());
        file(crowd.back(), '.', 0);
    }
    for (size_t i = 0; i < crowd.size(); ++i) {
        // Only the target at index 150 keeps its action, the single '.' between busy's letters and
        // the Y filed last. Eight, one and one make the 10 running actions.
        if (i != 150) manager->removeAllActionsFromTarget(crowd[i]);
    }
    file(makeNode(), 'Y', 0);

    manager->update(0.1f);
    EXPECT_EQ(stepped, "acdefgiz.Y");
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(busy), 8u);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 10u);
}

// The walk reads some turns ahead into the actions of the targets to come and
// what those actions hold; a step that replaces them, freeing the old ones,
// leaves the walk stepping what is filed now.
TEST_F(ActionManagerTest, NestedActionsAheadReplacedDuringTheWalkAreSteppedAsFiledNow) {
    std::vector<ProbeNode*> targets;
    std::string stepped;
    bool replaced = false;
    constexpr size_t kTargets = 20;
    bool destroyed[kTargets] = {};
    std::function<void(size_t, char)> file = [&](size_t index, char name) {
        FnInterval* inner = FnInterval::create(0.5f, [&, name](FnInterval*, float t) {
            if (t != 0.0f) return;  // once per cycle, at its start
            stepped += name;
            if (name != 'a' || replaced) return;
            replaced = true;
            // Targets 1 to 6 are next in line, so the walk may already have read their actions.
            // Freeing them while a is stepped, and refiling only 2 and 4, leaves h to t next, then
            // C and E at the end.
            for (size_t i = 1; i <= 6; ++i) manager->removeAllActionsFromTarget(targets[i]);
            file(2, 'C');
            file(4, 'E');
        });
        // Lower-case letters come after upper-case ones in ASCII, so the original actions report
        // their destruction and the replacements C and E do not. The count of 6 below is thus that
        // of the removed originals.
        if (name >= 'a') inner->destroyed = &destroyed[index];
        manager->addAction(engine::RepeatForever::create(engine::Sequence::create(
                               engine::DelayTime::create(0.0f),
                               engine::Sequence::create(inner, engine::DelayTime::create(0.5f), nullptr),
                               nullptr)),
                           targets[index], false);
    };
    for (size_t i = 0; i < kTargets; ++i) targets.push_back(makeNode());
    for (size_t i = 0; i < targets.size(); ++i) file(i, static_cast<char>('a' + i));
    // Held by the manager alone, as actions filed in earlier frames are.
    test::drainAutoreleasePool();

    manager->update(0.1f);
    EXPECT_EQ(stepped, "ahijklmnopqrstCE");
    EXPECT_EQ(std::count(destroyed, destroyed + kTargets, true), 6);
    stepped.clear();
    // A cycle lasts one second: no time for the first delay, then 0.5 for inner and 0.5 for the
    // second delay. Two seconds run past its end, yet each letter appears once, so the jump gives
    // a single recorded restart and not one per cycle length passed.
    manager->update(2.0f);
    EXPECT_EQ(stepped, "ahijklmnopqrstCE");
    // The flags live no longer than this test.
    manager->removeAllActions();
}

TEST_F(ActionManagerTest, DestroyingTheManagerReleasesTargetsAndActions) {
    bool actionDestroyed = false;
    ProbeNode* node = makeNode();
    FnInterval* action = FnInterval::create(1.0f);
    action->destroyed = &actionDestroyed;
    manager->addAction(action, node, false);
    test::drainAutoreleasePool();
    EXPECT_EQ(node->getReferenceCount(), 2u);

    manager->release();
    // TearDown() releases the manager member, so it needs a live one in place of the one just
    // released.
    manager = new ActionManager();
    EXPECT_TRUE(actionDestroyed);
    EXPECT_EQ(node->getReferenceCount(), 1u);
}

}  // namespace
