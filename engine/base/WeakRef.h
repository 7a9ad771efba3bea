#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

// A pointer to a reference-counted object that does not own it and reads
// null once the object is destroyed: the pointer to keep where the object
// may die first (a menu's scene, a pop-up's caller, a listener's owner).
//
//     WeakRef<Scene> owner = scene;          // from a raw pointer (may be null)
//     if (Scene* s = owner.get()) ...        // null once the scene is gone
//
// The object makes its control block (a pointer and a count) the first time
// a handle is taken from it; the block lives until the last of the object
// and its handles lets go. Everything runs on the main thread, like the
// reference counts themselves, so the count is not atomic. Read the handle
// where you use it: a raw pointer kept across a call that may release the
// object is as unsafe as ever.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    // Not explicit: assigning a raw pointer to a handle is the common case.
    WeakRef(T* object) : block_(object ? Ref::weakBlockOf(object) : nullptr) { acquire(); }
    WeakRef(const WeakRef& other) : block_(other.block_) { acquire(); }
    WeakRef(WeakRef&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    WeakRef& operator=(const WeakRef& other) {
        if (this != &other) {
            Ref::WeakBlock* previous = block_;
            block_ = other.block_;
            acquire();
            Ref::dropWeakBlock(previous);
        }
        return *this;
    }
    WeakRef& operator=(WeakRef&& other) noexcept {
        if (this != &other) {
            Ref::dropWeakBlock(block_);
            block_ = other.block_;
            other.block_ = nullptr;
        }
        return *this;
    }
    WeakRef& operator=(T* object) { return *this = WeakRef(object); }
    ~WeakRef() { Ref::dropWeakBlock(block_); }

    // The object, or null once it is destroyed (or when none was given).
    T* get() const { return block_ && block_->object ? static_cast<T*>(block_->object) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        Ref::dropWeakBlock(block_);
        block_ = nullptr;
    }

private:
    void acquire() {
        if (block_) ++block_->count;
    }

    Ref::WeakBlock* block_ = nullptr;
};

}  // namespace engine
