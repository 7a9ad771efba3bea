/*
 * Makes an animated cloud that hides itself and then searches the children of the top layer for a
 * sand-storm controller to register with; from then on that controller runs its fades.
 */
#include "game/objects/stage/COSandstormCloud.h"

#include <utility>

#include "game/core/GVStage.h"
#include "game/objects/stage/COSandStormController.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

COSandstormCloud* COSandstormCloud::create(engine::ValueMap record, const engine::Vec2& position,
                                           GVTarget* target, GVGameObject* source) {
    return createInstance<COSandstormCloud>(record, position, target, source);
}

bool COSandstormCloud::init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
                            GVGameObject* sourceObject) {
    if (!GVCOWithForeverAnimation::init(std::move(record), position, target, sourceObject)) {
        return false;
    }
    runAction(GVFadeOut::create(0.001f));
    engine::Node* top = GVUtils::getLayerByName("top");
    if (top == nullptr) return true;
    for (engine::Node* child : top->getChildren()) {
        if (auto* controller = dynamic_cast<COSandStormController*>(child)) {
            controller->addCloud(this);
            // The first controller found takes the cloud, so that two cannot run fades on it.
            break;
        }
    }
    return true;
}
