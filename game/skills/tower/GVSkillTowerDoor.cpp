#include "game/skills/tower/GVSkillTowerDoor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using skill_animation::stringAt;
using skill_animation::timedAnimation;

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerDoor)

GVSkillTowerDoor::~GVSkillTowerDoor() = default;

bool GVSkillTowerDoor::init(GVGameObject* owner, ValueMap record) {
    if (!GVSkill::init(owner, std::move(record))) return false;
    doorState = 0;
    openDoorTime = skill_record::floatOr(data, "open_door_time", 0.5f);
    openRequested = false;
    return true;
}

void GVSkillTowerDoor::updateCustom() {
    if (doorState == 1) releaseQueuedUnits();
}

void GVSkillTowerDoor::start() {
    if (queuedUnits.empty() && !openRequested) {
        resetCooldown();
        return;
    }
    openRequested = false;
    GVSkill::start();
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return;
    tower->stopAllActions();
    tower->runAction(engine::Sequence::create(
        timedAnimation(tower->createAnimateAction(stringAt(data, "animation_open"))),
        engine::CallFunc::create(guardCall([this] { releaseQueuedUnits(); })),
        engine::DelayTime::create(openDoorTime),
        timedAnimation(tower->createAnimateAction(stringAt(data, "animation_close"))),
        engine::CallFunc::create(guardCall([this] { finish(); })), nullptr));
}

void GVSkillTowerDoor::finish() {
    GVSkill::finish();
    doorState = 0;
}

void GVSkillTowerDoor::removeTarget(GVGameObject* object) {
    GVSkill::removeTarget(object);
    queuedUnits.erase(dynamic_cast<const GVUnit*>(object));
}

void GVSkillTowerDoor::queueUnit(GVUnit* unit) {
    if (unit == nullptr) return;
    queuedUnits.push_back(unit);
}

void GVSkillTowerDoor::releaseQueuedUnits() {
    // Respawning may reach back into the queue; work on the taken list.
    const GVRetainedList<GVUnit> leaving = std::move(queuedUnits);
    for (GVUnit* unit : leaving) {
        if (!unit->hasLeftGame()) unit->respawn();
    }
}
