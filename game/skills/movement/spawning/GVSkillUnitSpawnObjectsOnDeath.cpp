#include "game/skills/movement/spawning/GVSkillUnitSpawnObjectsOnDeath.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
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

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitSpawnObjectsOnDeath)

bool GVSkillUnitSpawnObjectsOnDeath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    spawnStepDelay = skill_record::floatOr(data, "spawn_step_delay", 0.0f);
    minOffset = skill_record::intOr(data, "min_offset_spawn", 0);
    maxOffset = skill_record::intOr(data, "max_offset_spawn", 0);
    useUnitPosition = skill_record::boolOr(data, "use_unit_position", false);
    return true;
}

void GVSkillUnitSpawnObjectsOnDeath::loadLevelValues() {
    GVSkill::loadLevelValues();
    if (has(data, "quantity")) quantity = GVUtils::getIntForLevel(level, get(data, "quantity"));
}

bool GVSkillUnitSpawnObjectsOnDeath::onDeath(bool /*flag*/) {
    if (isDummy() || level <= 0 || !rollChance()) return true;
    GVGameObject* self = getOwner();
    if (self == nullptr) return true;
    engine::Node* node = self->getLinkedNode() ? self->getLinkedNode() : self;
    scheduleOn(node, skill_record::floatOr(data, "action_time", 0.0f), [this] { execAction(); });
    return true;
}

void GVSkillUnitSpawnObjectsOnDeath::execAction() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    deathLocation = unit->getPathPosition(false, 0);
    if (!deathLocation.isValid()) return;
    engine::Node* node = unit->getLinkedNode() ? unit->getLinkedNode() : unit;
    // Removing the owner at once would take the delayed spawns with its
    // linked node: with "destroy_me" the last spawn removes it, in the same
    // call, so that neither can run without the other.
    const bool destroyMe = skill_record::boolOr(data, "destroy_me", false);
    for (int i = 0; i < quantity; ++i) {
        const bool last = destroyMe && i == quantity - 1;
        scheduleOn(node, static_cast<float>(i) * spawnStepDelay, [this, last] {
            spawnOne();
            if (last) removeOwner();
        });
        addExperience();
    }
    if (destroyMe && quantity <= 0) removeOwner();
}

void GVSkillUnitSpawnObjectsOnDeath::removeOwner() {
    auto* owner = dynamic_cast<GVUnit*>(getOwner());
    if (owner == nullptr) return;
    // The removal lets this skill go; it is held until the call ends.
    retain();
    owner->remove(false);
    autorelease();
}

void GVSkillUnitSpawnObjectsOnDeath::spawnOne() {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    GVGameObject* self = getOwner();
    if (layer == nullptr || self == nullptr) return;
    Vec2 point = self->getPosition();
    if (!useUnitPosition) {
        gvDataPath place = deathLocation;
        place.subpath = GVUtils::randomInt(0, 2);
        layer->findUsablePathNode(place,
                                  GVUtils::randomInt(minOffset, maxOffset) * GVUtils::randomSign());
        point = scene->getPathNodePosition(place.path, place.subpath, place.node);
    }
    const Value& projectile = get(data, "proyectile");
    if (skill_record::isMap(projectile)) {
        GVTarget* aim = GVTarget::createWithPosition(point, false);
        GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
            projectile.asValueMap(), self->getAnchorWorldPosition(), aim, self, level);
        if (bullet != nullptr) scene->addToTopLayer(bullet, 0);
        return;
    }
    const Value& object = get(data, "object");
    if (skill_record::isMap(object)) {
        createDeathObject(object.asValueMap(), point);
    } else if (skill_record::isList(object)) {
        for (const Value& item : object.asValueVector()) {
            if (skill_record::isMap(item)) createDeathObject(item.asValueMap(), point);
        }
    }
}

void GVSkillUnitSpawnObjectsOnDeath::createDeathObject(const ValueMap& description,
                                                       const Vec2& point) {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    ValueMap definition = melee_effects::resolve(Value(description), level);
    definition["army_type"] = self->getArmyType();
    GVStage* stage = GVStage::current();
    GVGameObject* object = stage != nullptr ? stage->createCommonObjectWithOwner(definition, point, nullptr, self) : nullptr;
    if (object == nullptr) return;
    if (object->getParent() == nullptr) {
        engine::Node* layer = GVUtils::getLayerByName("entities");
        if (layer == nullptr) return;
        layer->addChild(object);
    }
    melee_effects::applyColorGrading(object);
}
