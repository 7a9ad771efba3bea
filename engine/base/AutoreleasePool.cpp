#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

namespace engine {

namespace {
PoolManager* instance = nullptr;
}

AutoreleasePool::AutoreleasePool(std::string name) : name_(std::move(name)) {
    managedObjects_.reserve(150);
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    PoolManager::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object) { managedObjects_.push_back(object); }

void AutoreleasePool::clear() {
    std::vector<Ref*> releasing;
    releasing.swap(managedObjects_);
    for (Ref* object : releasing) {
        object->release();
    }
}

PoolManager* PoolManager::getInstance() {
    if (instance == nullptr) {
        instance = new PoolManager();
        // The first pool pushes itself; the stack owns it from then on.
        new AutoreleasePool("engine autorelease pool");
    }
    return instance;
}

void PoolManager::destroyInstance() {
    if (instance == nullptr) return;
    while (!instance->pools_.empty()) {
        delete instance->pools_.back();
    }
    delete instance;
    instance = nullptr;
}

PoolManager::PoolManager() { pools_.reserve(10); }

PoolManager::~PoolManager() = default;

void PoolManager::push(AutoreleasePool* pool) { pools_.push_back(pool); }

void PoolManager::pop() {
    if (!pools_.empty()) pools_.pop_back();
}

}  // namespace engine
