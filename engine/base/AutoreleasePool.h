#pragma once

#include <string>
#include <vector>

namespace engine {

class Ref;

// A list of references to give back. Each entry stands for one reference;
// the same object may be listed more than once.
class AutoreleasePool {
public:
    explicit AutoreleasePool(std::string name);
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every listed object once, in the order they were added.
    // Objects autoreleased while this runs wait for the next clear.
    void clear();

    const std::string& getName() const { return name_; }
    size_t size() const { return managedObjects_.size(); }

private:
    std::vector<Ref*> managedObjects_;
    std::string name_;
};

// The process-wide stack of autorelease pools. Only the first pool is used
// in practice; the Director clears it after every drawn frame.
class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() const { return pools_.back(); }
    void push(AutoreleasePool* pool);
    void pop();

private:
    PoolManager();
    ~PoolManager();

    std::vector<AutoreleasePool*> pools_;
};

}  // namespace engine
