#pragma once

#include <cstdint>
#include <type_traits>

// Weak handles to game objects.
//
// Stage objects point at each other all the time: a skill at its owner and
// its target, a carried unit at its holder, a modifier at its source, a
// pending player action at the object that started it. None of these
// pointers owns the object, and the object may leave play (and be destroyed)
// first. A `GVWeak<T>` is the pointer to keep in such a place: it reads null
// once its object is gone.
//
// "Gone" means either of two moments, whichever comes first:
//  - the object is taken out of the game (`GVGameObject::removeFromGame`):
//    it may still be alive for the rest of the frame, held by a pass of the
//    scene or an autorelease pool, but nobody may act on it any more;
//  - the object is destroyed.
// Handles made from an object after it left the game read null as well.
//
// Cost: every object that ever hands out a handle owns one small control
// block (a pointer and a count); a handle is one pointer; copying a handle
// bumps a plain counter. Everything runs on the main thread, like the whole
// scene graph, so the counts are not atomic. Reading a handle is one load
// and one compare: read it where you use it, do not cache the raw pointer
// across calls that may remove objects.
//
//     GVWeak<GVUnit> target = unit;       // from a raw pointer (may be null)
//     if (GVUnit* t = target.get()) ...   // null once the unit left the game
//     target.reset();                     // forget it
//
// `GVWeak<T>` is made from a `T*` where T derives from `GVGameObject` or
// from `GVModifier`. A modifier is gone once it is removed from its target
// (`GVModifier::remove`) or destroyed.

class GVGameObject;
class GVModifier;

// The control block shared by an object and its handles. The object clears
// `object` when it leaves the game or dies; the block itself lives until the
// last of the object and its handles lets go.
struct GVWeakBlock {
    // The object as its root type (GVGameObject* or GVModifier*).
    void* object = nullptr;
    uint32_t count = 0;

    void acquire() { ++count; }
    // Out of line: inlined into a handle's destructor, GCC takes the delete
    // of one drop for a use after free in the next.
    void drop();

    // The owner's side, for an object that keeps its block in `slot`: the
    // block, made on first use (already cleared when the object is `gone`);
    // the object leaving (handles read null); the object dying (its share of
    // the block goes too).
    static GVWeakBlock* of(GVWeakBlock*& slot, void* object, bool gone) {
        if (slot == nullptr) {
            slot = new GVWeakBlock();
            slot->object = gone ? nullptr : object;
            slot->acquire();
        }
        return slot;
    }
    static void clear(GVWeakBlock* slot) {
        if (slot) slot->object = nullptr;
    }
    static void release(GVWeakBlock*& slot) {
        if (slot == nullptr) return;
        slot->object = nullptr;
        slot->drop();
        slot = nullptr;
    }
};

// The untyped part of every handle.
class GVWeakBase {
public:
    GVWeakBase() = default;
    explicit GVWeakBase(GVGameObject* object);
    explicit GVWeakBase(GVModifier* modifier);
    explicit GVWeakBase(GVWeakBlock* block) : block_(block) {
        if (block_) block_->acquire();
    }
    GVWeakBase(const GVWeakBase& other) : block_(other.block_) {
        if (block_) block_->acquire();
    }
    GVWeakBase(GVWeakBase&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    GVWeakBase& operator=(const GVWeakBase& other) {
        if (other.block_) other.block_->acquire();
        if (block_) block_->drop();
        block_ = other.block_;
        return *this;
    }
    GVWeakBase& operator=(GVWeakBase&& other) noexcept {
        if (this != &other) {
            if (block_) block_->drop();
            block_ = other.block_;
            other.block_ = nullptr;
        }
        return *this;
    }
    ~GVWeakBase() {
        if (block_) block_->drop();
    }

    // The object as its root type, or null once it is gone.
    void* getObject() const { return block_ ? block_->object : nullptr; }
    void reset() {
        if (block_) block_->drop();
        block_ = nullptr;
    }

private:
    GVWeakBlock* block_ = nullptr;
};

template <typename T>
class GVWeak : public GVWeakBase {
public:
    GVWeak() = default;
    // Not explicit: assigning a raw pointer to a handle is the common case.
    GVWeak(T* object) : GVWeakBase(root(object)) {}
    GVWeak& operator=(T* object) {
        GVWeakBase::operator=(GVWeakBase(root(object)));
        return *this;
    }

    T* get() const {
        using Root = std::remove_pointer_t<decltype(root(static_cast<T*>(nullptr)))>;
        return static_cast<T*>(static_cast<Root*>(getObject()));
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return getObject() != nullptr; }
    // True when the handle still points at `object` (never for a null one).
    bool is(const GVGameObject* object) const {
        return object != nullptr && getObject() == static_cast<const void*>(object);
    }

private:
    // T is only declared where handles are declared; the conversion to its
    // root type is checked where a handle is made or read.
    static GVGameObject* root(GVGameObject* object) { return object; }
    static GVModifier* root(GVModifier* object) { return object; }
};
