#include "engine/base/WeakRef.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"

namespace {

using engine::WeakRef;

// A base laid out before the reference count, as a menu's focus part is: a
// handle must give back the object's own address, not its Ref part's.
struct Part {
    virtual ~Part() = default;
    std::string label = "part";
};
class Mixed : public Part, public engine::Ref {
public:
    int value = 7;
};

TEST(WeakRefTest, AHandleReadsItsObjectUntilTheObjectIsDestroyed) {
    auto* object = new Mixed();
    WeakRef<Mixed> handle = object;
    WeakRef<Mixed> copy = handle;
    ASSERT_EQ(handle.get(), object);
    EXPECT_EQ(handle->value, 7);
    EXPECT_TRUE(static_cast<bool>(copy));
    // A handle owns nothing: the count is the object's own.
    EXPECT_EQ(object->getReferenceCount(), 1u);

    object->retain();
    object->release();
    EXPECT_EQ(copy.get(), object) << "a release short of the last leaves it alive";
    object->release();
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(static_cast<bool>(handle));
    // Handles made from the gone one stay null.
    WeakRef<Mixed> later = copy;
    EXPECT_EQ(later.get(), nullptr);
}

TEST(WeakRefTest, MovedResetAndReassignedHandlesFollowTheirNewObject) {
    auto* first = new Mixed();
    auto* second = new Mixed();
    WeakRef<Mixed> handle = first;
    WeakRef<Mixed> moved = std::move(handle);
    EXPECT_EQ(moved.get(), first);
    handle = second;
    EXPECT_EQ(handle.get(), second);
    moved = handle;
    EXPECT_EQ(moved.get(), second);
    // Destroying the first touches no handle that has left it.
    first->release();
    EXPECT_EQ(moved.get(), second);
    handle.reset();
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(moved.get(), second);
    second->release();
    EXPECT_EQ(moved.get(), nullptr);
    WeakRef<Mixed> none = static_cast<Mixed*>(nullptr);
    EXPECT_EQ(none.get(), nullptr);
}

// A scene is a node: a pop-up kept alive by someone else's list past its
// scene asks the handle, not a pointer left dangling.
TEST(WeakRefTest, AScenesHandleGoesNullWithTheScene) {
    engine::Scene* scene = engine::Scene::create();
    ASSERT_NE(scene, nullptr);
    scene->retain();
    engine::Node* child = engine::Node::create();
    ASSERT_NE(child, nullptr);
    child->retain();
    scene->addChild(child);
    // Only the test's own references are left.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    WeakRef<engine::Scene> owner = scene;
    WeakRef<engine::Node> asNode = scene;
    EXPECT_EQ(owner.get(), scene);
    EXPECT_EQ(asNode.get(), static_cast<engine::Node*>(scene));
    scene->release();
    EXPECT_EQ(owner.get(), nullptr);
    EXPECT_EQ(asNode.get(), nullptr);
    EXPECT_EQ(child->getParent(), nullptr) << "the child outlives its scene";
    child->release();
}

}  // namespace
