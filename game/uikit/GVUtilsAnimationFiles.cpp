/*
 * Loads animation definition files into the shared animation and skeleton caches and takes them
 * out again. Loading reads a file, passes its map to the sink or keeps it until there is one,
 * registers either its skeleton or its frame animations, then follows its includes. Unloading
 * reads the same files again to learn which entries to remove, so both sides must build the same
 * cache names. The remaining functions build animations from numbered sprite frames, fetch them
 * from the cache, copy them or show a single frame.
 */
#include <algorithm>
#include <cstdint>
#include <initializer_list>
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

// A key that is present but holds a value of type NONE counts as absent.
bool holdsValue(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() != Value::Type::NONE;
}

// Both ends are needed; a definition with only one of them is treated as a plain animation without
// layers.
bool hasLayers(const ValueMap& definition) {
    return holdsValue(definition, "layerStart") && holdsValue(definition, "layerEnd");
}

// A missing key reads as 0, so a definition without "fromIndex" and "toIndex" looks the same as
// one that sets both to 0.
int readInt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second.asInt();
}

// Frame numbers are written with four digits, and no animation of the game
// comes near these counts; a number past them is damage, and walking it would
// stall the load on one lookup per frame.
constexpr int kLastFrameNumber = 9999;
// The highest layer number, not a count: the loops that use it include it, so layers 0 to 64 pass.
constexpr int kMaxLayers = 64;

// The key of the definition whose number lies outside [low, high], or null.
const char* keyOutside(const ValueMap& definition, std::initializer_list<const char*> keys,
                       int low, int high) {
    for (const char* key : keys) {
        const int number = readInt(definition, key);
        if (number < low || number > high) return key;
    }
    return nullptr;
}

// True when the definition's frame and layer numbers can be walked; logs the
// file and key of the first that cannot.
bool hasSaneRanges(const ValueMap& definition, const std::string& name, const std::string& file) {
    // Kept outside the checks so that the log line below shows the limit that was actually broken,
    // 9999 for frames or 64 for layers.
    int high = kLastFrameNumber;
    const char* bad = keyOutside(definition, {"fromIndex", "toIndex"}, 0, high);
    if (bad == nullptr && hasLayers(definition)) {
        high = kMaxLayers;
        bad = keyOutside(definition, {"layerStart", "layerEnd"}, 0, high);
    }
    if (bad == nullptr) return true;
    engine::log("GVUtils: animation file \"%s\": \"%s\" of \"%s\" is %d, outside 0-%d; the "
                "animation is left out",
                file.c_str(), bad, name.c_str(), readInt(definition, bad), high);
    return false;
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

// The result refers into `map` or to the shared empty map, so it must not outlive `map`. A missing
// key and a value of another type both give the empty map, which lets callers walk the result
// without a test.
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

// The one instance is built on the first call, so it is ready no matter how early a file is
// loaded.
AnimationFileRecords& records() {
    static AnimationFileRecords kept;
    return kept;
}

void handOver(const std::string& file, const ValueMap& plist) {
    if (records().sink) {
        records().sink(file, plist);
    } else {
        // Loading the same file again replaces its waiting map, so the sink later gets one map per
        // file name.
        records().waiting[file] = plist;
    }
}

// A file that cannot be found gives an empty map after the log line. The callers go on with it:
// nothing is registered or removed and no includes follow, but loading still hands the empty map
// to the sink.
ValueMap readAnimationFile(const std::string& file) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        engine::log("GVUtils: animation file \"%s\" not found", file.c_str());
        return {};
    }
    return files->getValueMapFromFile(path);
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
        // The position in the animation's frame list, not the number in the sprite frame's name:
        // in an animation from frame 5, index 0 is frame 5. Sprite frames that were missing are
        // not in the list, so the later ones move down.
        const int index = readInt(sound, "frame");
        if (index < 0 || static_cast<size_t>(index) >= frames.size()) {
            engine::log("GVUtils: sound of \"%s\" on frame %d, which the animation lacks",
                        name.c_str(), index);
            continue;
        }
        frames[static_cast<size_t>(index)]->setUserInfo(mapAt(sound, "config"));
    }
}

