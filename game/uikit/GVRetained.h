#pragma once

#include <utility>

#include "engine/base/Ref.h"

// One reference held on one entry, given back when the handle goes or is
// pointed elsewhere: the value of a map that keeps what it names. It is
// moved, never copied, so the reference is given back exactly once. `T`
// derives from `engine::Ref` and is complete where a handle is made, reset
// or destroyed.
template <typename T>
class GVRetained {
public:
    GVRetained() = default;
    // Holds `entry` (which may be null).
    explicit GVRetained(T* entry) : entry_(entry) {
        if (entry_) entry_->retain();
    }
    GVRetained(GVRetained&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}
    GVRetained& operator=(GVRetained&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(entry_, std::exchange(other.entry_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    GVRetained(const GVRetained&) = delete;
    GVRetained& operator=(const GVRetained&) = delete;
    ~GVRetained() { reset(); }

    // Holds `entry` in place of the one held; the new one is held before the
    // old one is given back, so an entry put in its own place stays.
    void reset(T* entry = nullptr) {
        if (entry) entry->retain();
        T* old = std::exchange(entry_, entry);
        if (old) old->release();
    }

    T* get() const { return entry_; }
    T* operator->() const { return entry_; }
    explicit operator bool() const { return entry_ != nullptr; }

private:
    T* entry_ = nullptr;
};
