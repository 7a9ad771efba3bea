#include "game/skills/movement/spawning/GVSkillSpawnProjectileOnDeath.h"

#include <memory>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Node.h"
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
    if (unit->getWalkType() == 1) {
        const int node = unit->getNodeIndex();
        const auto left = static_cast<int64_t>(unit->getNodesLeft());
        if (node < safeNodesStart || left < safeNodesToExit) return true;
    }
    if (level <= 0 || !rollChance()) return true;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return true;
    // What the shots need is taken now: the owner may be gone when they leave.
    deathLocation = unit->getPathPosition(true, 0);
    deathAnchor = unit->getAnchorWorldPosition();
    unit->setSpawningOnDeath(true);
    // On the scene, not the owner's linked node: the dead owner leaves the
    // game with its linked node's pending calls, which would lose the shots.
    // The pending call keeps the skill alive; dropping the call lets it go.
    retain();
    std::shared_ptr<GVSkillSpawnProjectileOnDeath> self(
        this, [](GVSkillSpawnProjectileOnDeath* skill) { skill->release(); });
    scene->asNode()->runAction(engine::Sequence::create(
        engine::DelayTime::create(skill_record::floatOr(data, "action_time", 0.0f)),
        engine::CallFunc::create([self] { self->execAction(); }), nullptr));
    return true;
}

void GVSkillSpawnProjectileOnDeath::execAction() {
    if (deathLocation.isValid() && quantity > 0) {
        for (int i = 0; i < quantity; ++i) spawnOne();
    }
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
    if (layer == nullptr) return;
    if (!skill_record::isMap(projectile) || !skill_record::isMap(shootPosition) ||
        !has(shootPosition.asValueMap(), "x") || !has(shootPosition.asValueMap(), "y")) {
        engine::log(
            "spawn_projectile_on_death: \"proyectile\" or \"shoot_position\" missing; "
            "no shot fired");
        return;
    }
    gvDataPath place = deathLocation;
    place.subpath = GVUtils::randomInt(0, 2);
    layer->findUsablePathNode(
        place, GVUtils::randomInt(minOffsetSpawn, maxOffsetSpawn) * GVUtils::randomSign());
    const Vec2 point = scene->getPathNodePosition(place.path, place.subpath, place.node);
    GVTarget* aim = GVTarget::createWithPosition(point, false);
    const ValueMap& offset = shootPosition.asValueMap();
    const Vec2 start = deathAnchor + Vec2(get(offset, "x").asFloat(), get(offset, "y").asFloat());
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(projectile.asValueMap(), start,
                                                                    aim, getOwner(), level);
    if (bullet != nullptr) scene->addToTopLayer(bullet, 0);
}
