/*
 * Follows reference counts from creation to deletion, both through direct release and through the
 * autorelease pool. Probe objects log their names as they are destroyed, and the fixture's vector
 * collects that log. An autoreleased object keeps its count until the pool is cleared, when one
 * reference is dropped per pool entry.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

namespace {

// Records its destruction and can run a hook from its destructor.
class Probe : public engine::Ref {
public:
    Probe(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    ~Probe() override {
        log_->push_back(name_);
        if (onDestroy) onDestroy();
    }
    std::function<void()> onDestroy;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

class RefTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so a probe still in the pool can write to
    // the log when the manager releases it.
    void TearDown() override { engine::PoolManager::destroyInstance(); }
    engine::AutoreleasePool* pool() { return engine::PoolManager::getInstance()->getCurrentPool(); }
    std::vector<std::string> destroyed;
};

TEST_F(RefTest, NewObjectHasCountOneAndTheNextId) {
    auto* a = new Probe(&destroyed, "a");
    auto* b = new Probe(&destroyed, "b");
    EXPECT_EQ(a->getReferenceCount(), 1u);
    // Holds only while no other Ref is made between the two probes.
    EXPECT_EQ(b->getObjectId(), a->getObjectId() + 1);
    EXPECT_EQ(pool()->size(), 0u);
    a->release();
    b->release();
}

TEST_F(RefTest, ReleaseDeletesOnlyAtZero) {
    auto* a = new Probe(&destroyed, "a");
    a->retain();
    a->release();
    EXPECT_TRUE(destroyed.empty());
    a->release();
    EXPECT_EQ(destroyed, std::vector<std::string>{"a"});
}

TEST_F(RefTest, ClearReleasesEachEntryOnceInOrder) {
    auto* kept = new Probe(&destroyed, "kept");
    auto* twice = new Probe(&destroyed, "twice");
    auto* first = new Probe(&destroyed, "first");
    first->autorelease();
    kept->autorelease();
    kept->retain();
    twice->autorelease();
    twice->autorelease();
    twice->retain();  // survives exactly one of its two pool entries
    // The count is now 3 against two pool entries, so clearing leaves 1. With only one retain the
    // object would die in the clear.
    twice->retain();
    pool()->clear();
    EXPECT_EQ(destroyed, std::vector<std::string>{"first"});
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(twice->getReferenceCount(), 1u);
    kept->release();
    twice->release();
}

TEST_F(RefTest, ObjectAutoreleasedDuringClearWaitsForTheNextClear) {
    auto* late = new Probe(&destroyed, "late");
    auto* trigger = new Probe(&destroyed, "trigger");
    // The hook adds to the pool while the pool is being cleared. The new entry must survive that
    // pass, so late is still alive after the first clear.
    trigger->onDestroy = [late] { late->autorelease(); };
    trigger->autorelease();
    pool()->clear();
    EXPECT_EQ(destroyed, std::vector<std::string>{"trigger"});
    pool()->clear();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"trigger", "late"}));
}

TEST_F(RefTest, RetainedOnceAndAutoreleasedTwiceSurvivesExactlyOneClear) {
    auto* probe = new Probe(&destroyed, "probe");
    // Count 2 with one entry: the first clear leaves 1, and the second entry takes it to 0.
    probe->retain();
    probe->autorelease();
    pool()->clear();
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->autorelease();
    pool()->clear();
    EXPECT_EQ(destroyed, std::vector<std::string>{"probe"});
}

// Ids come from a process-wide counter, so the first object is checked in a
// fresh process that makes no other object first.
TEST_F(RefTest, FirstObjectOfTheProcessHasIdOne) {
    // The threadsafe style starts the test program again for the child, where the default style
    // may merely fork and inherit a counter already moved on by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* first = new Probe(&destroyed, "first");
            const uint32_t id = first->getObjectId();
            first->release();
            std::exit(id == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RefTest, DestroyedManagerStartsAfresh) {
    (new Probe(&destroyed, "a"))->autorelease();
    engine::PoolManager::destroyInstance();
    EXPECT_EQ(destroyed, std::vector<std::string>{"a"});
    (new Probe(&destroyed, "b"))->autorelease();
    EXPECT_EQ(pool()->getName(), "engine autorelease pool");
    // Only "b" is counted. It went into the new manager's pool and is released in TearDown.
    EXPECT_EQ(pool()->size(), 1u);
}

}  // namespace
