/*
 * Draws a range on the ground as four mirrored copies of one quarter picture and pops it to size.
 * init fixes the node's size and passes the kind to setKind, which rebuilds the quarters; show may
 * change the kind again, then scales, places and parents the node. hide detaches the node but
 * keeps its picture, so one object can be shown again as long as its user holds a reference to it.
 */
#include "game/towers/GVRange.h"

#include <new>

#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/uikit/GVUtils.h"

namespace {

// The picture of one quarter is drawn for this radius of range.
constexpr float kFullRange = 275.0f;
constexpr float kPopScale = 0.8f;
constexpr float kPopSeconds = 0.1f;

bool isMinimumKind(const std::string& kind) {
    return kind == "range_min" || kind == "range_min_red";
}

}  // namespace

GVRange* GVRange::create(const std::string& kind) {
    GVRange* range = new (std::nothrow) GVRange();
    if (range == nullptr) return nullptr;
    if (!range->init(kind)) {
        delete range;
        return nullptr;
    }
    range->autorelease();
    return range;
}

bool GVRange::init(const std::string& newKind) {
    if (!GVGameObject::init()) return false;
    // Four times the offset q in setKind: 4 * 80 = 320 and 4 * 69 = 276. Change both together, or
    // the quarters no longer sit evenly in the node.
    const float side = isMinimumKind(newKind) ? 320.0f : 276.0f;
    setContentSize(engine::Size(side, side));
    setKind(newKind);
    return true;
}

void GVRange::setKind(const std::string& newKind) {
    if (newKind == kind) return;
    // Stored before the frame lookup, so a kind whose frame is missing leaves the node empty and
    // is not looked up again until another kind is set.
    kind = newKind;
    removeAllChildren();
    const std::string frameName =
        kind == "red_color" ? std::string("range_circle_red.png") : kind + "_circle.png";
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        engine::log("GVRange: no sprite frame \"%s\"", frameName.c_str());
        return;
    }
    const float q = isMinimumKind(kind) ? 80.0f : 69.0f;
    struct Quarter {
        float x, y;
        bool flipX, flipY;
    };
    // The picture is the lower-left quarter: the others mirror it.
    const Quarter quarters[] = {
        {q, q, false, true},
        {q, 3 * q, false, false},
        {3 * q, q, true, true},
        {3 * q, 3 * q, true, false},
    };
    for (const Quarter& quarter : quarters) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
        if (sprite == nullptr) continue;
        sprite->setPosition(quarter.x, quarter.y);
        sprite->setFlippedX(quarter.flipX);
        sprite->setFlippedY(quarter.flipY);
        addChild(sprite);
    }
}

void GVRange::show(int rangeX, int rangeY, const std::string& newKind,
                   const engine::Vec2& position) {
    setKind(newKind);
    const float sx = static_cast<float>(rangeX) / kFullRange;
    const float sy = static_cast<float>(rangeY) / kFullRange;
    // Ranges of 550 by 385 give sx 2 and sy 1.4: the circle starts at 1.6 by 1.12 and grows to 2
    // by 1.4.
    setScaleX(kPopScale * sx);
    setScaleY(kPopScale * sy);
    runAction(engine::ScaleTo::create(kPopSeconds, sx, sy));
    setPosition(position);
    if (getParent() == nullptr) {
        if (GVStage* scene = GVStage::current()) scene->addDecal(this);
    }
}

void GVRange::hide() {
    // A pop cut short would hold the circle in the action manager while it is
    // off the stage and resume at its next show with the old scale.
    stopAllActions();
    if (getParent() != nullptr) removeFromParentAndCleanup(false);
}
