/*
 * Replaces the unit named "dreadfur" with a newly spawned one at half health, on the spot where
 * the old one stood when the cast took effect. execAction() finds the unit, handing out the
 * modifier on the same pass, plays the effect at once and leaves the exchange to a delayed
 * swapDreadfur(), which removes the old unit and calls spawnBossUnit(). The new unit is kept in
 * the weak spawnedBoss, which getSpawnedBoss() reads. The death listener set up in init() clears
 * that reference and starts a follow-up skill on the owner.
 */
#include "game/skills/special/SkillBrellaSpawnBoss.h"

#include <utility>

#include "engine/base/EventCustom.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/BossSkillReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using boss_skill::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillBrellaSpawnBoss)

bool SkillBrellaSpawnBoss::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    // The dying unit travels as untyped user data, so the static_cast relies on the senders of
    // this event passing a GVUnit pointer; a null one is ignored.
    listeners.listen(ownerObject, "gv_event_unit_death", [this](engine::EventCustom* event) {
        if (auto* dying = static_cast<GVUnit*>(event->getUserData())) onUnitDeath(dying);
    });
    return true;
}

GVUnit* SkillBrellaSpawnBoss::getSpawnedBoss() const {
    return dynamic_cast<GVUnit*>(spawnedBoss.get());
}

void SkillBrellaSpawnBoss::setSpawnedBoss(GVUnit* boss) { spawnedBoss = boss; }

GVUnit* SkillBrellaSpawnBoss::findDreadfurAndEmpower() {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene != nullptr ? scene->getLayerEntities() : nullptr;
    if (self == nullptr || layer == nullptr) return nullptr;
    const bool empowers = has(data, "global_modifier");
    const int army = GVLayerEntities::getTargetArmy(self->getArmyType(), targetArmy);
    GVUnit* dreadfur = nullptr;
    for (GVUnit* unit : layer->getUnitsOfArmy(army)) {
        if (unit == self) continue;
        if (unit->getName() == "dreadfur") {
            dreadfur = unit;
            // With no modifier to hand out, the first match ends the search. With one, the loop
            // runs through the whole army, the dreadfur itself is passed over, and if several
            // units share the name the last one is returned.
            if (!empowers) break;
            continue;
        }
        if (!empowers || unit->isDead() || !unit->isActive() || unit->isInPathMargin()) continue;
        // An untargetable unit is reached when stealth hides it or the skill's
        // untargetable-name lists let it through.
        if (!unit->canBeTargeted() && !unit->isStealthed() &&
            GVUtils::isNameExcluded(excludesUntargetableTargets, includesUntargetableTargets,
                                    unit->getName())) {
            continue;
        }
        GVModifierFactory::getInstance()->applyModifiers(unit, get(data, "global_modifier"), level,
                                                         0, self->getArmyType(), self);
    }
    return dreadfur;
}

void SkillBrellaSpawnBoss::execAction() {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    if (self == nullptr || scene == nullptr) return;
    GVUnit* dreadfur = findDreadfurAndEmpower();
    // Nothing to raise: no effect, no swap, and Brella walks on.
    if (dreadfur == nullptr) return;
    // Read now and captured by value, so the swap keeps this place even if the unit moves during
    // the delay.
    const Vec2 at = dreadfur->getAnchorWorldPosition();
    const bool precise = boolOr(data, "high_precision", false);
    gvDataPath place = scene->findNearestPathNode(at, precise ? 10 : 25, false, 0, false, true);
    // With "high_precision" the search uses 10 first and falls back to the ordinary 25 only when
    // that finds no valid node.
    if (precise && !place.isValid()) {
        place = scene->findNearestPathNode(at, 25, false, 0, false, true);
    }
    const ValueMap& vfx = mapOf(data, "spawn_vfx");
    spawnVfx(vfx, place.path, place.node, at + melee_effects::pointOf(get(vfx, "spawn_offset")),
             floatOr(vfx, "y_adjust", 0.0f));
    // The unit may leave play before the delay ends, so the callback holds it weakly instead of by
    // raw pointer.
    GVWeak<GVGameObject> taken = dreadfur;
    scheduleOn(self->getLinkedNode(), floatOr(data, "delay", 0.0f),
               [this, taken, place, at] { swapDreadfur(taken, place.path, place.subpath, place.node, at); });
    // Takes effect at once, while the swap still waits for its delay.
    self->setSpeedFactor(0.0f);
}

