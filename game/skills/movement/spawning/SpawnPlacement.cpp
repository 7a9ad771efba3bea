#include "game/skills/movement/spawning/SpawnPlacement.h"

#include "game/core/GVExoSkeletonAttachPoint.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"

namespace spawn_placement {

namespace {

// The effect rides a point of the holder's skeletal body, made for it.
void placeOnAttachPoint(GVGameObject* holder, const engine::ValueMap& effect) {
    GVExoSkeletonAttachPoint* point = GVExoSkeletonAttachPoint::create(
        holder->getExoSkeleton(), skill_record::get(effect, "attach_point").asString(), true,
        true);
    if (point == nullptr) return;
    GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
        effect, melee_effects::pointOf(skill_record::get(effect, "position")), nullptr, nullptr);
    if (object == nullptr) return;
    holder->addChild(point);
    point->addChild(object, skill_record::get(effect, "z").asInt());
}

}  // namespace

void placeEffects(GVGameObject* holder, const engine::Value& effects, int level,
                  const engine::Vec2& layerPoint) {
    if (holder == nullptr || effects.getType() == engine::Value::Type::NONE) return;
    const engine::ValueVector list = skill_record::isList(effects) ? effects.asValueVector()
                                                                   : engine::ValueVector{effects};
    for (const engine::Value& item : list) {
        const engine::ValueMap effect = melee_effects::resolve(item, level);
        if (effect.empty()) continue;
        if (skill_record::has(effect, "attach_point") && holder->getExoSkeleton() != nullptr) {
            placeOnAttachPoint(holder, effect);
            continue;
        }
        if (skill_record::has(effect, "layer")) {
            melee_effects::place(effect, layerPoint);
            continue;
        }
        GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
            effect, melee_effects::pointOf(skill_record::get(effect, "position")), nullptr,
            nullptr);
        if (object != nullptr) holder->addChild(object, skill_record::get(effect, "z").asInt());
    }
}

}  // namespace spawn_placement
