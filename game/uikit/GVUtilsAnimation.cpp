/*
 * Retains and releases nested lists of animations, copies an animation so that it starts at
 * another frame, and turns a value map into cached skeleton data and a shader file into a program
 * state. The shifted copy only settles the start index and leaves the copying to the rotated one.
 * The creating functions answer null input or a failed step with null, so their callers need to
 * test the result.
 */
#include <new>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/backend/BuiltinShaders.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVUtils.h"

// An animation that stands in several lists is retained once per entry, so releaseAnimationLists
// must be given the same entries to balance it.
void GVUtils::retainAnimationLists(const std::vector<std::vector<engine::Animation*>>& lists) {
    for (const auto& list : lists) {
        for (engine::Animation* animation : list) {
            if (animation != nullptr) animation->retain();
        }
    }
}

void GVUtils::releaseAnimationLists(const std::vector<std::vector<engine::Animation*>>& lists) {
    for (const auto& list : lists) {
        for (engine::Animation* animation : list) {
            if (animation != nullptr) animation->release();
        }
    }
}

engine::Animation* GVUtils::createRotatedAnimation(engine::Animation* animation, int start) {
    if (animation == nullptr) return nullptr;
    const auto& frames = animation->getFrames();
    const int count = int(frames.size());
    // Brings any start into 0 to count - 1: with 5 frames, -2 becomes 3 and the order is 3, 4, 0,
    // 1, 2. Without frames the modulo would divide by zero, hence the check.
    if (count > 0) start = ((start % count) + count) % count;
    std::vector<engine::AnimationFrame*> rotated;
    rotated.reserve(frames.size());
    for (int i = 0; i < count; ++i) {
        engine::AnimationFrame* copy = frames[size_t((start + i) % count)]->clone();
        if (copy != nullptr) rotated.push_back(copy);
    }
    engine::Animation* result =
        engine::Animation::create(rotated, animation->getDelayPerUnit(), animation->getLoops());
    if (result != nullptr) result->setRestoreOriginalFrame(animation->getRestoreOriginalFrame());
    return result;
}

engine::Animation* GVUtils::createShiftedAnimation(engine::Animation* animation, int start) {
    if (animation == nullptr) return nullptr;
    const int count = int(animation->getFrames().size());
    // A start of 0 asks for a random one here; for a copy in unchanged order, call
    // createRotatedAnimation with 0.
    if (start == 0 && count > 1) start = randomInt(0, count - 1);
    return createRotatedAnimation(animation, start);
}

void GVUtils::registerExoSkeletonData(const engine::ValueMap& root, const std::string& key) {
    GVExoSkeletonDataAsset* asset = GVExoSkeletonDataAsset::create();
    if (asset == nullptr) return;
    asset->loadFromValueMap(root);
    GVExoSkeletonDataCache::getInstance()->add(asset, key);
}

engine::backend::ProgramState* GVUtils::createProgramStateFromFile(
    const std::string& fragmentFile) {
    const std::string source = engine::FileUtils::getInstance()->getStringFromFile(fragmentFile);
    // An empty file ends here too, with the same log line as a missing one.
    if (source.empty()) {
        engine::log("GVUtils: shader \"%s\" not found", fragmentFile.c_str());
        return nullptr;
    }
    engine::backend::ProgramState* state = engine::newProgramStateFromSources(
        engine::backend::shaders::vsPositionTextureColor, source);
    if (state == nullptr) {
        engine::log("GVUtils: shader \"%s\" does not build", fragmentFile.c_str());
        return nullptr;
    }
    engine::setColoredTexturedVertexLayout(state, engine::texturedVertexFormat());
    return state;
}
