/*
 * Checks how a node owns, names, notifies and updates its components. Probe components write their
 * callbacks into a log that belongs to the fixture, so a test can compare which callbacks came and
 * in what order. Frames are driven by hand through the Director's scheduler, and components are
 * updated only while the node is between onEnter and onExit. A component starts with its creator's
 * reference and gains the node's when added, so tests release their own once it is no longer
 * needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Component.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace {

using engine::Component;
using test::ProbeNode;

// Records its notifications into a shared log.
class ProbeComponent : public Component {
public:
    ProbeComponent(const std::string& name, std::vector<std::string>* log,
                   bool* destroyed = nullptr)
        : log_(log), destroyed_(destroyed) {
        setName(name);
    }
    ~ProbeComponent() override {
        if (destroyed_) *destroyed_ = true;
    }
    void update(float) override { log_->push_back("update:" + getName()); }
    void onEnter() override { log_->push_back("enter:" + getName()); }
    void onExit() override { log_->push_back("exit:" + getName()); }
    void onAdd() override { log_->push_back("add:" + getName()); }
    void onRemove() override {
        // The owner is read during the callback, so the entry shows whether the component was
        // still attached when told.
        log_->push_back(std::string("remove:") + getName() + (getOwner() ? " (owned)" : ""));
    }

private:
    std::vector<std::string>* log_;
    // May be null; when given, the flag must outlive the component, as the destructor writes
    // through it.
    bool* destroyed_;
};

class ComponentTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Releasing the node here, before the fixture's members are destroyed, keeps log valid for
        // callbacks from components that are still attached.
        node->release();
        test::drainAutoreleasePool();
    }
    void frame() { engine::Director::getInstance()->getScheduler()->update(0.1f); }

    ProbeNode* node = new ProbeNode();
    std::vector<std::string> log;
};

TEST_F(ComponentTest, NamesAreUniqueWithinANode) {
    auto* first = new ProbeComponent("c", &log);
    auto* second = new ProbeComponent("c", &log);
    EXPECT_TRUE(node->addComponent(first));
    EXPECT_FALSE(node->addComponent(second));
    EXPECT_EQ(node->getComponent("c"), first);
    EXPECT_EQ(first->getOwner(), node);
    // A refused component is left untouched: no owner, no extra reference, no add entry, so its
    // creator still has to release it.
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    EXPECT_EQ(second->getReferenceCount(), 1u);  // not retained
    EXPECT_EQ(log, std::vector<std::string>{"add:c"});
    first->release();
    second->release();
}

TEST_F(ComponentTest, RemovingTheLastReferenceDestroysAfterTheNotice) {
    bool destroyed = false;
    auto* component = new ProbeComponent("c", &log, &destroyed);
    node->addComponent(component);
    // The node now holds the only reference, so removal is what destroys the component.
    component->release();

    EXPECT_FALSE(node->removeComponent("other"));
    EXPECT_TRUE(node->removeComponent("c"));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, (std::vector<std::string>{"add:c", "remove:c (owned)"}));
    EXPECT_EQ(node->getComponent("c"), nullptr);
}

TEST_F(ComponentTest, NodeWithoutComponentsAnswersNull) {
    EXPECT_EQ(node->getComponent("c"), nullptr);
    EXPECT_FALSE(node->removeComponent("c"));
    node->removeAllComponents();
}

TEST_F(ComponentTest, ComponentsFollowTheNodesFrames) {
    auto* component = new ProbeComponent("c", &log);
    node->addComponent(component);
    component->release();

    frame();  // paused: the node is not running
    EXPECT_EQ(log, std::vector<std::string>{"add:c"});

    node->onEnter();
    frame();
    node->onExit();
    EXPECT_EQ(log, (std::vector<std::string>{"add:c", "enter:c", "update:c", "exit:c"}));
}

TEST_F(ComponentTest, RemovingAllStopsTheNodesUpdate) {
    node->onEnter();
    node->scheduleUpdate();  // for reasons of its own
    node->addComponent(new ProbeComponent("c", &log));
    node->getComponent("c")->release();
    frame();
    EXPECT_EQ(node->updates.size(), 1u);

    // The node scheduled its own update too, yet the count staying at 1 shows that removing the
    // components ends that as well.
    node->removeAllComponents();
    frame();
    EXPECT_EQ(node->updates.size(), 1u);
    node->onExit();
}

TEST_F(ComponentTest, ComponentRemovedByAnotherDuringTheFrameIsNotUpdated) {
    node->onEnter();
    std::vector<std::string> updated;
    struct Remover : Component {
        std::vector<std::string>* updated;
        void update(float) override {
            updated->push_back(getName());
            // Whichever runs first removes the other, so one entry is expected whatever the update
            // order; two would mean a removed component was still called.
            getOwner()->removeComponent(getName() == "a" ? "b" : "a");
        }
    };
    for (const char* name : {"a", "b"}) {
        auto* component = new Remover();
        component->setName(name);
        component->updated = &updated;
        node->addComponent(component);
        component->release();
    }
    frame();
    EXPECT_EQ(updated.size(), 1u);
    node->onExit();
}

}  // namespace
