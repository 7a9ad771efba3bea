#include "game/objects/CommonObjectSupport.h"

#include "game/gameplay/GVGameplayScene.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;

namespace common_objects {

bool listsName(const Value& list, const std::string& name) {
    if (list.getType() != Value::Type::VECTOR) return false;
    for (const Value& entry : list.asValueVector()) {
        if (entry.getType() == Value::Type::STRING && entry.asString() == name) return true;
    }
    return false;
}

Value withStats(Value description, const Value& stats) {
    if (description.getType() == Value::Type::MAP) {
        description.asValueMap()["stats_data"] = stats;
    } else if (description.getType() == Value::Type::VECTOR) {
        for (Value& entry : description.asValueVector()) {
            if (entry.getType() == Value::Type::MAP) entry.asValueMap()["stats_data"] = stats;
        }
    }
    return description;
}

bool reaches(const AreaRules& rules, GVUnit* unit) {
    if (unit == nullptr) return false;
    if (rules.excludeHero && unit->isHero()) return false;
    if (rules.flying.getType() != Value::Type::NONE && unit->isFlying() && !rules.flying.asBool()) {
        return false;
    }
    const engine::Vec2 point = rules.targetHit ? unit->getHitPosition()
                                               : unit->getAnchorWorldPosition();
    return GVUtils::isInsideRange(rules.centre, point, 0.0f, rules.range, engine::Vec2::ZERO);
}

}  // namespace common_objects
