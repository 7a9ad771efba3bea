#pragma once

namespace engine {

// The last step of every `create` of a reference-counted object: runs `init`
// on the new object and answers it autoreleased, or deletes it and answers
// null when there is no object (allocation failed) or `init` refuses.
template <typename T, typename Init>
T* initAndAutorelease(T* object, Init&& init) {
    if (object == nullptr) return nullptr;
    if (!init(object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// The same with the object's own `init()`.
template <typename T>
T* initAndAutorelease(T* object) {
    return initAndAutorelease(object, [](T* made) { return made->init(); });
}

}  // namespace engine
