/*
 * Checks that a list and a single handle keep one reference for each entry they hold and give back
 * exactly that one. Entries are made with new, which leaves the test a reference of its own, so an
 * expected count is usually that one plus those of the containers. Inner scopes end a container
 * before the last counts are read, which covers its destructor as well.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/base/Ref.h"
#include "game/uikit/GVRetained.h"
#include "game/uikit/GVRetainedList.h"

namespace {

// An entry that, as it goes, records whether the list that held it still
// listed it: a list must drop an entry before it gives the reference back.
struct WatchedEntry : engine::Ref {
    const GVRetainedList<WatchedEntry>* list = nullptr;
    bool* goneWhileListed = nullptr;
    ~WatchedEntry() override {
        // Runs inside the list operation that gave up the last reference, so it sees the list as
        // it is at that moment. Entries that are not being watched leave both pointers null and
        // record nothing.
        if (list != nullptr && goneWhileListed != nullptr) *goneWhileListed = list->contains(this);
    }
};

TEST(RetainedListTest, EraseDropsTheFirstOccurrenceAndGivesItsReferenceBack) {
    auto* a = new WatchedEntry();
    auto* b = new WatchedEntry();
    {
        GVRetainedList<WatchedEntry> list;
        list.push_back(a);
        list.push_back(b);
        list.push_back(a);
        // One reference from new and two from the list, which counts a duplicate entry separately.
        EXPECT_EQ(a->getReferenceCount(), 3u);

        EXPECT_TRUE(list.erase(a));
        EXPECT_EQ(a->getReferenceCount(), 2u);
        ASSERT_EQ(list.size(), 2u);
        // Of a, b, a the first a is gone, so b moves to the front and the later a remains.
        EXPECT_EQ(list[0], b);
        EXPECT_EQ(list[1], a);

        EXPECT_FALSE(list.erase(nullptr));
        list.eraseAt(0);
        EXPECT_EQ(b->getReferenceCount(), 1u);
        EXPECT_FALSE(list.contains(b));
        EXPECT_TRUE(list.contains(a));
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
}

TEST(RetainedListTest, ReplaceHoldsTheNewEntryBeforeGivingTheOldOneBack) {
    GVRetainedList<WatchedEntry> list;
    auto* only = new WatchedEntry();
    list.push_back(only);
    // Leaves the list as the only owner.
    only->release();
    // Held by the list alone: put back in its own place, it must stay.
    list.replaceAt(0, only);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(only->getReferenceCount(), 1u);

    auto* other = new WatchedEntry();
    list.replaceAt(0, other);
    EXPECT_EQ(list[0], other);
    EXPECT_EQ(other->getReferenceCount(), 2u);
    list.clear();
    EXPECT_EQ(other->getReferenceCount(), 1u);
    other->release();
}

TEST(RetainedListTest, AnEntryThatGoesOnEraseIsNoLongerListed) {
    GVRetainedList<WatchedEntry> list;
    // Starts as true, so the check also fails if the destructor never runs.
    bool goneWhileListed = true;
    auto* entry = new WatchedEntry();
    list.push_back(entry);
    entry->list = &list;
    entry->goneWhileListed = &goneWhileListed;
    entry->release();

    ASSERT_TRUE(list.erase(entry));
    EXPECT_FALSE(goneWhileListed);
    EXPECT_TRUE(list.empty());
}

struct RankedEntry : engine::Ref {
    explicit RankedEntry(int rank) : rank(rank) {}
    int rank;
};

TEST(RetainedListTest, SortMovesEachReferenceWithItsEntry) {
    auto* low = new RankedEntry(1);
    auto* high = new RankedEntry(5);
    auto* mid = new RankedEntry(3);
    {
        GVRetainedList<RankedEntry> list;
        for (RankedEntry* entry : {low, high, mid}) list.push_back(entry);
        // Highest rank first: 1, 5, 3 becomes 5, 3, 1.
        list.sort([](const RankedEntry* a, const RankedEntry* b) { return a->rank > b->rank; });
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0], high);
        EXPECT_EQ(list[1], mid);
        EXPECT_EQ(list[2], low);
        // An entry erased after the sort gives back its own reference, not
        // the one of the entry that stood in its place before.
        list.eraseAt(0);
        EXPECT_EQ(high->getReferenceCount(), 1u);
        EXPECT_EQ(mid->getReferenceCount(), 2u);
        EXPECT_EQ(low->getReferenceCount(), 2u);
    }
    for (RankedEntry* entry : {low, high, mid}) {
        EXPECT_EQ(entry->getReferenceCount(), 1u);
        entry->release();
    }
}

TEST(RetainedTest, HoldsOneReferenceAndGivesItBackOnce) {
    auto* first = new WatchedEntry();
    auto* second = new WatchedEntry();
    {
        GVRetained<WatchedEntry> handle(first);
        EXPECT_EQ(first->getReferenceCount(), 2u);
        // Pointed at what it holds, the only reference stays.
        first->release();
        handle.reset(first);
        ASSERT_EQ(handle.get(), first);
        EXPECT_EQ(first->getReferenceCount(), 1u);

        // Keeps the first entry alive through the next reset, so that its count can still be read.
        first->retain();
        handle.reset(second);
        EXPECT_EQ(first->getReferenceCount(), 1u);
        EXPECT_EQ(second->getReferenceCount(), 2u);

        // A move hands the reference over without changing the count: one for the test, one for
        // the new handle. The emptied handle has nothing to give back at the end of the scope.
        GVRetained<WatchedEntry> moved = std::move(handle);
        EXPECT_FALSE(handle);
        EXPECT_EQ(moved.get(), second);
        EXPECT_EQ(second->getReferenceCount(), 2u);
    }
    EXPECT_EQ(second->getReferenceCount(), 1u);
    first->release();
    second->release();
}

}  // namespace
