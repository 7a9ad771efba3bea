#include "game/core/GVStage.h"

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/uikit/GVUtils.h"

GVStage* GVStage::current() {
    engine::Director* director = engine::Director::getInstance();
    if (director == nullptr) return nullptr;
    // Checked, so that code asking outside a stage gets null rather than a
    // scene of another type.
    return dynamic_cast<GVStage*>(director->getRunningScene());
}

engine::Node* GVStage::layerNamed(const std::string& name) {
    GVStage* stage = current();
    return stage != nullptr ? stage->getStageLayer(name) : nullptr;
}

void GVStage::gradeColours(engine::Node* node) {
    GVStage* stage = current();
    engine::Sprite* lookUp = stage != nullptr ? stage->getColorGradingSprite() : nullptr;
    if (node == nullptr || lookUp == nullptr) return;
    if (engine::backend::ProgramState* state = GVUtils::createColorGradingState(lookUp)) {
        node->setProgramState(state);
        state->release();
    }
}

int GVStage::shareChestGold(float total, int waveCount) {
    if (waveCount <= 0 || !(total > 0.0f)) return 0;
    const int whole = total >= 2147483520.0f ? INT32_MAX : static_cast<int>(total);
    return whole / 5 * 5 / waveCount;
}
