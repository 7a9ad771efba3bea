#include "game/skills/tower/GVTowerShotEffects.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace tower_shot_effects {

void insertStatsItems(Value& description, const Value& items) {
    if (skill_record::isMap(description)) {
        description.asValueMap()["stats_data"] = items;
    } else if (skill_record::isList(description)) {
        for (Value& entry : description.asValueVector()) {
            if (skill_record::isMap(entry)) entry.asValueMap()["stats_data"] = items;
        }
    }
}

void createObjectsAt(const Value& description, const std::vector<Vec2>& points, int level) {
    if (!skill_record::isMap(description)) return;
    const ValueMap definition = melee_effects::resolve(description, level);
    for (const Vec2& point : points) {
        const Vec2 moved(point.x + 5.0f * GVUtils::randomInt(-1, 1),
                         point.y + 5.0f * GVUtils::randomInt(-1, 1));
        melee_effects::place(definition, moved);
    }
}

GVGameObject* placeObject(const ValueMap& definition, GVTarget* target, GVGameObject* source,
                          const Vec2& point) {
    const std::string layerName = skill_record::has(definition, "layer")
                                      ? skill_record::get(definition, "layer").asString()
                                      : std::string("entities");
    engine::Node* layer = GVStage::layerNamed(layerName);
    if (layer == nullptr) {
        engine::log("tower shot: no stage layer \"%s\" for an object", layerName.c_str());
        return nullptr;
    }
    GVCommonObject* object =
        GVCommonObjectFactory::getInstance()->createObject(definition, point, target, source);
    if (object == nullptr) return nullptr;
    layer->addChild(object);
    melee_effects::applyColorGrading(object);
    return object;
}

}  // namespace tower_shot_effects
