/*
 * Manages a malloc'ed header with a separate block of slots, grown early enough that at least one
 * slot is free after each insertion.
 */
#include "engine/base/PtrArray.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr int64_t kDefaultCapacity = 7;
}

PtrArray* ptrArrayNew(int64_t capacity) {
    if (capacity <= 0) capacity = kDefaultCapacity;
    auto* array = static_cast<PtrArray*>(std::malloc(sizeof(PtrArray)));
    if (array == nullptr) return nullptr;
    array->arr = static_cast<void**>(std::malloc(static_cast<size_t>(capacity) * sizeof(void*)));
    // The header is given back too, so a failure leaves nothing allocated.
    if (array->arr == nullptr) {
        std::free(array);
        return nullptr;
    }
    array->num = 0;
    array->max = capacity;
    return array;
}

void ptrArrayFree(PtrArray*& array) {
    if (array == nullptr) return;
    std::free(array->arr);
    std::free(array);
    array = nullptr;
}

void ptrArrayInsertValueAtIndex(PtrArray* array, void* value, int64_t index) {
    // With 7 slots and 6 values, the next insertion grows the block to 14 before storing. num
    // rises by one at a time, so testing for equality is enough.
    if (array->num + 1 == array->max) {
        const int64_t capacity = 2 * (array->num + 1);
        auto* slots = static_cast<void**>(
            std::realloc(array->arr, static_cast<size_t>(capacity) * sizeof(void*)));
        if (slots == nullptr) {
            log("ptrArrayInsertValueAtIndex: out of memory growing to %lld slots",
                static_cast<long long>(capacity));
            std::abort();
        }
        array->arr = slots;
        array->max = capacity;
    }
    // Zero when appending at index num, in which case nothing has to move.
    const int64_t moving = array->num - index;
    if (moving > 0) {
        std::memmove(&array->arr[index + 1], &array->arr[index],
                     static_cast<size_t>(moving) * sizeof(void*));
    }
    array->num++;
    array->arr[index] = value;
}

void ptrArrayRemoveValueAtIndex(PtrArray* array, int64_t index) {
    array->num--;
    // With num already lowered, this counts the values after the removed one: 5 values and index 1
    // leave 3 to move.
    const int64_t remaining = array->num - index;
    if (remaining > 0) {
        std::memmove(&array->arr[index], &array->arr[index + 1],
                     static_cast<size_t>(remaining) * sizeof(void*));
    }
}

}  // namespace engine
