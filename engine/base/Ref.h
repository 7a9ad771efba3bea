#pragma once

#include <cstdint>

namespace engine {

// Base of every reference-counted engine and game object. An object starts
// with a count of 1 and deletes itself when a release brings the count to 0.
// Counts are not atomic: objects are retained and released on the main
// thread only.
class Ref {
public:
    virtual ~Ref();

    // Inline: every frame change of every sprite retains one frame and
    // releases another.
    void retain() { ++referenceCount_; }
    void release() {
        if (--referenceCount_ == 0) delete this;
    }
    // Parks the caller's reference in the current autorelease pool, which
    // gives it back once when the pool is next cleared.
    Ref* autorelease();

    uint32_t getReferenceCount() const { return referenceCount_; }
    uint32_t getObjectId() const { return objectId_; }

    // The block that an object's weak handles (`WeakRef`, WeakRef.h) share:
    // `object` goes null when the object is destroyed; the block goes with
    // the last of the object and its handles.
    struct WeakBlock {
        Ref* object = nullptr;
        uint32_t count = 0;
    };
    // The object's block, made on first use, with the object's own share.
    static WeakBlock* weakBlockOf(Ref* object);
    // Lets go of one share of `block` (null: nothing).
    static void dropWeakBlock(WeakBlock* block);

protected:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    uint32_t referenceCount_;
    // The block of an object that handed out weak handles is kept in a side
    // table, not here: every node and sprite would otherwise grow by a
    // pointer that almost none of them uses. One bit says whether to look.
    uint32_t objectId_ : 31;
    uint32_t hasWeakBlock_ : 1;
};

// Releases `ref` when it is not null.
inline void safeRelease(Ref* ref) {
    if (ref) ref->release();
}
inline void safeRetain(Ref* ref) {
    if (ref) ref->retain();
}

}  // namespace engine
