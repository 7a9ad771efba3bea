/*
 * Stateless helpers that write item stats into descriptions and put objects on the running stage.
 * Both placing functions look up the current stage on each call and make nothing without one.
 * createObjectsAt resolves its description at the given level itself, while placeObject takes a
 * definition that is already resolved.
 */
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
        // Only the list's direct entries are looked at: one that is itself a list, or any other
        // non-map value, is passed over unchanged.
        for (Value& entry : description.asValueVector()) {
            if (skill_record::isMap(entry)) entry.asValueMap()["stats_data"] = items;
        }
    }
}

void createObjectsAt(const Value& description, const std::vector<Vec2>& points, int level) {
    if (!skill_record::isMap(description)) return;
    if (GVStage* scene = GVStage::current()) {
        scene->createCommonObjectsAt(melee_effects::resolve(description, level), points, 5);
    }
}

GVGameObject* placeObject(const ValueMap& definition, GVTarget* target, GVGameObject* source,
                          const Vec2& point) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return nullptr;
    GVGameObject* object = scene->createCommonObjectWithOwner(definition, point, target, source);
    // An object whose data names no layer is the tower's to place: on the
    // entities layer.
    if (object != nullptr && object->getParent() == nullptr) {
        // Reached only for an object without a parent, since a node that already hangs in a layer
        // must not be added to another. Without an entities layer the caller gets null.
        engine::Node* entities = scene->getStageLayer("entities");
        if (entities == nullptr) return nullptr;
        entities->addChild(object);
    }
    return object;
}

}  // namespace tower_shot_effects