void SkillBrellaSpawnBoss::swapDreadfur(const GVWeak<GVGameObject>& dreadfur, int path, int lane,
                                        int node, const Vec2& at) {
    // An empty reference only skips the removal; the new unit is raised all the same.
    if (auto* unit = dynamic_cast<GVUnit*>(dreadfur.get())) unit->remove(false);
    const ValueMap& description = mapOf(data, "spawn_unit");
    spawnBossUnit(description, path, lane, node,
                  at + melee_effects::pointOf(get(description, "spawn_offset")),
                  floatOr(description, "y_adjust", 0.0f));
}

void SkillBrellaSpawnBoss::spawnVfx(const ValueMap& description, int path, int node,
                                    const Vec2& point, float yAdjust) {
    GVGameObject* self = getOwner();
    if (self == nullptr || description.empty()) return;
    if (point == Vec2::ZERO && (path < 0 || node < 0)) return;
    ValueMap resolved = melee_effects::resolve(Value(description), level);
    const ValueMap custom = getCustomData();
    // The owner's custom data, when there is some, replaces the "stats_data" of the resolved copy;
    // the skill's own record stays as it was.
    if (!custom.empty()) resolved["stats_data"] = get(custom, "items");
    GVCommonObject* effect =
        GVCommonObjectFactory::getInstance()->createObject(resolved, point, nullptr, nullptr);
    if (effect == nullptr) return;
    if (yAdjust != 0.0f) effect->setHeight(yAdjust);
    if (boolOr(data, "flip_objects_to_parent", false)) {
        effect->setFlippedX(effect->getPositionX() > self->getPositionX());
    }
    if (GVStage* scene = GVStage::current()) scene->addToEntitiesLayer(effect, 0);
    melee_effects::applyColorGrading(effect);
}

void SkillBrellaSpawnBoss::spawnBossUnit(const ValueMap& description, int path, int lane,
                                         int node, const Vec2& point, float yAdjust) {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    if (self == nullptr || scene == nullptr) return;
    // Replaces the lane of the found node, while path and node stay as found.
    if (boolOr(data, "random_subpath", false)) lane = GVUtils::randomInt(0, 2);
    GVUnit* unit = scene->spawnUnit(get(description, "type").asString(),
                                    packPathAndLane(path, lane), node, self->getArmyType(),
                                    intOr(description, "walk_direction", 0), true, 0, point.x,
                                    point.y, false, "spawn");
    if (unit == nullptr) return;
    if (yAdjust != 0.0f) unit->setHeight(yAdjust);
    if (boolOr(description, "without_gold", true)) unit->setGold(0);
    unit->setLevel(level, level);
    if (boolOr(description, "flip_unit", false)) unit->setFlippedX(!self->isFlippedX());
    // This overrides the spawn point and its offset, putting the unit on the owner instead.
    if (boolOr(data, "use_unit_position", false)) unit->setPosition(self->getPosition());
    spawnedBoss = unit;
    // Halved after setLevel(), so a maximum changed by the level is the one used: a maximum of 900
    // gives 450. The bars are refreshed last to show it.
    unit->setHealth(unit->getMaxHealth() / 2);
    unit->updateHealthBars();
}

void SkillBrellaSpawnBoss::onUnitDeath(GVUnit* dying) {
    auto* self = dynamic_cast<GVUnit*>(getOwner());
    if (self == nullptr || self->isDead() || dying->getName() != "dreadfur_dead") return;
    // The match is by name alone, not against spawnedBoss. The reference is dropped before the
    // follow-up skill starts, so that skill already finds no raised unit here.
    spawnedBoss = nullptr;
    if (GVSkill* spawns = self->getSkill("brella_spawn_at_start_paths")) {
        self->startOrQueueSkill(spawns);
    }
}
