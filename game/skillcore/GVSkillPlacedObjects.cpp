/*
 * Puts one object on the stage from a skill's record by handing the map and the point to GVStage.
 */
#include "game/skillcore/GVSkillPlacedObjects.h"

#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/uikit/GVUtils.h"

namespace skill_objects {

GVGameObject* place(const engine::Value& record, const engine::Vec2& point) {
    if (record.getType() != engine::Value::Type::MAP) return nullptr;
    return GVStage::createCommonObject(record.asValueMap(), point);
}

}  // namespace skill_objects
