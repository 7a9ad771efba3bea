#pragma once

#include <string>
#include <vector>

#include "engine/2d/Action.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"

// Small reads and steps the special skills share.
namespace special_skill {

// Appends a timed action to a sequence being built; an animation the body
// lacks gives no action and no step.
inline void appendTimed(std::vector<engine::FiniteTimeAction*>& steps, engine::Action* action) {
    if (auto* timed = dynamic_cast<engine::FiniteTimeAction*>(action)) steps.push_back(timed);
}

// One bound of a damage range for `level`: the record's `key`, or its
// "damage" when the key is absent; 0 without either.
inline int damageBoundForLevel(const engine::ValueMap& record, const char* key, int level) {
    const engine::Value& value =
        skill_record::has(record, key) ? skill_record::get(record, key) : skill_record::get(record, "damage");
    return value.getType() == engine::Value::Type::NONE ? 0 : GVUtils::getIntForLevel(level, value);
}

// The string under `key`; `fallback` when absent or not a string.
inline std::string textAt(const engine::ValueMap& map, const char* key, const std::string& fallback = {}) {
    const engine::Value& value = skill_record::get(map, key);
    return value.getType() == engine::Value::Type::STRING ? value.asString() : fallback;
}

// The point under `key` ("x", "y"); (0, 0) when absent or not a map.
inline engine::Vec2 pointAt(const engine::ValueMap& map, const char* key) {
    const engine::Value& value = skill_record::get(map, key);
    if (!skill_record::isMap(value)) return engine::Vec2();
    const engine::ValueMap& point = value.asValueMap();
    return engine::Vec2(skill_record::floatOr(point, "x", 0.0f), skill_record::floatOr(point, "y", 0.0f));
}

}  // namespace special_skill
