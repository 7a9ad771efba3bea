/*
 * Moves the target to another scene layer when the modifier starts and to a second one when it is
 * removed. Both moves go through moveTargetTo, which differs only in the keys it reads.
 */
#include "game/modifiers/GVModifierLayer.h"

#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"

using modifier_values::get;

bool GVModifierLayer::init(GVGameObject* targetObject, engine::ValueMap data,
                           GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    moveTargetTo("layer", "z");
    return true;
}

void GVModifierLayer::remove() {
    // A repeated remove must not move the target a second time.
    if (!removed) moveTargetTo("layer_out", "z_out");
    GVModifier::remove();
}

void GVModifierLayer::moveTargetTo(const char* layerKey, const char* zKey) {
    GVGameObject* object = target;
    if (object == nullptr) return;
    const std::string name = get(workingData, layerKey).asString();
    engine::Node* layer = GVUtils::getLayerByName(name);
    if (layer == nullptr) {
        // Left where it is rather than taken out of the scene.
        engine::log("GVModifierLayer: no scene layer \"%s\"", name.c_str());
        return;
    }
    // Detaching drops the parent's reference, which may be the last one, so this one keeps the
    // object alive until addChild.
    object->retain();
    object->removeFromParentAndCleanup(false);
    layer->addChild(object, get(workingData, zKey).asInt());
    object->release();
}
