// The scene accessors of GVUtils live here, beside the scene they cast to:
// the UI kit sits below the gameplay scene in the link order.
#include "engine/base/Director.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/GVUtils.h"

GVGameplayScene* GVUtils::getGameplayScene() {
    engine::Director* director = engine::Director::getInstance();
    if (director == nullptr) return nullptr;
    // Checked, so that code asking outside a stage gets null rather than a
    // scene of another type.
    return dynamic_cast<GVGameplayScene*>(director->getRunningScene());
}

engine::Node* GVUtils::getLayerByName(const std::string& name) {
    GVGameplayScene* scene = getGameplayScene();
    return scene != nullptr ? scene->getStageLayer(name) : nullptr;
}
