#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "game/core/GVRetainedList.h"

namespace {

// An entry that, as it goes, records whether the list that held it still
// listed it: a list must drop an entry before it gives the reference back.
struct WatchedEntry : engine::Ref {
    const GVRetainedList<WatchedEntry>* list = nullptr;
    bool* goneWhileListed = nullptr;
    ~WatchedEntry() override {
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
        EXPECT_EQ(a->getReferenceCount(), 3u);

        EXPECT_TRUE(list.erase(a));
        EXPECT_EQ(a->getReferenceCount(), 2u);
        ASSERT_EQ(list.size(), 2u);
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

}  // namespace
