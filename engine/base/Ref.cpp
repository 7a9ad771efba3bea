#include "engine/base/Ref.h"

#include <unordered_map>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
uint32_t lastObjectId = 0;

// The blocks of the objects that handed out weak handles. Never destroyed,
// so that objects released during the exit's own clean-up still find it.
std::unordered_map<const Ref*, Ref::WeakBlock*>& weakBlocks() {
    static auto* blocks = new std::unordered_map<const Ref*, Ref::WeakBlock*>();
    return *blocks;
}
}  // namespace

Ref::Ref() : referenceCount_(1), objectId_(++lastObjectId & 0x7fffffffu), hasWeakBlock_(0) {}

Ref::~Ref() {
    if (!hasWeakBlock_) return;
    const auto found = weakBlocks().find(this);
    if (found == weakBlocks().end()) return;
    WeakBlock* block = found->second;
    weakBlocks().erase(found);
    block->object = nullptr;
    dropWeakBlock(block);
}

Ref::WeakBlock* Ref::weakBlockOf(Ref* object) {
    WeakBlock*& block = weakBlocks()[object];
    if (block == nullptr) {
        block = new WeakBlock{object, 1};
        object->hasWeakBlock_ = 1;
    }
    return block;
}

void Ref::dropWeakBlock(WeakBlock* block) {
    if (block != nullptr && --block->count == 0) delete block;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace engine
