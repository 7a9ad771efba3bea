/*
 * Keeps a singleton, created on first use, whose map owns one reference to each stored animation.
 * Storing takes the reference; replacing, removing and destroying the cache give it back, while a
 * lookup hands out the bare pointer without adding one.
 */
#include "engine/2d/AnimationCache.h"

#include "engine/2d/Animation.h"

namespace engine {

namespace {

AnimationCache* instance = nullptr;

}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (instance == nullptr) instance = new AnimationCache();
    return instance;
}

void AnimationCache::destroyInstance() {
    if (instance == nullptr) return;
    instance->release();
    // Cleared so that the next getInstance builds a new, empty cache rather than handing out the
    // released one.
    instance = nullptr;
}

AnimationCache::~AnimationCache() {
    for (auto& [name, animation] : animations_) animation->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation == nullptr) return;
    // Retained first, so storing the animation already held there is safe.
    animation->retain();
    auto it = animations_.find(name);
    if (it != animations_.end()) {
        it->second->release();
        it->second = animation;
        return;
    }
    animations_.emplace(name, animation);
}

void AnimationCache::removeAnimation(const std::string& name) {
    if (name.empty()) return;
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    Animation* animation = it->second;
    // The entry goes before the release, so the map does not point at an animation that the
    // release may free.
    animations_.erase(it);
    animation->release();
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it != animations_.end() ? it->second : nullptr;
}

}  // namespace engine
