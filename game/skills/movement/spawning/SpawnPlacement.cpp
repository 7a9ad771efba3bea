#include "game/skills/movement/spawning/SpawnPlacement.h"

#include "game/core/GVExoSkeletonAttachPoint.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"

namespace spawn_placement {

namespace {

// The effect rides a point of the holder's skeletal body, made for it. The
// point is the object's parent, so it is made without its layer (which
// still chooses where it starts: at `layerPoint`).
void placeOnAttachPoint(GVGameObject* holder, engine::ValueMap effect,
                        const engine::Vec2& layerPoint, GVGameObject* source) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    GVExoSkeletonAttachPoint* point = GVExoSkeletonAttachPoint::create(
        holder->getExoSkeleton(), skill_record::get(effect, "attach_point").asString(), true,
        true);
    if (point == nullptr) return;
    const bool onLayer = skill_record::has(effect, "layer");
    const engine::Vec2 at =
        onLayer ? layerPoint : melee_effects::pointOf(skill_record::get(effect, "position"));
    effect.erase("layer");
    GVGameObject* object = scene->createCommonObjectWithOwner(effect, at, nullptr, source);
    if (object == nullptr) return;
    holder->addChild(point);
    point->addChild(object, skill_record::get(effect, "z").asInt());
}

}  // namespace

void placeEffects(GVGameObject* holder, const engine::Value& effects, int level,
                  const engine::Vec2& layerPoint, bool holderIsSource) {
    if (holder == nullptr || effects.getType() == engine::Value::Type::NONE) return;
    // One description: an effect on its layer (the entities layer when it
    // names none) at the holder's point.
    if (!skill_record::isList(effects)) {
        const engine::ValueMap effect = melee_effects::resolve(effects, level);
        if (effect.empty()) return;
        if (skill_record::has(effect, "attach_point") && holder->getExoSkeleton() != nullptr) {
            placeOnAttachPoint(holder, effect, layerPoint, holderIsSource ? holder : nullptr);
            return;
        }
        GVStage::createCommonObject(effect, layerPoint);
        return;
    }
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    GVGameObject* source = holderIsSource ? holder : nullptr;
    for (const engine::Value& item : effects.asValueVector()) {
        const engine::ValueMap effect = melee_effects::resolve(item, level);
        if (effect.empty()) continue;
        if (skill_record::has(effect, "attach_point") && holder->getExoSkeleton() != nullptr) {
            placeOnAttachPoint(holder, effect, layerPoint, source);
            continue;
        }
        // With a layer the stage places it there; without, it rides on the
        // holder at its own point.
        if (skill_record::has(effect, "layer")) {
            scene->createCommonObjectWithOwner(effect, layerPoint, nullptr, source);
            continue;
        }
        GVGameObject* object = scene->createCommonObjectWithOwner(
            effect, melee_effects::pointOf(skill_record::get(effect, "position")), nullptr, source);
        if (object != nullptr) holder->addChild(object, skill_record::get(effect, "z").asInt());
    }
}

void placeEachEffect(GVGameObject* holder, const engine::Value& effects, int level,
                     const engine::Vec2& layerPoint, bool holderIsSource) {
    if (skill_record::isMap(effects)) {
        placeEffects(holder, engine::Value(engine::ValueVector{effects}), level, layerPoint,
                     holderIsSource);
        return;
    }
    placeEffects(holder, effects, level, layerPoint, holderIsSource);
}

}  // namespace spawn_placement
