/*
 * Keeps its owner asleep until one wave is announced, and turns taps into skill starts. init sets
 * up both halves from the record: a listener for the wave event with a looping idle animation, and
 * a pointer to the skill that a tap may run once. The event later reaches onWaveStarted and a tap
 * reaches onTouch. Both act through the owner's own skills, found by id, and pass over a skill
 * that is not found.
 */
#include "game/skills/movement/passive/GVSkillUnitHouseToadController.h"

#include <cstdlib>

#include "engine/2d/ActionComposite.h"
#include "engine/base/EventCustom.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using skill_record::get;
using skill_record::has;

GVSkillUnitHouseToadController* GVSkillUnitHouseToadController::create(GVGameObject* owner,
                                                                       ValueMap record) {
    return createSkillObject<GVSkillUnitHouseToadController>(owner, std::move(record));
}

GVSkillUnitHouseToadController::GVSkillUnitHouseToadController() = default;
// Defaulted here because the header only forward-declares GVOwnerEventListeners, and unique_ptr
// needs the full type to delete it.
GVSkillUnitHouseToadController::~GVSkillUnitHouseToadController() = default;

bool GVSkillUnitHouseToadController::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    if (has(data, "enable_on_wave")) {
        listeners_ = std::make_unique<GVOwnerEventListeners>();
        listeners_->listen(ownerObject, "gv_event_next_wave",
                           [this](engine::EventCustom* event) { onWaveStarted(event); });
        ownerObject->stopAllActions();
        if (auto* once = dynamic_cast<engine::ActionInterval*>(
                ownerObject->createAnimateAction("inactive"))) {
            ownerObject->runAction(engine::RepeatForever::create(once));
        }
    }
    if (has(data, "one_time_skill_id")) {
        // Looked up once, so that skill must be on the owner before this init runs; otherwise taps
        // go straight to "skill_on_touch".
        oneTimeSkill = ownerObject->getSkill(get(data, "one_time_skill_id").asString());
    }
    return true;
}

GVSkill* GVSkillUnitHouseToadController::getOneTimeSkill() const {
    return oneTimeSkill;
}

void GVSkillUnitHouseToadController::onWaveStarted(engine::EventCustom* event) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || event == nullptr || event->getUserData() == nullptr) return;
    const int wave = std::atoi(static_cast<const char*>(event->getUserData()));
    // Only an exact match wakes the owner: with "enable_on_wave" 3, the text "3" passes, while "2"
    // and "4" return here.
    if (wave != get(data, "enable_on_wave").asInt()) return;
    if (GVSkill* wakeUp = ownerObject->getSkill("anim_wake_up")) {
        ownerObject->startOrQueueSkill(wakeUp);
    }
    if (GVSkill* eat = ownerObject->getSkill("house_toad_eat")) eat->setDummy(false);
}

void GVSkillUnitHouseToadController::onTouch(const engine::Vec2& point) {
    GVSkill::onTouch(point);
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || ownerObject->hasActiveSkill()) return;
    // A refused trigger keeps the pointer, so this tap falls through to "skill_on_touch" and a
    // later tap tries the one-time skill again.
    if (oneTimeSkill != nullptr && oneTimeSkill->manualTrigger()) {
        oneTimeSkill = nullptr;
        return;
    }
    if (GVSkill* onTouchSkill = ownerObject->getSkill(get(data, "skill_on_touch").asString())) {
        ownerObject->startOrQueueSkill(onTouchSkill);
    }
}
