#include "game/skillcore/GVSkillPlacedObjects.h"

#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/uikit/GVUtils.h"

namespace skill_objects {

GVGameObject* place(const engine::Value& record, const engine::Vec2& point) {
    if (record.getType() != engine::Value::Type::MAP) return nullptr;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return nullptr;
    const engine::ValueMap& map = record.asValueMap();
    const auto layerName = map.find("layer");
    engine::Node* layer = scene->getStageLayer(
        layerName != map.end() && layerName->second.getType() == engine::Value::Type::STRING
            ? layerName->second.asString()
            : std::string());
    if (layer == nullptr) layer = scene->getStageLayer("entities");
    if (layer == nullptr) return nullptr;
    GVGameObject* object = makeCommonObject(map, point, nullptr, nullptr);
    if (object != nullptr) layer->addChild(object);
    return object;
}

}  // namespace skill_objects