// Registers the definitions of `animations`; one whose frame or layer
// numbers are out of range is left out, with a log line naming `file` and
// the key.
void registerFrameAnimationsOf(const ValueMap& animations, const std::string& file) {
    AnimationCache* cache = AnimationCache::getInstance();
    for (const std::string& name : sortedKeys(animations)) {
        const ValueMap& definition = mapAt(animations, name.c_str());
        // The check comes before anything is built, because the layer names below count on
        // createLayerAnimations not having to clamp the range.
        if (!hasSaneRanges(definition, name, file)) continue;
        const auto stem = definition.find("prefix");
        const std::string prefix =
            stem == definition.end() ? std::string() : stem->second.asString();
        const int from = readInt(definition, "fromIndex");
        const int to = readInt(definition, "toIndex");
        if (hasLayers(definition)) {
            const int firstLayer = readInt(definition, "layerStart");
            const int lastLayer = readInt(definition, "layerEnd");
            const std::vector<Animation*> layers =
                GVUtils::createLayerAnimations(prefix, firstLayer, lastLayer, from, to);
            // Only the first layer carries the sounds; layers that play together would otherwise
            // each announce them. A "layerEnd" below "layerStart" gives no layers at all, hence
            // the test.
            if (!layers.empty()) applySounds(layers.front(), definition, name);
            for (size_t i = 0; i < layers.size(); ++i) {
                // Each layer is cached under the name plus its layer number: "walk" with layers 2
                // to 4 becomes "walk2", "walk3" and "walk4". removeFrameAnimations builds the same
                // names, so change both together.
                cache->addAnimation(layers[i],
                                    GVUtils::formatString("%s%d", name.c_str(), firstLayer + int(i)));
            }
            continue;
        }
        Animation* animation = nullptr;
        // Applies only without layers; a layered definition with 0 and 0 looks for the frame
        // numbered 0000 instead.
        if (from == 0 && to == 0) {
            // A still: the stem names the one frame itself.
            animation = Animation::create();
            animation->setDelayPerUnit(GVUtils::kFrameDelay);
            if (engine::SpriteFrame* frame =
                    engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(prefix)) {
                animation->addSpriteFrame(frame);
            } else {
                engine::log("GVUtils: sprite frame \"%s\" of animation \"%s\" is missing",
                            prefix.c_str(), name.c_str());
            }
        } else {
            animation = GVUtils::createFrameAnimation(prefix, from, to);
        }
        applySounds(animation, definition, name);
        // An animation whose sprite frames are missing is still added, possibly with no frames.
        cache->addAnimation(animation, name);
    }
}

void loadAnimationFileOnce(const std::string& file, std::set<std::string>& seen) {
    // The name is noted before the includes are walked, so files that include each other end the
    // recursion: A loads B, and B's include of A returns here. The set lasts for one outer call,
    // so a later load reads everything again.
    if (!seen.insert(file).second) return;
    const ValueMap plist = readAnimationFile(file);
    handOver(file, plist);
    // A file with "parts" is registered whole as a skeleton and its "animations" are not looked
    // at; its includes are followed either way.
    if (holdsValue(plist, "parts")) {
        GVUtils::registerExoSkeletonData(plist, GVUtils::skeletonKeyForFile(file));
    } else {
        registerFrameAnimationsOf(mapAt(plist, "animations"), file);
    }
    // The included file names are the keys of the map; the values are not read.
    for (const std::string& include : sortedKeys(mapAt(plist, "includes"))) {
        loadAnimationFileOnce(include, seen);
    }
}

void unloadAnimationFileOnce(const std::string& file, std::set<std::string>& seen) {
    if (!seen.insert(file).second) return;
    // The names to remove come from the file as it is now, so entries of a definition dropped from
    // it since loading stay cached. No use count is kept either: an include goes even when another
    // loaded file names it too.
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
    // Stored before the waiting files are passed on, so a file loaded from within the sink goes
    // straight to it and does not change the map being walked. An empty sink returns early, and
    // files collect again.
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
    registerFrameAnimationsOf(animations, "");
}

