#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVUtils.h"

using engine::Animation;
using engine::AnimationCache;
using engine::AnimationFrame;
using engine::Value;
using engine::ValueMap;

namespace {

bool holdsValue(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() != Value::Type::NONE;
}

int readInt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second.asInt();
}

// Keys of a map in sorted order: the maps of a plist carry no order of their
// own, and a sorted walk makes loading repeat the same way on every run.
std::vector<std::string> sortedKeys(const ValueMap& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

const ValueMap& mapAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end() || found->second.getType() != Value::Type::MAP) {
        return engine::emptyValueMap;
    }
    return found->second.asValueMap();
}

struct AnimationFileRecords {
    GVUtils::AnimationFileSink sink;
    // File name to map, for the files loaded while there was no sink.
    ValueMap waiting;
};

AnimationFileRecords& records() {
    static AnimationFileRecords kept;
    return kept;
}

void handOver(const std::string& file, const ValueMap& plist) {
    if (records().sink) {
        records().sink(file, plist);
    } else {
        records().waiting[file] = plist;
    }
}

ValueMap readAnimationFile(const std::string& file) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        engine::log("GVUtils: animation file \"%s\" not found", file.c_str());
        return {};
    }
    return files->getValueMapFromFile(path);
}

bool hasLayers(const ValueMap& definition) {
    return holdsValue(definition, "layerStart") && holdsValue(definition, "layerEnd");
}

// Gives the frames that "sounds" names their sound configuration as user
// information, which the animate action announces when it shows them.
void applySounds(Animation* animation, const ValueMap& definition, const std::string& name) {
    const auto sounds = definition.find("sounds");
    if (animation == nullptr || sounds == definition.end() ||
        sounds->second.getType() != Value::Type::VECTOR) {
        return;
    }
    const auto& frames = animation->getFrames();
    for (const Value& entry : sounds->second.asValueVector()) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& sound = entry.asValueMap();
        const int index = readInt(sound, "frame");
        if (index < 0 || static_cast<size_t>(index) >= frames.size()) {
            engine::log("GVUtils: sound of \"%s\" on frame %d, which the animation lacks",
                        name.c_str(), index);
            continue;
        }
        frames[static_cast<size_t>(index)]->setUserInfo(mapAt(sound, "config"));
    }
}

void loadAnimationFileOnce(const std::string& file, std::set<std::string>& seen) {
    if (!seen.insert(file).second) return;
    const ValueMap plist = readAnimationFile(file);
    handOver(file, plist);
    if (holdsValue(plist, "parts")) {
        GVUtils::loadExoSkeleton(plist, GVUtils::skeletonKeyForFile(file));
    } else {
        GVUtils::registerFrameAnimations(mapAt(plist, "animations"));
    }
    for (const std::string& include : sortedKeys(mapAt(plist, "includes"))) {
        loadAnimationFileOnce(include, seen);
    }
}

void unloadAnimationFileOnce(const std::string& file, std::set<std::string>& seen) {
    if (!seen.insert(file).second) return;
    const ValueMap plist = readAnimationFile(file);
    if (holdsValue(plist, "parts")) {
        GVExoSkeletonDataCache::getInstance()->remove(GVUtils::skeletonKeyForFile(file));
    } else {
        GVUtils::removeFrameAnimations(mapAt(plist, "animations"));
    }
    for (const std::string& include : sortedKeys(mapAt(plist, "includes"))) {
        unloadAnimationFileOnce(include, seen);
    }
}

}  // namespace

void GVUtils::setAnimationFileSink(AnimationFileSink sink) {
    AnimationFileRecords& kept = records();
    kept.sink = std::move(sink);
    if (!kept.sink) return;
    for (const auto& [file, plist] : kept.waiting) kept.sink(file, plist.asValueMap());
    kept.waiting.clear();
}

void GVUtils::loadAnimationFile(const std::string& file) {
    std::set<std::string> seen;
    loadAnimationFileOnce(file, seen);
}

void GVUtils::unloadAnimationFile(const std::string& file) {
    std::set<std::string> seen;
    unloadAnimationFileOnce(file, seen);
}

std::string GVUtils::skeletonKeyForFile(const std::string& file) {
    return GVExoSkeletonDataCache::keyForFileName(file);
}

