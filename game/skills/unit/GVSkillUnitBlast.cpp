/*
 * Stateless helpers that read their settings from the skill record passed in, so the exploding
 * skills share one set of keys. The skills load bounds and fuse time beforehand, then call
 * damageAround and placeEffect with a centre they saved before ending their owner.
 */
#include "game/skills/unit/GVSkillUnitBlast.h"

#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"

using skill_record::get;
using skill_record::has;

namespace unit_blast {

void damageAround(const engine::ValueMap& record, int army, int damageMin, int damageMax,
                  const engine::Vec2& centre) {
    GVStage* scene = GVStage::current();
    // Without a current stage or its entity layer, no damage is dealt.
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (layer == nullptr) return;
    layer->damageUnitsInArea(skill_record::intOr(record, "range_damage", 0), damageMin, damageMax,
                             skill_record::intOr(record, "damage_type", 0), army, false,
                             engine::Value(), centre.x, centre.y, 0.0f, -1, 0, nullptr, true, {}, 1,
                             nullptr, false);
}

void placeEffect(const engine::ValueMap& record, const engine::Vec2& point) {
    const engine::Value& fx = get(record, "fx");
    if (!skill_record::isMap(fx)) return;
    const engine::ValueMap& definition = fx.asValueMap();
    const std::string layerName = get(definition, "layer").asString();
    if (GVUtils::getLayerByName(layerName) == nullptr) {
        engine::log("exploding unit: no stage layer \"%s\" for its effect", layerName.c_str());
        return;
    }
    // The record is const and may be used again, so the layer name is written into a copy.
    engine::ValueMap placed = definition;
    placed["layer"] = layerName;
    melee_effects::place(placed, point);
}

void readDamageBounds(const engine::ValueMap& record, int level, int& damageMin, int& damageMax) {
    // "damage" wins over the pair: with "damage" 10 and "damage_min" 3, both bounds come from the
    // 10.
    if (has(record, "damage")) {
        damageMin = damageMax = GVUtils::getIntForLevel(level, get(record, "damage"));
        return;
    }
    damageMin = GVUtils::getIntForLevel(level, get(record, "damage_min"));
    damageMax = GVUtils::getIntForLevel(level, get(record, "damage_max"));
}

// Each call draws afresh, so callers keep the result as the fuse of one owner.
float readFixedTime(const engine::ValueMap& record) {
    return GVUtils::randomFloat(get(record, "fixed_time_min").asFloat(),
                                get(record, "fixed_time_max").asFloat());
}

}  // namespace unit_blast