void GVUtils::removeFrameAnimations(const ValueMap& animations) {
    AnimationCache* cache = AnimationCache::getInstance();
    for (const auto& [name, value] : animations) {
        // Gives an entry that is not a map the same empty definition as registering does, so its
        // plain name is removed.
        const ValueMap& definition =
            value.getType() == Value::Type::MAP ? value.asValueMap() : engine::emptyValueMap;
        if (!hasLayers(definition)) {
            cache->removeAnimation(name);
            continue;
        }
        // Registering left out a definition whose layers lie outside these.
        const int lastLayer = std::min(readInt(definition, "layerEnd"), kMaxLayers);
        // Clamped at both ends like createLayerAnimations, so a damaged "layerEnd" of 100000 costs
        // at most 65 removals.
        for (int layer = std::max(readInt(definition, "layerStart"), 0); layer <= lastLayer; ++layer) {
            cache->removeAnimation(formatString("%s%d", name.c_str(), layer));
        }
    }
}

Animation* GVUtils::createFrameAnimation(const std::string& prefix, int first, int last) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Wide enough that no pair of ints overflows; the walk stops at the last
    // frame number there can be.
    const int64_t count = std::llabs(int64_t{last} - int64_t{first}) + 1;
    const int64_t end = std::min<int64_t>(int64_t{first} + count, int64_t{kLastFrameNumber} + 1);
    std::vector<AnimationFrame*> list;
    int missing = 0;
    std::string firstMissing;
    for (int64_t number = std::max(first, 0); number < end; ++number) {
        // Prefix "run" and number 7 give "run_0007.png".
        const std::string frameName =
            formatString("%s_%04d.png", prefix.c_str(), static_cast<int>(number));
        engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName);
        if (frame == nullptr) {
            // Only the first missing name is kept, so a whole missing set costs one log line with
            // a count.
            if (missing++ == 0) firstMissing = frameName;
            continue;
        }
        list.push_back(AnimationFrame::create(frame, 1.0f, engine::emptyValueMap));
    }
    if (missing > 0) {
        engine::log("GVUtils: sprite frame \"%s\" is missing (%d of the animation's frames are)",
                    firstMissing.c_str(), missing);
    }
    return Animation::create(list, kFrameDelay);
}

std::vector<Animation*> GVUtils::createLayerAnimations(const std::string& prefix, int firstLayer,
                                                       int lastLayer, int firstFrame,
                                                       int lastFrame) {
    std::vector<Animation*> layers;
    // With a negative `firstLayer` the list begins at layer 0, so index 0 is then not
    // `firstLayer`. The layer number joins the prefix directly: "hero" and layer 2 look for
    // "hero2_0003.png" and its like.
    for (int layer = std::max(firstLayer, 0); layer <= std::min(lastLayer, kMaxLayers); ++layer) {
        layers.push_back(createFrameAnimation(formatString("%s%d", prefix.c_str(), layer),
                                              firstFrame, lastFrame));
    }
    return layers;
}

std::vector<Animation*> GVUtils::getCachedAnimations(const std::string& name, int first, int last) {
    AnimationCache* cache = AnimationCache::getInstance();
    std::vector<Animation*> animations;
    for (int i = std::max(first, 0); i <= std::min(last, kMaxLayers); ++i) {
        // Whatever the cache returns is added untested, so the list keeps one entry per number and
        // index 0 stays the first number asked for, or 0 if that was negative.
        animations.push_back(cache->getAnimation(formatString("%s%d", name.c_str(), i)));
    }
    return animations;
}

// A start of 0 does not mean the first frame: createShiftedAnimation then draws a random one.
Animation* GVUtils::cloneAnimationFromFrame(const Animation* animation, int start) {
    // The shifted copy only reads the animation it copies.
    return createShiftedAnimation(const_cast<Animation*>(animation), start);
}

void GVUtils::showAnimationFrame(engine::Sprite* sprite, const Animation* animation,
                                 int frameIndex) {
    if (sprite == nullptr || animation == nullptr) return;
    const auto& frames = animation->getFrames();
    // The index is a position in the frame list and is not wrapped as in createRotatedAnimation;
    // outside the list, the sprite keeps the frame it shows.
    if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= frames.size()) {
        engine::log("GVUtils: frame %d is outside an animation of %zu frames", frameIndex,
                    frames.size());
        return;
    }
    sprite->setSpriteFrame(frames[static_cast<size_t>(frameIndex)]->getSpriteFrame());
}
