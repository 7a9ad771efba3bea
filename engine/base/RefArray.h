#pragma once

#include <cstdint>

namespace engine {

class Ref;

// A growable array of reference-counted objects that holds one retain on each
// object it contains. The slots come from the C allocator. Indices and room are
// not checked: callers keep index < num and make room before appending.
struct RefArray {
    int64_t num;
    int64_t max;
    Ref** arr;
};

// A new empty array with room for `capacity` objects (7 when 0), slots zeroed.
// Null when memory runs out.
RefArray* refArrayNew(int64_t capacity);
// Releases every object, frees the array and sets `array` to null.
void refArrayFree(RefArray*& array);
void refArrayDoubleCapacity(RefArray* array);
// Doubles the capacity as many times as needed to fit `extra` more objects.
void refArrayEnsureExtraCapacity(RefArray* array, int64_t extra);
// The index of the first slot holding `object`, or -1.
int64_t refArrayGetIndexOfObject(const RefArray* array, const Ref* object);
bool refArrayContainsObject(const RefArray* array, const Ref* object);
// Retains `object` and stores it after the last one.
void refArrayAppendObject(RefArray* array, Ref* object);
// Takes the object at `index` out, releasing it when asked, and moves the later
// objects down by one.
void refArrayRemoveObjectAtIndex(RefArray* array, int64_t index, bool releaseObject = true);
// Releases the objects from the last to the first; each is out of the array
// before its release runs, so a destructor sees a consistent array.
void refArrayRemoveAllObjects(RefArray* array);

}  // namespace engine
