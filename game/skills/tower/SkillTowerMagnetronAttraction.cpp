/*
 * Draws a group of enemies to a stone dropped on the path. The start fixes the stone's place,
 * applies the modifier to the main target and to units near it or near that place, and collects
 * them in targets. At the action time spawn puts down the stone, hands it the collected units, and
 * adds an optional projectile and a delayed explosion at the same point. The place computed at the
 * start is kept in attractionPathPosition, so marking and dropping agree.
 */
#include "game/skills/tower/SkillTowerMagnetronAttraction.h"

#include <utility>
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Log.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/objects/stage/GVMagnetronAttractor.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::floatOr;
using skill_record::get;
using skill_record::intOr;

namespace {

// Counted from the placing of the stone, not from the start of the cast: with an "action_time" of
// 0.5 the explosion comes 2.5 seconds after the start.
constexpr float kExplosionDelay = 2.0f;

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(SkillTowerMagnetronAttraction)

bool SkillTowerMagnetronAttraction::init(GVGameObject* ownerObject, ValueMap record) {
    // Only the base skill's set-up: this skill makes no units.
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    maxUnits = intOr(data, "max_units", 0);
    return true;
}

// The search runs only if the base skill is ready, and finding no target refuses the cast.
bool SkillTowerMagnetronAttraction::canStart() { return GVSkill::canStart() && findTargets(); }

// The conditions shared by the target search and the marking, kept in one place so that both
// accept the same units.
bool SkillTowerMagnetronAttraction::qualifies(GVUnit* unit) {
    if (unit->isStunned() || !unit->canBeTargeted() || unit->isInPathMargin()) return false;
    const Value& modifier = get(data, "modifier");
    // The conditional yields a temporary value, which this reference keeps alive to the end of the
    // function.
    const Value& id = skill_record::isMap(modifier) ? get(modifier.asValueMap(), "id") : Value();
    // A modifier without a string id, or one given as a list, sets no limit here, so the unit
    // passes.
    return id.getType() != Value::Type::STRING || unit->isKeyAllowed(id.asString());
}

bool SkillTowerMagnetronAttraction::isValidTarget(GVUnit* unit) {
    return SkillTowerSpawnOnPath::isValidTarget(unit) && qualifies(unit);
}

void SkillTowerMagnetronAttraction::start() {
    GVSkill::start();
    GVGameObject* ownerObject = getOwner();
    GVTarget* record = getTarget();
    if (ownerObject == nullptr || record == nullptr) return;
    const float actionTime = floatOr(data, "action_time", 0.0f);
    const Value& name = get(data, "animation_start");
    auto* animate = dynamic_cast<engine::ActionInterval*>(
        name.getType() == Value::Type::STRING ? ownerObject->createAnimateAction(name.asString())
                                              : nullptr);
    if (animate != nullptr) {
        // On the tower itself: a frame animation run on the linked node, a
        // plain node, would set sprite frames on a node that has none.
        ownerObject->runAction(GVUtils::createAnimateWithCallbacks(
            animate, guardCall([this] { finish(); }), guardCall([this] { execAction(); }),
            actionTime));
    } else {
        engine::log("magnetron_attraction: no \"animation_start\" to play; acting on time");
        // Without an animation both steps share one callback, the action first, so that the stone
        // is dropped before the cast is closed.
        scheduleOn(ownerObject, actionTime, [this] {
            execAction();
            finish();
        });
    }
    chosenPath = record->getPathPosition().path;
    attractionPathPosition = getSpawnPathPosition();
    // markUnit also measures from subpath 0, so the distances are taken from the very point where
    // the stone will land.
    attractionPathPosition.subpath = 0;

    // Emptied so that the list handed to the stone holds only the units marked by this cast, not
    // those from the search.
    targets.clear();
    GVLayerEntities* layer = GVLayerEntities::current();
    const GVSkillTargetQueries& queries = GVSkillTargetQueries::get();
    // Leaving here marks nobody, but the action is already scheduled, so the stone still comes
    // down.
    if (layer == nullptr || !queries.getTargetArmy) return;
    const int army = queries.getTargetArmy(ownerObject->getArmyType(), targetArmy);
    // Used for its callback, not its count, which is dropped: markUnit changes each unit it
    // accepts and returns whether it took it.
    layer->countUnits(army, maxUnits, [this](GVUnit* unit) { return markUnit(unit); }, nullptr,
                      false);
}

bool SkillTowerMagnetronAttraction::markUnit(GVUnit* unit) {
    GVTarget* record = getTarget();
    GVUnit* target = record ? record->getObject() : nullptr;
    // The main target skips all checks, so it is marked even if it was stunned or left the range
    // since it was chosen.
    if (unit != target) {
        // Calls the base filter directly, leaving out the SkillTowerSpawnOnPath check that
        // isValidTarget includes.
        if (!GVSkill::isValidTarget(unit) || !qualifies(unit)) return false;
        GVStage* scene = GVStage::current();
        if (scene == nullptr || record == nullptr) return false;
        const Vec2 point = scene->getPathNodePosition(attractionPathPosition.path, 0,
                                                      attractionPathPosition.node);
        const bool nearPoint = GVUtils::isInsideRange(point, unit->getPosition(), 0.0f,
                                                      static_cast<float>(crowdRange), Vec2());
        const bool nearTarget =
            GVUtils::isInsideRange(record->getPosition(), unit->getPosition(), 0.0f,
                                   floatOr(data, "range_target", 0.0f), Vec2());
        // One of the two distances is enough. With a crowdRange of 100 and a "range_target" of 60,
        // a unit 90 from the point and 200 from the target is taken, as is one at 120 and 50, but
        // not one at 120 and 70.
        if (!nearPoint && !nearTarget) return false;
    }
    // The modifier works from the start of the cast, before there is a stone; the record added
    // below is what lets spawn pass the unit on.
    GVModifierFactory::getInstance()->applyModifiers(unit, get(data, "modifier"), level, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
    GVTarget* marked = GVTarget::createWithObject(unit);
    if (marked != nullptr) addTarget(marked);
    return true;
}

void SkillTowerMagnetronAttraction::execAction() {
    // If the target is gone by now, nothing is dropped, though the modifiers were already applied.
    if (getTarget() != nullptr) spawn(attractionPathPosition);
}

void SkillTowerMagnetronAttraction::spawn(gvDataPath& place) {
    GVStage* scene = GVStage::current();
    GVGameObject* ownerObject = getOwner();
    // A target on no path gives no point to drop the stone at.
    if (scene == nullptr || ownerObject == nullptr || !place.isValid()) return;
    // A map of its own, so the army and the stats can be added without touching the skill's
    // record.
    ValueMap config = melee_effects::resolve(get(data, "object"), level);
    config["army_type"] = ownerObject->getArmyType();
    const Vec2 point = scene->getPathNodePosition(place.path, place.subpath, place.node);
    const ValueMap custom = getCustomData();
    if (!custom.empty() && custom.count("items")) config["stats_data"] = custom.at("items");
    GVGameObject* stone = melee_effects::place(config, point);
    playSound(ValueMap{{"id", Value("vl_sfx_madScientistSkill")}});

    // Takes the marked units out of the skill, so the loop below doesn't run over targets itself
    // while the stone is being set up.
    GVRetainedList<GVTarget> marked = std::move(targets);
    if (auto* attractor = dynamic_cast<GVMagnetronAttractor*>(stone)) {
        for (GVTarget* record : marked) attractor->addAttractionTarget(record);
        // Called once, after every record has been added, so that the whole group is drawn
        // together.
        attractor->attractTargets();
    } else {
        engine::log("magnetron_attraction: the \"object\" is no magnetron stone; nothing drawn");
    }
    marked.clear();

    const Value& projectile = get(data, "proyectile");
    if (skill_record::isMap(projectile)) {
        const Vec2 from = ownerObject->getPosition() +
                          melee_effects::pointOf(get(data, "proyectile_offset"));
        // Aimed at the stone's point and not at a unit, so the projectile ends where the stone
        // lies wherever the enemies go.
        GVTarget* aim = GVTarget::createWithPosition(point, false);
        GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
            projectile.asValueMap(), from, aim, ownerObject, level);
        if (bullet != nullptr) scene->addToTopLayer(bullet, 0);
    }
    const Value& explosion = get(data, "explosion");
    if (skill_record::isMap(explosion) && !explosion.asValueMap().empty()) {
        const ValueMap definition = melee_effects::resolve(explosion, level);
        // The definition and the point are captured by value, because the locals are long gone
        // when the delay ends. The level was applied above, so a later change of level doesn't
        // alter this explosion.
        scheduleOn(ownerObject->getLinkedNode(), kExplosionDelay,
                   [definition, point] { melee_effects::place(definition, point); });
    }
}
