#pragma once

#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/base/Value.h"
#include "game/skillcore/GVSkillRecordReads.h"

// Shared by the source files of the animated unit skill.
namespace skill_animation {

// The string under `key`, empty when absent.
inline std::string stringAt(const engine::ValueMap& map, const std::string& key) {
    return skill_record::has(map, key.c_str()) ? skill_record::get(map, key.c_str()).asString()
                                               : std::string();
}

using skill_record::mapAt;

// The animation action as a timed action. An animation the owner lacks
// yields no action; an empty wait stands in for it so that the callbacks
// chained after it still run and the cast ends.
inline engine::ActionInterval* timedAnimation(engine::Action* action) {
    if (auto* interval = dynamic_cast<engine::ActionInterval*>(action)) return interval;
    return engine::DelayTime::create(0.0f);
}

}  // namespace skill_animation
