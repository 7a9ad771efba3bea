#include "game/uikit/GVNodeAnimatedByLayers.h"

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "game/uikit/GVUtils.h"

using engine::Animation;

GVNodeAnimatedByLayers* GVNodeAnimatedByLayers::create() {
    auto* node = new GVNodeAnimatedByLayers();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

GVNodeAnimatedByLayers::~GVNodeAnimatedByLayers() {
    for (LayerSet& set : sets_) {
        for (Animation* animation : set) {
            if (animation) animation->release();
        }
    }
    for (engine::Sprite* sprite : layerSprites_) sprite->release();
}

void GVNodeAnimatedByLayers::setupLayers(const engine::Vec2& anchor,
                                         const std::vector<LayerSet>& sets) {
    for (const LayerSet& set : sets) {
        for (Animation* animation : set) {
            if (animation) animation->retain();
        }
        sets_.push_back(set);
    }
    if (sets.empty()) return;
    for (size_t layer = 0; layer < sets.front().size(); ++layer) {
        engine::Sprite* sprite = engine::Sprite::create();
        sprite->setAnchorPoint(anchor);
        sprite->retain();
        layerSprites_.push_back(sprite);
        addChild(sprite);
    }
    flippedX_ = false;
    flippedY_ = false;
}

const GVNodeAnimatedByLayers::LayerSet* GVNodeAnimatedByLayers::getSet(int32_t setIndex) const {
    if (setIndex < 0 || static_cast<size_t>(setIndex) >= sets_.size()) return nullptr;
    return &sets_[static_cast<size_t>(setIndex)];
}

void GVNodeAnimatedByLayers::showFrame(int32_t frameIndex, int32_t setIndex) {
    const LayerSet* set = getSet(setIndex);
    if (set == nullptr) {
        engine::log("GVNodeAnimatedByLayers: no animation set %d", setIndex);
        return;
    }
    for (size_t layer = 0; layer < layerSprites_.size() && layer < set->size(); ++layer) {
        const Animation* animation = (*set)[layer];
        if (animation == nullptr) continue;
        const auto& frames = animation->getFrames();
        if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= frames.size()) continue;
        layerSprites_[layer]->setSpriteFrame(
            frames[static_cast<size_t>(frameIndex)]->getSpriteFrame());
    }
}

int32_t GVNodeAnimatedByLayers::addShiftedSet(int32_t setIndex, int32_t offset) {
    const LayerSet* source = getSet(setIndex);
    if (source == nullptr) {
        engine::log("GVNodeAnimatedByLayers: no animation set %d to shift", setIndex);
        return -1;
    }
    // One offset for every layer keeps the layers in step.
    if (offset == 0 && !source->empty() && source->front() != nullptr) {
        const int frames = static_cast<int>(source->front()->getFrames().size());
        offset = frames > 1 ? GVUtils::randomInt(0, frames - 1) : 0;
    }
    LayerSet shifted;
    for (const Animation* animation : *source) {
        Animation* copy = nullptr;
        if (animation != nullptr) {
            // A start of 0 would ask the copy for a random start of its own.
            copy = offset == 0 ? animation->clone()
                               : GVUtils::cloneAnimationFromFrame(animation, offset);
            copy->retain();
        }
        shifted.push_back(copy);
    }
    sets_.push_back(std::move(shifted));
    return static_cast<int32_t>(sets_.size()) - 1;
}

void GVNodeAnimatedByLayers::setFlippedX(bool flipped) {
    for (engine::Sprite* sprite : layerSprites_) sprite->setFlippedX(flipped);
    flippedX_ = flipped;
}

void GVNodeAnimatedByLayers::setFlippedY(bool flipped) {
    for (engine::Sprite* sprite : layerSprites_) sprite->setFlippedY(flipped);
    flippedY_ = flipped;
}
