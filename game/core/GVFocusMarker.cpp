/*
 * Marks a followed object with up to two sprites, one added to the stage as a decal and one in the
 * entities layer. The marker steers them from outside: visibility and opacity are passed on to
 * both, and lateUpdate keeps them at the followed object's place. It holds a retain on each, given
 * back in the destructor.
 */
#include "game/core/GVFocusMarker.h"

#include <new>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

using engine::isPresent;

// A bare object showing one sprite frame, put into a stage layer.
GVGameObject* makeSprite(const std::string& frame) {
    GVGameObject* sprite = GVGameObject::create();
    if (sprite == nullptr) return nullptr;
    if (engine::SpriteFrame* art =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
        sprite->setSpriteFrame(art);
    } else {
        // The object is still returned, just without a picture, so a missing frame does not stop
        // the marker.
        engine::log("Focus marker: no sprite frame \"%s\"", frame.c_str());
    }
    sprite->retain();
    return sprite;
}

// Takes the pointer by reference so that the marker's member itself becomes null and a second call
// does nothing.
void dropSprite(GVGameObject*& sprite) {
    if (sprite == nullptr) return;
    engine::Director::getInstance()->getEventDispatcher()->removeListenersOfNode(sprite, false);
    sprite->removeFromParentAndCleanup(true);
    sprite->release();
    sprite = nullptr;
}

}  // namespace

GVFocusMarker* GVFocusMarker::create(const ValueMap& data, GVGameObject* object) {
    auto* marker = new (std::nothrow) GVFocusMarker();
    if (marker == nullptr) return nullptr;
    marker->joinsLateUpdate = true;
    GVFocusMarker* made =
        engine::initAndAutorelease(marker, [&](GVFocusMarker* m) { return m->initMarker(data); });
    if (made != nullptr) made->setTarget(object);
    return made;
}

GVFocusMarker::~GVFocusMarker() { removeSprites(); }

void GVFocusMarker::removeSprites() {
    dropSprite(decal);
    dropSprite(entity);
}

// The record is taken by value so that operator[] can be used on it. With no current stage the
// sprites are made and kept but get no parent.
bool GVFocusMarker::initMarker(ValueMap record) {
    if (!initWithData(record, Vec2::ZERO)) return false;
    GVStage* scene = GVStage::current();
    if (isPresent(record, "decal")) {
        decal = makeSprite(record["decal"].asString());
        if (scene && decal) scene->addDecal(decal);
    }
    if (isPresent(record, "entity")) {
        entity = makeSprite(record["entity"].asString());
        if (scene && entity) scene->addToEntitiesLayer(entity, 0);
    }
    if (isPresent(record, "position_offset") &&
        record["position_offset"].getType() == Value::Type::MAP) {
        offset = GVUtils::vec2FromValueMap(record["position_offset"].asValueMap());
        // The offset is subtracted in lateUpdate, so this raises the sprites by one: offset (0,
        // 10) becomes (0, 9), and a target at (100, 200) puts them at (100, 191).
        offset.y -= 1.0f;
    }
    return true;
}

// The marker's own node flag is left alone; isVisible reads the sprites instead.
void GVFocusMarker::setVisible(bool visible) {
    if (decal) decal->setVisible(visible);
    if (entity) entity->setVisible(visible);
}

bool GVFocusMarker::isVisible() const {
    if (decal) return decal->isVisible();
    if (entity) return entity->isVisible();
    return false;
}

void GVFocusMarker::setOpacity(uint8_t opacity) {
    if (decal) decal->setOpacity(opacity);
    if (entity) entity->setOpacity(opacity);
}

void GVFocusMarker::lateUpdate(float dt) {
    GVGameObject::lateUpdate(dt);
    GVGameObject* target = followedObject.get();
    // Once the followed object is gone the sprites stay at their last place.
    if (target == nullptr) return;
    const Vec2 at = target->getPosition() - offset;
    if (decal) decal->setPosition(at);
    if (entity) entity->setPosition(at);
}
