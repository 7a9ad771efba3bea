#pragma once

#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Value.h"
#include "game/skillcore/GVSkillRecordReads.h"

// Small reads and steps the boss skills share.
namespace boss_skill {

// The map under `key`; empty when absent or not a map.
inline const engine::ValueMap& mapOf(const engine::ValueMap& data, const char* key) {
    const engine::Value& value = skill_record::get(data, key);
    return skill_record::isMap(value) ? value.asValueMap() : engine::emptyValueMap;
}

// A modifier description (or list of them) with `items` as the
// "stats_data" of each description.
inline engine::Value withStatsItems(engine::Value description, const engine::Value& items) {
    if (skill_record::isMap(description)) {
        description.asValueMap()["stats_data"] = items;
    } else if (skill_record::isList(description)) {
        for (engine::Value& entry : description.asValueVector()) {
            if (skill_record::isMap(entry)) entry.asValueMap()["stats_data"] = items;
        }
    }
    return description;
}

// Appends an animation (or any timed action) to a sequence in the making;
// an animation the body lacks is no action and is left out.
inline void appendIfAny(std::vector<engine::FiniteTimeAction*>& steps, engine::Action* action) {
    if (auto* timed = dynamic_cast<engine::FiniteTimeAction*>(action)) steps.push_back(timed);
}

}  // namespace boss_skill
