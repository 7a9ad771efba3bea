#include "game/skills/special/SkillWarlordNightmare.h"

#include <string>

#include "engine/base/EventCustom.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/SpecialSkillReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;

VELMORA_DEFINE_SKILL_CREATE(SkillWarlordNightmareLevelUp)
VELMORA_DEFINE_SKILL_CREATE(SkillWarlordNightmareSummon)

// --- level-up ---

bool SkillWarlordNightmareLevelUp::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    listeners.listen(ownerObject, "gv_event_unit_death",
                     [this](engine::EventCustom* event) { onUnitDeath(event); });
    type = GVSkillTypeManual;
    return true;
}

void SkillWarlordNightmareLevelUp::onUnitDeath(engine::EventCustom* event) {
    auto* self = dynamic_cast<GVUnit*>(getOwner());
    auto* dead = static_cast<GVUnit*>(event->getUserData());
    if (self == nullptr || dead == nullptr || dead == self) return;
    if (dead->getName() != self->getName()) return;
    // A warlord that is itself dying or gone has nobody left to level up.
    if (self->isDead() || self->isRemoved()) return;
    if (actionTime != 0.0f) {
        self->startOrQueueSkill(this);
    } else {
        execAction();
    }
}

void SkillWarlordNightmareLevelUp::placeEffect() {
    auto* self = dynamic_cast<GVUnit*>(getOwner());
    GVStage* scene = GVStage::current();
    const Value& effect = get(data, "effect");
    if (self == nullptr || scene == nullptr || !skill_record::isMap(effect)) return;
    ValueMap record = effect.asValueMap();
    const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(record, level);
    const Vec2 at = self->getPosition() + self->getFootPosition() + special_skill::pointAt(resolved, "offset");
    GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(resolved, at, nullptr, nullptr);
    if (object == nullptr) return;
    object->setAnchorPoint(self->getAnchorPoint());
    scene->addToTopLayer(object, 0);
}

void SkillWarlordNightmareLevelUp::execAction() {
    auto* self = dynamic_cast<GVUnit*>(getOwner());
    GVLayerEntities* layer = GVLayerEntities::current();
    if (self == nullptr || layer == nullptr || self->isRemoved()) return;
    placeEffect();
    const gvDataPath place = self->getPathPosition(true, 0);
    const Vec2 at = self->getPosition();
    layer->spawnUnit(special_skill::textAt(data, "new_unit"), packPathAndLane(place.path, 0), place.node,
                     self->getArmyType(), self->getWalkDirection(), true, 0, at.x, at.y, false,
                     special_skill::textAt(data, "spawn_id", "spawn"));
    self->remove(false);
}

// --- summons ---

bool SkillWarlordNightmareSummon::canStart() {
    if (!GVSkillUnitPassiveSpawn::canStart()) return false;
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    const Value& nodes = get(data, "spawn_nodes");
    if (unit == nullptr || !skill_record::isMap(nodes)) return false;
    const gvDataPath place = unit->getPathPosition(true, 0);
    const Value& list = get(nodes.asValueMap(), std::to_string(place.path).c_str());
    if (!skill_record::isList(list)) return false;
    const engine::ValueVector& entries = list.asValueVector();
    if (summonCount >= static_cast<int>(entries.size())) return false;
    return place.node >= entries[static_cast<size_t>(summonCount)].asInt();
}

void SkillWarlordNightmareSummon::start() {
    GVSkillUnitPassiveSpawn::start();
    ++summonCount;
}
