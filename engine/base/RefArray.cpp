/*
 * Stores retained object pointers in a C-allocated block, matching the retain of an append with a
 * release on removal unless the remover opts out.
 */
#include "engine/base/RefArray.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace engine {

namespace {
constexpr int64_t kDefaultCapacity = 7;
}

RefArray* refArrayNew(int64_t capacity) {
    if (capacity <= 0) capacity = kDefaultCapacity;
    auto* array = static_cast<RefArray*>(std::malloc(sizeof(RefArray)));
    if (array == nullptr) return nullptr;
    array->arr = static_cast<Ref**>(std::calloc(static_cast<size_t>(capacity), sizeof(Ref*)));
    if (array->arr == nullptr) {
        std::free(array);
        return nullptr;
    }
    array->num = 0;
    array->max = capacity;
    return array;
}

void refArrayFree(RefArray*& array) {
    if (array == nullptr) return;
    // The releases read the slots, so they come before the two frees.
    refArrayRemoveAllObjects(array);
    std::free(array->arr);
    std::free(array);
    array = nullptr;
}

void refArrayDoubleCapacity(RefArray* array) {
    // Relies on max being above zero, which refArrayNew ensures. The slots added by realloc are
    // not zeroed.
    const int64_t capacity = array->max * 2;
    auto* slots =
        static_cast<Ref**>(std::realloc(array->arr, static_cast<size_t>(capacity) * sizeof(Ref*)));
    if (slots == nullptr) {
        // Appending past the end would corrupt memory; there is no safe way on.
        log("refArrayDoubleCapacity: out of memory growing to %lld slots",
            static_cast<long long>(capacity));
        std::abort();
    }
    array->max = capacity;
    array->arr = slots;
}

void refArrayEnsureExtraCapacity(RefArray* array, int64_t extra) {
    // With 10 of 10 slots used and extra = 12, the capacity goes from 10 to 20 to 40, since 20 is
    // still below 22.
    while (array->max < array->num + extra) {
        refArrayDoubleCapacity(array);
    }
}

int64_t refArrayGetIndexOfObject(const RefArray* array, const Ref* object) {
    for (int64_t i = 0; i < array->num; ++i) {
        if (array->arr[i] == object) return i;
    }
    return -1;
}

bool refArrayContainsObject(const RefArray* array, const Ref* object) {
    return refArrayGetIndexOfObject(array, object) != -1;
}

void refArrayAppendObject(RefArray* array, Ref* object) {
    // The caller must have made room first, as refArrayEnsureExtraCapacity does, and the object
    // must not be null.
    object->retain();
    array->arr[array->num] = object;
    array->num++;
}

void refArrayRemoveObjectAtIndex(RefArray* array, int64_t index, bool releaseObject) {
    // Passing false for releaseObject leaves the array's reference with the caller, who must
    // release it later.
    if (releaseObject && array->arr[index] != nullptr) {
        array->arr[index]->release();
    }
    array->num--;
    const int64_t remaining = array->num - index;
    if (remaining > 0) {
        std::memmove(&array->arr[index], &array->arr[index + 1],
                     static_cast<size_t>(remaining) * sizeof(Ref*));
    }
}

void refArrayRemoveAllObjects(RefArray* array) {
    // num is read again on each turn, so the loop also takes in objects appended by a destructor.
    while (array->num > 0) {
        array->num--;
        array->arr[array->num]->release();
    }
}

}  // namespace engine
