/*
 * Shows an animated figure as a stack of sprites, one per layer, all moved to the same frame index
 * of a chosen animation. The first animation fixes how many layer sprites exist, and
 * initWithAnimations must build them before showFrame has any effect. The node holds a reference
 * to each animation in its lists, including the shifted copies appended later, and gives them back
 * on re-initialisation or destruction. Particle layers are separate: createParticleLayer builds an
 * emitter from a value map and an optional named preset, and leaves it to the caller to add it to
 * a scene.
 */
#include "game/uikit/GVNodeAnimatedByLayers.h"

#include <new>
#include <utility>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVUtils.h"

namespace {

GVNodeAnimatedByLayers::PresetLookup& presetLookup() {
    static GVNodeAnimatedByLayers::PresetLookup lookup;
    return lookup;
}

using engine::valueAt;

using engine::isPresent;

// A point from a map holding both "x" and "y"; false for anything else.
bool readPoint(const engine::Value& value, engine::Vec2* point) {
    if (value.getType() != engine::Value::Type::MAP) return false;
    const engine::ValueMap& map = value.asValueMap();
    // On failure the point is left as it was, so callers use it only after a true result.
    if (!isPresent(map, "x") || !isPresent(map, "y")) return false;
    *point = engine::Vec2(map.at("x").asFloat(), map.at("y").asFloat());
    return true;
}

// Integer keys are truncated toward zero before they become floats.
float intAt(const engine::ValueMap& map, const char* key) {
    return float(valueAt(map, key).asInt());
}

float floatAt(const engine::ValueMap& map, const char* key) {
    return valueAt(map, key).asFloat();
}

}  // namespace

GVNodeAnimatedByLayers* GVNodeAnimatedByLayers::create() {
    return engine::initAndAutorelease(new (std::nothrow) GVNodeAnimatedByLayers());
}

GVNodeAnimatedByLayers::~GVNodeAnimatedByLayers() {
    GVUtils::releaseAnimationLists(animations_);
    layers_.clear();
}

bool GVNodeAnimatedByLayers::initWithAnimations(const std::vector<LayerAnimations>& animations,
                                                float anchorX, float anchorY) {
    // The new lists are retained before the old ones are released because both may name the same
    // animations, which would otherwise be freed before they are stored.
    GVUtils::retainAnimationLists(animations);
    GVUtils::releaseAnimationLists(animations_);
    animations_ = animations;
    // The old sprites must leave the node while the list still names them; clearing the list alone
    // would leave them on screen under the new ones.
    for (engine::Sprite* layer : layers_) layer->removeFromParentAndCleanup(true);
    layers_.clear();
    if (animations_.empty() || animations_.front().empty()) {
        engine::log("GVNodeAnimatedByLayers: no animation with layers; the node shows nothing");
    } else {
        // Later animations are matched to these sprites by position: layers beyond this count are
        // ignored, and missing ones are logged by showFrame.
        for (size_t i = 0; i < animations_.front().size(); ++i) {
            engine::Sprite* layer = engine::Sprite::create();
            if (layer == nullptr) return false;
            layer->setAnchorPoint(engine::Vec2(anchorX, anchorY));
            addChild(layer, layer->getLocalZOrder());
            layers_.push_back(layer);
        }
    }
    // Newly made sprites are not mirrored, so the flags start over and a caller that wants a flip
    // must set it again.
    flippedX_ = false;
    flippedY_ = false;
    return true;
}

void GVNodeAnimatedByLayers::showFrame(int frameIndex, int animationIndex) {
    if (layers_.empty()) return;
    if (animationIndex < 0 || size_t(animationIndex) >= animations_.size()) {
        engine::log("GVNodeAnimatedByLayers: no animation %d", animationIndex);
        return;
    }
    const LayerAnimations& layerAnimations = animations_[size_t(animationIndex)];
    // Each layer is checked on its own. One that lacks the animation or the frame keeps the
    // picture it had while the others move on.
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (i >= layerAnimations.size() || layerAnimations[i] == nullptr) {
            engine::log("GVNodeAnimatedByLayers: animation %d has no layer %zu", animationIndex, i);
            continue;
        }
        const auto& frames = layerAnimations[i]->getFrames();
        if (frameIndex < 0 || size_t(frameIndex) >= frames.size()) {
            engine::log("GVNodeAnimatedByLayers: no frame %d in layer %zu of animation %d",
                        frameIndex, i, animationIndex);
            continue;
        }
        layers_[i]->setSpriteFrame(frames[size_t(frameIndex)]->getSpriteFrame());
    }
}

void GVNodeAnimatedByLayers::setFlippedX(bool flipped) {
    // Mirrors the sprites themselves and not the node's scale, so other children of the node keep
    // their orientation, unlike those of GVExoSkeletonNode.
    for (engine::Sprite* layer : layers_) layer->setFlippedX(flipped);
    flippedX_ = flipped;
}

void GVNodeAnimatedByLayers::setFlippedY(bool flipped) {
    for (engine::Sprite* layer : layers_) layer->setFlippedY(flipped);
    flippedY_ = flipped;
}

