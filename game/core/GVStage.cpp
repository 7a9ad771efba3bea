/*
 * Finds the stage in play through the director and builds common objects from stage data on top of
 * that lookup. The creation calls share one path: the layer is resolved first, the factory then
 * makes the object, and the layer takes it as a child. A bad layer name therefore ends the call
 * before anything is made. Failures come back as null or a shorter list.
 */
#include "game/core/GVStage.h"

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVUtils.h"

GVStage* GVStage::current() {
    engine::Director* director = engine::Director::getInstance();
    // A null running scene needs no test of its own, as `dynamic_cast` turns null into null.
    if (director == nullptr) return nullptr;
    // Checked, so that code asking outside a stage gets null rather than a
    // scene of another type.
    return dynamic_cast<GVStage*>(director->getRunningScene());
}

engine::Node* GVUtils::getLayerByName(const std::string& name) {
    GVStage* stage = GVStage::current();
    return stage != nullptr ? stage->getStageLayer(name) : nullptr;
}

void GVStage::gradeColours(engine::Node* node) {
    GVStage* stage = current();
    engine::Sprite* lookUp = stage != nullptr ? stage->getColorGradingSprite() : nullptr;
    if (node == nullptr || lookUp == nullptr) return;
    if (engine::backend::ProgramState* state = GVUtils::createColorGradingState(lookUp)) {
        node->setProgramState(state);
        // Released only after the hand-over, so the node can take its own reference first.
        state->release();
    }
}

int GVStage::shareChestGold(float total, int waveCount) {
    // Written as a negation so that NaN is refused along with zero and negative totals.
    if (waveCount <= 0 || !(total > 0.0f)) return 0;
    // Floats from this bound up are clamped, because converting one beyond the int range is
    // undefined.
    const int whole = total >= 2147483520.0f ? INT32_MAX : static_cast<int>(total);
    // Integer division drops the remainder at each step: 137.9 over 4 waves goes 137, 135, 33. The
    // share itself need not be a multiple of 5.
    return whole / 5 * 5 / waveCount;
}

namespace {

// The layer stage data name under "layer" (a missing or null entry names
// the entities layer); null, logged, for a name the stage does not know.
engine::Node* layerOf(GVStage* stage, const engine::ValueMap& data) {
    if (stage == nullptr) return nullptr;
    const auto found = data.find("layer");
    const bool named = found != data.end() && found->second.getType() != engine::Value::Type::NONE;
    const std::string name = named ? found->second.asString() : std::string("entities");
    engine::Node* layer = stage->getStageLayer(name);
    if (layer == nullptr) engine::log("Stage: no layer \"%s\"; the common object is not placed", name.c_str());
    return layer;
}

GVGameObject* placeOn(engine::Node* layer, GVGameObject* object) {
    if (layer == nullptr || object == nullptr) return nullptr;
    layer->addChild(object);
    return object;
}

}  // namespace

GVGameObject* GVStage::createCommonObject(const engine::ValueMap& data, const engine::Vec2& position) {
    GVStage* stage = current();
    engine::Node* layer = layerOf(stage, data);
    if (layer == nullptr) return nullptr;
    return placeOn(layer, makeCommonObject(data, position, nullptr, nullptr));
}

GVGameObject* GVStage::createCommonObjectWithOwner(const engine::ValueMap& data, const engine::Vec2& position,
                                                   GVTarget* target, GVGameObject* owner) {
    const auto found = data.find("layer");
    // Tested here as well because `layerOf` would turn a missing name into the entities layer,
    // while this call must return such an object without a parent.
    const bool named = found != data.end() && found->second.getType() != engine::Value::Type::NONE;
    engine::Node* layer = named ? layerOf(this, data) : nullptr;
    if (named && layer == nullptr) return nullptr;
    GVGameObject* object = makeCommonObject(data, position, target, owner);
    return named ? placeOn(layer, object) : object;
}

std::vector<GVGameObject*> GVStage::createCommonObjectsAt(const engine::ValueMap& data,
                                                          const std::vector<engine::Vec2>& points, int spread) {
    std::vector<GVGameObject*> made;
    engine::Node* layer = layerOf(this, data);
    if (layer == nullptr) return made;
    const float step = static_cast<float>(spread);
    for (const engine::Vec2& point : points) {
        // Zero or one step times a sign: with spread 10, x 100 becomes 90, 100 or 110. The y
        // offset is drawn separately.
        const float dx = step * static_cast<float>(GVUtils::randomInt(0, 1) * GVUtils::randomSign());
        const float dy = step * static_cast<float>(GVUtils::randomInt(0, 1) * GVUtils::randomSign());
        GVGameObject* object = placeOn(layer, makeCommonObject(data, engine::Vec2(point.x + dx, point.y + dy),
                                                               nullptr, nullptr));
        // Points whose object could not be made are skipped, so indexes in the result may not
        // match those in `points`.
        if (object == nullptr) continue;
        gradeColours(object);
        made.push_back(object);
    }
    return made;
}
