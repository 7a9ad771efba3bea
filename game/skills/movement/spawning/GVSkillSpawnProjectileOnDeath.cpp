/*
 * Turns the owner's death into delayed shots. onDeath decides whether there are any and schedules
 * execAction; execAction stores the place of death and queues one spawnOne per projectile, and
 * spawnOne works out an aim point near that place and creates the bullet. The owner's
 * spawning-on-death mark spans this chain: onDeath sets it and execAction clears it.
 */
#include "game/skills/movement/spawning/GVSkillSpawnProjectileOnDeath.h"

#include "engine/base/Log.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;

GVSkillSpawnProjectileOnDeath* GVSkillSpawnProjectileOnDeath::create(GVGameObject* owner,
                                                                     ValueMap record) {
    return createSkillObject<GVSkillSpawnProjectileOnDeath>(owner, std::move(record));
}

bool GVSkillSpawnProjectileOnDeath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitSpawnUnitOnDeath::init(ownerObject, std::move(record))) return false;
    minOffsetSpawn = skill_record::intOr(data, "min_offset_spawn", 0);
    maxOffsetSpawn = skill_record::intOr(data, "max_offset_spawn", 0);
    return true;
}

bool GVSkillSpawnProjectileOnDeath::onDeath(bool /*withAnimation*/) {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr || isDummy()) return true;
    // Only units of walk type 1 are held to the distance from the path's ends; other walk types go
    // straight to the level and chance checks.
    if (unit->getWalkType() == 1) {
        const int node = unit->getNodeIndex();
        const auto left = static_cast<int64_t>(unit->getNodesLeft());
        if (node < safeNodesStart || left < safeNodesToExit) return true;
    }
    if (level <= 0 || !rollChance()) return true;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return true;
    scheduleOn(spawnNode(), skill_record::floatOr(data, "action_time", 0.0f),
               [this] { execAction(); });
    unit->setSpawningOnDeath(true);
    return true;
}

void GVSkillSpawnProjectileOnDeath::execAction() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit != nullptr) {
        // The place is read when the action runs, not in onDeath, and kept in a field because the
        // spawnOne calls queued below start from it.
        deathLocation = unit->getPathPosition(true, 0);
        if (deathLocation.isValid() && quantity > 0) {
            for (int i = 0; i < quantity; ++i) scheduleOn(spawnNode(), 0.0f, [this] { spawnOne(); });
        }
    }
    // This also runs when the place is invalid or quantity is 0, so the mark set in onDeath does
    // not stay on an owner that fires nothing.
    clearPendingMark();
}

void GVSkillSpawnProjectileOnDeath::clearPendingMark() {
    if (auto* unit = dynamic_cast<GVUnit*>(getOwner())) unit->setSpawningOnDeath(false);
}

void GVSkillSpawnProjectileOnDeath::spawnOne() {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    const Value& projectile = get(data, "proyectile");
    const Value& shootPosition = get(data, "shoot_position");
    if (layer == nullptr || getOwner() == nullptr) return;
    // Both records are needed, the first for the bullet and the second for its start; a missing
    // "x" or "y" drops the shot with a log entry instead of firing from a guessed point.
    if (!skill_record::isMap(projectile) || !skill_record::isMap(shootPosition) ||
        !has(shootPosition.asValueMap(), "x") || !has(shootPosition.asValueMap(), "y")) {
        engine::log(
            "spawn_projectile_on_death: \"proyectile\" or \"shoot_position\" missing; "
            "no shot fired");
        return;
    }
    // Each shot changes its own copy, so deathLocation stays the common starting place for the
    // others.
    gvDataPath place = deathLocation;
    place.subpath = GVUtils::randomInt(0, 2);
    // The drawn distance gets a random sign: a draw of 4 with sign -1 asks for the node 4 steps
    // the other way. With both offsets left at 0 the shift is 0.
    layer->findUsablePathNode(
        place, GVUtils::randomInt(minOffsetSpawn, maxOffsetSpawn) * GVUtils::randomSign());
    const Vec2 point = scene->getPathNodePosition(place.path, place.subpath, place.node);
    GVTarget* aim = GVTarget::createWithPosition(point, false);
    const ValueMap& offset = shootPosition.asValueMap();
    // The shot starts at the owner's anchor plus the record's offset: anchor (100, 50) and
    // "shoot_position" (0, 20) give (100, 70).
    const Vec2 start = getOwner()->getAnchorWorldPosition() +
                       Vec2(get(offset, "x").asFloat(), get(offset, "y").asFloat());
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(projectile.asValueMap(), start,
                                                                    aim, getOwner(), level);
    if (bullet != nullptr) scene->addToTopLayer(bullet, 0);
}
