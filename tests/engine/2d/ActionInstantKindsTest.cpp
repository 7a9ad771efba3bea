#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Node.h"
#include "tests/engine/2d/ActionRecorder.h"

namespace {

using engine::CallFunc;
using engine::Vec2;

class ProbeNode : public engine::Node {
public:
    explicit ProbeNode(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~ProbeNode() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    bool* destroyed_;
};

// A running parent with one child, both on an action manager stepped by hand.
class InstantActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent->setActionManager(manager);
        child->setActionManager(manager);
        parent->addChild(child);
        child->release();  // the parent holds it now
        parent->onEnter();
    }
    void TearDown() override {
        parent->onExit();
        parent->cleanup();
        parent->release();
        manager->release();
        test::drainPool();
    }

    void frames(std::initializer_list<float> deltas) {
        for (float dt : deltas) manager->update(dt);
    }

    engine::ActionManager* manager = new engine::ActionManager();
    engine::Node* parent = new ProbeNode();
    bool childDestroyed = false;
    engine::Node* child = new ProbeNode(&childDestroyed);
};

TEST_F(InstantActionTest, CallAfterAMoveRunsOnceWhenTheMoveEnds) {
    int calls = 0;
    Vec2 seenAt;
    child->runAction(engine::Sequence::create(engine::MoveBy::create(1.0f, Vec2(100.0f, 0.0f)),
                                              CallFunc::create([&] {
                                                  ++calls;
                                                  seenAt = child->getPosition();
                                              }),
                                              nullptr));
    frames({0.0f, 0.25f, 0.25f, 0.25f});
    EXPECT_EQ(calls, 0);
    frames({0.25f});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenAt, Vec2(100.0f, 0.0f));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(child), 0u);
    frames({0.25f});
    EXPECT_EQ(calls, 1);
}

TEST_F(InstantActionTest, EmptyCallFinishesDoingNothing) {
    child->runAction(CallFunc::create(nullptr));
    frames({0.0f});
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(child), 0u);
}

TEST_F(InstantActionTest, ShowAndHideSetVisibilityAndReverseIntoEachOther) {
    child->runAction(engine::Hide::create());
    frames({0.0f});
    EXPECT_FALSE(child->isVisible());
    child->runAction(engine::Hide::create()->reverse());
    frames({0.0f});
    EXPECT_TRUE(child->isVisible());

    engine::ActionInstant* showReversed = engine::Show::create()->reverse();
    engine::ActionInstant* hideReversed = engine::Hide::create()->reverse();
    EXPECT_EQ(typeid(*showReversed), typeid(engine::Hide));
    EXPECT_EQ(typeid(*hideReversed), typeid(engine::Show));
}

TEST_F(InstantActionTest, ReversedCallCallsTheSameFunction) {
    int calls = 0;
    auto* call = CallFunc::create([&] { ++calls; });
    child->runAction(call->reverse());
    child->runAction(call->clone());
    frames({0.0f});
    EXPECT_EQ(calls, 2);
}

TEST_F(InstantActionTest, RemoveSelfWithCleanupStopsEverythingAndTheManagerOutlivesItsStep) {
    child->runAction(engine::MoveBy::create(5.0f, Vec2(10.0f, 0.0f)));
    child->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                              engine::RemoveSelf::create(true), nullptr));
    frames({0.0f, 0.25f});
    EXPECT_EQ(child->getParent(), parent);
    frames({0.25f});  // the parent let go: only the manager held the child
    EXPECT_TRUE(childDestroyed);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(InstantActionTest, RemoveSelfWithoutCleanupOnlyPausesTheOtherActions) {
    child->retain();
    child->runAction(engine::MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    child->runAction(engine::RemoveSelf::create(false));
    frames({0.0f});
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(child), 1u);
    frames({0.5f});
    EXPECT_EQ(child->getPosition(), Vec2(0.0f, 0.0f));  // paused by leaving

    parent->addChild(child);  // back in a running tree: it resumes
    frames({0.5f});
    EXPECT_EQ(child->getPosition(), Vec2(50.0f, 0.0f));
    child->release();
}

TEST_F(InstantActionTest, ExtraActionIsAlwaysDoneAndDoesNothing) {
    auto* extra = engine::ExtraAction::create();
    EXPECT_TRUE(extra->isDone());
    EXPECT_FLOAT_EQ(extra->getDuration(), 0.0f);
    engine::ExtraAction* reversed = extra->reverse();
    EXPECT_NE(reversed, extra);
    child->runAction(extra);
    frames({0.0f});
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(child), 0u);
}

TEST_F(InstantActionTest, TargetedActionMovesItsOwnNodeAndKeepsItAlive) {
    auto* other = engine::Node::create();
    const uint32_t before = other->getReferenceCount();
    auto* targeted =
        engine::TargetedAction::create(other, engine::MoveBy::create(1.0f, Vec2(0.0f, 8.0f)));
    EXPECT_EQ(other->getReferenceCount(), before + 1);
    EXPECT_FLOAT_EQ(targeted->getDuration(), 1.0f);

    child->runAction(targeted);
    frames({0.0f, 0.5f});
    EXPECT_EQ(other->getPosition(), Vec2(0.0f, 4.0f));
    EXPECT_EQ(child->getPosition(), Vec2(0.0f, 0.0f));

    test::LogCapture capture;
    EXPECT_EQ(engine::TargetedAction::create(nullptr, engine::DelayTime::create(1.0f)), nullptr);
    EXPECT_EQ(engine::TargetedAction::create(other, nullptr), nullptr);
    EXPECT_EQ(capture.lines().size(), 2u);
}

}  // namespace
