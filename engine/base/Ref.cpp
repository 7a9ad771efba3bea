#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
uint32_t lastObjectId = 0;
}

Ref::Ref() : referenceCount_(1), objectId_(++lastObjectId) {}

Ref::~Ref() {
    if (weakBlock_ == nullptr) return;
    weakBlock_->object = nullptr;
    dropWeakBlock(weakBlock_);
}

Ref::WeakBlock* Ref::weakBlockOf(Ref* object) {
    if (object->weakBlock_ == nullptr) {
        object->weakBlock_ = new WeakBlock{object, 1};
    }
    return object->weakBlock_;
}

void Ref::dropWeakBlock(WeakBlock* block) {
    if (block != nullptr && --block->count == 0) delete block;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace engine
