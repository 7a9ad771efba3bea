#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
uint32_t lastObjectId = 0;
}

Ref::Ref() : referenceCount_(1), objectId_(++lastObjectId) {}

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace engine
