/*
 * Registers the skill with the stage's spawner controller during init and, when its action runs,
 * passes the stored data to the stored callback.
 */
#include "game/skills/unit/GVSkillUnitAnimationRunSpawner.h"

#include "game/core/GVStage.h"
#include "game/level/GVGenericSpawner.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"

GVSkillUnitAnimationRunSpawner* GVSkillUnitAnimationRunSpawner::create(GVGameObject* owner,
                                                                       engine::ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationRunSpawner>(owner, std::move(record));
}

bool GVSkillUnitAnimationRunSpawner::init(GVGameObject* ownerObject, engine::ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    const GVStage* scene = GVStage::current();
    const GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    // Without a stage, layer or controller the skill still initialises; it is just not registered.
    if (GVMegaGenericSpawnerController* spawners =
            layer ? layer->getMegaSpawnerController() : nullptr) {
        spawners->addRunSpawnerSkill(this);
    }
    type = GVSkillTypeManual;
    spawnerKey = skill_record::get(data, "spawner_key").asString();
    return true;
}

void GVSkillUnitAnimationRunSpawner::execAction() {
    // The callback gets a copy, so spawnData stays intact and a later start can send the same
    // values again.
    if (spawnCallback) spawnCallback(engine::ValueMap(spawnData));
}
