/*
 * Holds back the stage's win from init and releases it in a delayed action started by onDeath.
 * Between the two, onUnitDeath collects the names of dead bosses from the unit death event, and
 * onDeath compares their number with the size of "bosses" to decide whether the owner's death ends
 * the stage.
 */
#include "game/skills/unit/GVSkillUnitBossDeath.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Node.h"
#include "engine/base/EventCustom.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"

using skill_record::get;
using skill_record::has;

GVSkillUnitBossDeath* GVSkillUnitBossDeath::create(GVGameObject* owner, engine::ValueMap record) {
    return createSkillObject<GVSkillUnitBossDeath>(owner, std::move(record));
}

bool GVSkillUnitBossDeath::init(GVGameObject* ownerObject, engine::ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    if (GVStage* scene = GVStage::current()) scene->setWinHeld(true);
    if (skill_record::isMap(get(data, "bosses")) && ownerObject != nullptr) {
        // The callback keeps a raw pointer to this skill, so the listener must not outlive it.
        deathListener.attach(
            ownerObject, "gv_event_unit_death", [this](engine::EventCustom* event) {
                onUnitDeath(static_cast<const GVGameObject*>(event->getUserData()));
            });
    }
    return true;
}

void GVSkillUnitBossDeath::onUnitDeath(const GVGameObject* unit) {
    const GVGameObject* ownerObject = getOwner();
    if (unit == nullptr || ownerObject == nullptr) return;
    const std::string& name = unit->getName();
    // The owner can never stand in for one of the bosses it waits for.
    if (name == ownerObject->getName()) return;
    if (get(data, "bosses").asValueMap().count(name) == 0) return;
    // Every death counts, also a second one under the same name: the list is
    // satisfied by as many boss deaths as it names.
    deadBosses.push_back(name);
}

bool GVSkillUnitBossDeath::onDeath(bool /*withAnimation*/) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return true;
    const engine::Value& bosses = get(data, "bosses");
    // With two names listed and one death seen, 1 < 2: the owner just dies and the win stays held.
    // Without a "bosses" map the test is skipped.
    if (skill_record::isMap(bosses) && deadBosses.size() < bosses.asValueMap().size()) return true;

    GVStage* scene = GVStage::current();
    if (scene == nullptr) return true;
    scene->killArmy(ownerObject->getArmyType(), true);
    scene->stopSpawners();
    // The army and the spawners are already dealt with here; the waves are stopped only when a
    // delay is given.
    if (!has(data, "win_level_delay")) return true;
    scene->stopWaves();
    // Run on the stage's node rather than on the owner, which is dying and may not last through
    // the delay.
    scene->asNode()->runAction(
        engine::Sequence::create(engine::DelayTime::create(get(data, "win_level_delay").asFloat()),
                                 engine::CallFunc::create([scene] {
                                     // The hold is lifted before the win is asked for.
                                     scene->setWinHeld(false);
                                     scene->winStage();
                                 }),
                                 nullptr));
    return true;
}