int GVNodeAnimatedByLayers::addShiftedAnimation(int animationIndex, int startFrame) {
    if (animationIndex < 0 || size_t(animationIndex) >= animations_.size() ||
        animations_[size_t(animationIndex)].empty()) {
        engine::log("GVNodeAnimatedByLayers: cannot shift animation %d", animationIndex);
        return -1;
    }
    const LayerAnimations& source = animations_[size_t(animationIndex)];
    // A start of 0 asks for a random one, drawn from the frame count of the first layer: eight
    // frames give randomInt(0, 7). The lower limit of 0 covers an animation without frames.
    if (startFrame == 0) {
        const int count = int(source.front()->getFrames().size());
        startFrame = GVUtils::randomInt(0, std::max(count - 1, 0));
    }
    // One start for every layer: a start of 0 must not draw again per layer,
    // or the layers would fall out of step.
    LayerAnimations shifted;
    for (engine::Animation* layer : source) {
        engine::Animation* copy = GVUtils::createRotatedAnimation(layer, startFrame);
        if (copy == nullptr) continue;
        // Matches the references taken in initWithAnimations, so releaseAnimationLists can treat
        // shifted and original lists alike.
        copy->retain();
        shifted.push_back(copy);
    }
    // Appending may move the outer vector and leave the source reference dangling, so source must
    // not be used after this.
    animations_.push_back(std::move(shifted));
    // The new list is the last one, so with three animations before the call the result is 3,
    // ready to pass to showFrame. The original keeps its index and its frame order.
    return int(animations_.size()) - 1;
}

void GVNodeAnimatedByLayers::setPresetLookup(PresetLookup lookup) {
    // An empty function takes the look-up away again; createParticleLayer tests for that before
    // calling it.
    presetLookup() = std::move(lookup);
}

const GVNodeAnimatedByLayers::PresetLookup& GVNodeAnimatedByLayers::getPresetLookup() {
    return presetLookup();
}

// Keys of a weather map (those marked "when present" apply only when set;
// the others always apply, absent ones as 0): "key" (preset), "particles",
// "image"*, "angle"*, "angle_var"*, "position_var"* (map of "x", "y";
// (562, 0) when absent), "start_size", "start_size_var", "end_size",
// "end_size_var", "speed", "speed_var", "gravity" (map of "x", "y"),
// "tangential", "tangential_var", "life", "life_var", "emission".
engine::ParticleSystemQuad* GVNodeAnimatedByLayers::createParticleLayer(
    const engine::ValueMap& data) {
    engine::ValueMap preset;
    if (isPresent(data, "key")) {
        const std::string key = valueAt(data, "key").asString();
        if (presetLookup()) preset = presetLookup()(key);
        // An unknown key is not fatal: the preset stays empty and the layer is built from the data
        // alone.
        if (preset.empty()) {
            engine::log("GVNodeAnimatedByLayers: no particle preset \"%s\"", key.c_str());
        }
    }
    // From here on settings must be read from the merged map, since data by itself lacks what the
    // preset supplies.
    const engine::ValueMap map = GVUtils::mergeValueMaps(data, preset);

    engine::ParticleSnow* emitter =
        engine::ParticleSnow::createWithTotalParticles(valueAt(map, "particles").asInt());
    if (emitter == nullptr) {
        engine::log("GVNodeAnimatedByLayers: the particle layer cannot be made");
        return nullptr;
    }
    if (isPresent(map, "image")) {
        const std::string image = valueAt(map, "image").asString();
        // The image is the name of a sprite frame, so its sheet has to be in the cache already.
        // When it isn't, the emitter is still returned, with the texture it was created with.
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
        if (frame != nullptr) {
            emitter->setTextureWithRect(frame->getTexture(), frame->getRect());
        } else {
            engine::log("GVNodeAnimatedByLayers: no particle image \"%s\"", image.c_str());
        }
    }
    // Tested first because an absent key reads as 0, which would overwrite the snow emitter's own
    // angle.
    if (isPresent(map, "angle")) emitter->setAngle(floatAt(map, "angle"));
    if (isPresent(map, "angle_var")) emitter->setAngleVar(floatAt(map, "angle_var"));
    if (isPresent(map, "position_var")) {
        engine::Vec2 variance;
        if (readPoint(map.at("position_var"), &variance)) {
            emitter->setPosVar(variance);
        } else {
            engine::log(
                "GVNodeAnimatedByLayers: \"position_var\" needs \"x\" and \"y\"; "
                "the snow preset's variance is kept");
        }
    } else {
        // Only a missing key leads here; a "position_var" that is present but malformed keeps the
        // emitter's variance instead.
        emitter->setPosVar(engine::Vec2(562.0f, 0.0f));
    }
    // These are set without a test, so a map without "speed" gives a speed of 0 and not the snow
    // emitter's own. Fractions are dropped: 99.9 becomes 99.
    emitter->setStartSize(intAt(map, "start_size"));
    emitter->setStartSizeVar(intAt(map, "start_size_var"));
    emitter->setEndSize(intAt(map, "end_size"));
    emitter->setEndSizeVar(intAt(map, "end_size_var"));
    emitter->setSpeed(intAt(map, "speed"));
    emitter->setSpeedVar(intAt(map, "speed_var"));
    engine::Vec2 gravity;
    if (readPoint(valueAt(map, "gravity"), &gravity)) {
        emitter->setGravity(gravity);
    } else {
        engine::log(
            "GVNodeAnimatedByLayers: \"gravity\" is missing or lacks \"x\" and \"y\"; "
            "the snow preset's gravity is kept");
    }
    emitter->setTangentialAccel(intAt(map, "tangential"));
    emitter->setTangentialAccelVar(intAt(map, "tangential_var"));
    // Lifetimes go through floatAt because fractions of a second count: 2.5 stays 2.5.
    emitter->setLife(floatAt(map, "life"));
    emitter->setLifeVar(floatAt(map, "life_var"));
    emitter->setEmissionRate(intAt(map, "emission"));
    // The emitter leaves its parent by itself once it has finished, so code that keeps a pointer
    // to it needs its own reference.
    emitter->setAutoRemoveOnFinish(true);
    // With the default variance of 562 around x 512, particles start between x -50 and 1074, all
    // at this height.
    emitter->setPosition(512.0f, 778.0f);
    emitter->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
    return emitter;
}
