/*
 * Builds a game object from a definition map in a fixed order: skeleton, layer, position. Missing
 * parts are skipped rather than refused, so the object may come back without a skeleton or without
 * a parent.
 */
#include "game/core/GVExoSkeletonObject.h"

#include "engine/2d/Node.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/uikit/GVUtils.h"

GVGameObject* createExoSkeletonObject(const engine::ValueMap& definition, const engine::Vec2& point) {
    GVGameObject* object = GVGameObject::create();
    if (object == nullptr) return nullptr;
    const engine::Value& animations = engine::valueAt(definition, "animations");
    if (animations.getType() == engine::Value::Type::MAP) {
        object->initExoSkeleton(engine::valueAt(animations.asValueMap(), "exoskeleton_key").asString());
    }
    const engine::Value& layerName = engine::valueAt(definition, "layer");
    if (engine::isPresent(layerName)) {
        if (engine::Node* layer = GVUtils::getLayerByName(layerName.asString()))
            layer->addChild(object);
    }
    const engine::Value& offset = engine::valueAt(definition, "center_offset");
    engine::Vec2 at = point;
    // A point (100, 50) with an offset of (0, 12) places the object at (100, 62).
    if (offset.getType() == engine::Value::Type::MAP) at += GVUtils::vec2FromValueMap(offset.asValueMap());
    object->setPosition(at);
    object->setVisible(true);
    return object;
}
