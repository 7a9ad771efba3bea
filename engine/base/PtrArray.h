#pragma once

#include <cstdint>

namespace engine {

// A growable array of plain pointer-sized values; nothing is retained. The
// slots come from the C allocator. Indices are not checked: callers keep
// index <= num for insertion and index < num for removal.
struct PtrArray {
    int64_t num;
    int64_t max;
    void** arr;
};

// A new empty array with room for `capacity` values (7 when 0); the slots are
// not cleared. Null when memory runs out.
PtrArray* ptrArrayNew(int64_t capacity);
void ptrArrayFree(PtrArray*& array);
// Stores `value` at `index`, moving the values from there on up by one. The
// array grows to twice its new size when the insertion fills its last slot.
void ptrArrayInsertValueAtIndex(PtrArray* array, void* value, int64_t index);
void ptrArrayRemoveValueAtIndex(PtrArray* array, int64_t index);

}  // namespace engine