void GVUtils::registerFrameAnimations(const ValueMap& animations) {
    AnimationCache* cache = AnimationCache::getInstance();
    for (const std::string& name : sortedKeys(animations)) {
        const ValueMap& definition = mapAt(animations, name.c_str());
        const auto stem = definition.find("prefix");
        const std::string prefix =
            stem == definition.end() ? std::string() : stem->second.asString();
        const int from = readInt(definition, "fromIndex");
        const int to = readInt(definition, "toIndex");
        if (hasLayers(definition)) {
            const int firstLayer = readInt(definition, "layerStart");
            const int lastLayer = readInt(definition, "layerEnd");
            const std::vector<Animation*> layers =
                createLayerAnimations(prefix, firstLayer, lastLayer, from, to);
            if (!layers.empty()) applySounds(layers.front(), definition, name);
            for (size_t i = 0; i < layers.size(); ++i) {
                cache->addAnimation(layers[i],
                                    formatString("%s%d", name.c_str(), firstLayer + int(i)));
            }
            continue;
        }
        Animation* animation = nullptr;
        if (from == 0 && to == 0) {
            // A still: the stem names the one frame itself.
            animation = Animation::create();
            animation->setDelayPerUnit(kFrameDelay);
            if (engine::SpriteFrame* frame =
                    engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(prefix)) {
                animation->addSpriteFrame(frame);
            } else {
                engine::log("GVUtils: sprite frame \"%s\" of animation \"%s\" is missing",
                            prefix.c_str(), name.c_str());
            }
        } else {
            animation = createFrameAnimation(prefix, from, to);
        }
        applySounds(animation, definition, name);
        cache->addAnimation(animation, name);
    }
}

void GVUtils::removeFrameAnimations(const ValueMap& animations) {
    AnimationCache* cache = AnimationCache::getInstance();
    for (const auto& [name, value] : animations) {
        const ValueMap& definition =
            value.getType() == Value::Type::MAP ? value.asValueMap() : engine::emptyValueMap;
        if (!hasLayers(definition)) {
            cache->removeAnimation(name);
            continue;
        }
        const int lastLayer = readInt(definition, "layerEnd");
        for (int layer = readInt(definition, "layerStart"); layer <= lastLayer; ++layer) {
            cache->removeAnimation(formatString("%s%d", name.c_str(), layer));
        }
    }
}

Animation* GVUtils::createFrameAnimation(const std::string& prefix, int first, int last) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const int count = std::abs(last - first) + 1;
    std::vector<AnimationFrame*> list;
    list.reserve(static_cast<size_t>(count));
    for (int number = first; number < first + count; ++number) {
        const std::string frameName = formatString("%s_%04d.png", prefix.c_str(), number);
        engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName);
        if (frame == nullptr) {
            engine::log("GVUtils: sprite frame \"%s\" is missing", frameName.c_str());
            continue;
        }
        list.push_back(AnimationFrame::create(frame, 1.0f, engine::emptyValueMap));
    }
    return Animation::create(list, kFrameDelay);
}

std::vector<Animation*> GVUtils::createLayerAnimations(const std::string& prefix, int firstLayer,
                                                       int lastLayer, int firstFrame,
                                                       int lastFrame) {
    std::vector<Animation*> layers;
    for (int layer = firstLayer; layer <= lastLayer; ++layer) {
        layers.push_back(createFrameAnimation(formatString("%s%d", prefix.c_str(), layer),
                                              firstFrame, lastFrame));
    }
    return layers;
}

std::vector<Animation*> GVUtils::getCachedAnimations(const std::string& name, int first, int last) {
    AnimationCache* cache = AnimationCache::getInstance();
    std::vector<Animation*> animations;
    for (int i = first; i <= last; ++i) {
        animations.push_back(cache->getAnimation(formatString("%s%d", name.c_str(), i)));
    }
    return animations;
}

Animation* GVUtils::cloneAnimationFromFrame(const Animation* animation, int start) {
    // The shifted copy only reads the animation it copies.
    return createShiftedAnimation(const_cast<Animation*>(animation), start);
}

void GVUtils::showAnimationFrame(engine::Sprite* sprite, const Animation* animation,
                                 int frameIndex) {
    if (sprite == nullptr || animation == nullptr) return;
    const auto& frames = animation->getFrames();
    if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= frames.size()) {
        engine::log("GVUtils: frame %d is outside an animation of %zu frames", frameIndex,
                    frames.size());
        return;
    }
    sprite->setSpriteFrame(frames[static_cast<size_t>(frameIndex)]->getSpriteFrame());
}
