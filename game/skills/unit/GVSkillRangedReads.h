#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkillRecordReads.h"

// Reads of the ranged skills' records that tolerate a missing or mistyped
// entry: the data are hand-written plists.
namespace ranged_record {

// The value as a map; empty when it is not one.
inline const engine::ValueMap& asMap(const engine::Value& value) {
    return skill_record::isMap(value) ? value.asValueMap() : engine::emptyValueMap;
}

// The value as a list; empty when it is not one.
inline const engine::ValueVector& asList(const engine::Value& value) {
    return skill_record::isList(value) ? value.asValueVector() : engine::emptyValueVector;
}

using skill_record::mapAt;

inline const engine::ValueVector& listAt(const engine::ValueMap& map, const char* key) {
    return asList(skill_record::get(map, key));
}

}  // namespace ranged_record
