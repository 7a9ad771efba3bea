#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class Animation;

// The process's animations by name.
class AnimationCache : public Ref {
public:
    static AnimationCache* getInstance();
    // Releases the cache and every animation it holds.
    static void destroyInstance();

    ~AnimationCache() override;

    // Stores the animation under the name, replacing (and releasing) one
    // stored there before.
    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimation(const std::string& name);
    // Null for a name the cache does not hold.
    Animation* getAnimation(const std::string& name) const;

private:
    AnimationCache() = default;

    std::unordered_map<std::string, Animation*> animations_;
};

}  // namespace engine
