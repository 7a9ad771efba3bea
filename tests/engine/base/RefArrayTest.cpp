/*
 * Checks the two C-style growable arrays: RefArray, which holds a reference to its objects, and
 * PtrArray, which stores bare pointers. Named objects write to a log from their destructors, so
 * the tests can see when the array drops its reference and in what order. Capacity, shifting and
 * the nulling of a freed array pointer are checked on the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/PtrArray.h"
#include "engine/base/Ref.h"
#include "engine/base/RefArray.h"

namespace {

class Named : public engine::Ref {
public:
    Named(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    ~Named() override { log_->push_back(name_); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(RefArrayTest, HoldsOneRetainPerObjectAndGrowsByDoubling) {
    std::vector<std::string> destroyed;
    engine::RefArray* array = engine::refArrayNew(0);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->max, 7);
    EXPECT_EQ(array->arr[6], nullptr) << "slots start zeroed";

    std::vector<Named*> objects;
    for (int i = 0; i < 9; ++i) objects.push_back(new Named(&destroyed, std::to_string(i)));
    // Room for 9 more in an empty array of 7 slots: one doubling, to 14, is enough.
    engine::refArrayEnsureExtraCapacity(array, 9);
    EXPECT_EQ(array->max, 14);
    for (Named* object : objects) {
        engine::refArrayAppendObject(array, object);
        object->release();  // the array keeps each alive
    }
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(engine::refArrayGetIndexOfObject(array, objects[4]), 4);

    engine::refArrayRemoveObjectAtIndex(array, 4, true);
    EXPECT_EQ(destroyed, std::vector<std::string>{"4"});
    EXPECT_EQ(array->num, 8);
    EXPECT_EQ(array->arr[4], objects[5]);
    EXPECT_FALSE(engine::refArrayContainsObject(array, objects[4]));
    EXPECT_EQ(engine::refArrayGetIndexOfObject(array, objects[4]), -1);

    // The count is now 2, one for the array and one for the test. Removing without a release
    // leaves it at 2, so the array's reference passes to the test, which must release twice.
    objects[0]->retain();
    engine::refArrayRemoveObjectAtIndex(array, 0, false);  // the caller keeps the reference
    EXPECT_EQ(objects[0]->getReferenceCount(), 2u);
    objects[0]->release();
    objects[0]->release();

    // Drops the entries for "4" and "0", which died before the array was freed.
    destroyed.clear();
    engine::refArrayFree(array);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"8", "7", "6", "5", "3", "2", "1"}))
        << "released from the last to the first";
}

TEST(RefArrayTest, ObjectIsOutOfTheArrayWhenRemoveAllReleasesIt) {
    // A destructor that looks at the array must not find the dying object.
    struct Watcher : engine::Ref {
        engine::RefArray* array = nullptr;
        bool* sawItself = nullptr;
        ~Watcher() override { *sawItself = engine::refArrayContainsObject(array, this); }
    };
    // Starts true so that a destructor that never ran would fail the test as well.
    bool sawItself = true;
    engine::RefArray* array = engine::refArrayNew(2);
    auto* watcher = new Watcher();
    watcher->array = array;
    watcher->sawItself = &sawItself;
    engine::refArrayAppendObject(array, watcher);
    watcher->release();
    engine::refArrayRemoveAllObjects(array);
    EXPECT_FALSE(sawItself);
    EXPECT_EQ(array->num, 0);
    engine::refArrayFree(array);
}

TEST(PtrArrayTest, InsertGrowsWhenItWouldFillTheLastSlot) {
    engine::PtrArray* array = engine::ptrArrayNew(0);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->max, 7);
    int values[8] = {};
    for (int i = 0; i < 6; ++i) engine::ptrArrayInsertValueAtIndex(array, &values[i], i);
    EXPECT_EQ(array->max, 7);
    // Six values sit in 7 slots. A seventh would fill the array, so it doubles to 14 first, then
    // the older values move up by one.
    engine::ptrArrayInsertValueAtIndex(array, &values[6], 0);
    EXPECT_EQ(array->max, 14);
    EXPECT_EQ(array->num, 7);
    EXPECT_EQ(array->arr[0], &values[6]);
    EXPECT_EQ(array->arr[1], &values[0]);
    EXPECT_EQ(array->arr[6], &values[5]);

    // Takes out &values[0] and closes the gap, so &values[1] moves down from index 2 to index 1.
    engine::ptrArrayRemoveValueAtIndex(array, 1);
    EXPECT_EQ(array->num, 6);
    EXPECT_EQ(array->arr[1], &values[1]);
    engine::ptrArrayFree(array);
    EXPECT_EQ(array, nullptr);
    engine::ptrArrayFree(array);  // a null array is fine
}

}  // namespace
