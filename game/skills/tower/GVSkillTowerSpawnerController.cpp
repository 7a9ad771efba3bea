/*
 * Sets up a tower's queueable spawner and its unit, and in a second skill turns tower units into
 * another type as the skill levels up. The spawner skill does its work in init and afterwards only
 * holds the results until its destructor releases the controller. The swap skill works in levelUp,
 * where swapCount decides between another swap and an upgrade of the units.
 */
#include "game/skills/tower/GVSkillTowerSpawnerController.h"

#include <string>

#include "game/core/GVStage.h"
#include "game/level/GVGenericSpawner.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerSpawnerController)
VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerSwapUnit)

// --- Spawner controller ---

GVSkillTowerSpawnerController::~GVSkillTowerSpawnerController() {
    // Pairs with the retain in init; the pointer is still null if the base init failed or no
    // controller was made.
    if (spawnerController != nullptr) spawnerController->release();
}

bool GVSkillTowerSpawnerController::init(GVGameObject* owner, ValueMap record) {
    if (!GVSkill::init(owner, std::move(record))) return false;
    const Vec2 position = GVUtils::vec2FromValueMap(mapAt(data, "position"));
    spawnerController = GVQueueableSpawnerController::create();
    if (spawnerController != nullptr) {
        spawnerController->retain();
        // Configured before it is registered, so the level's registry gets a controller that
        // already has its path, interval and position. Without a layer or mega controller it stays
        // unregistered, held by this skill alone.
        spawnerController->configure(skill_record::intOr(data, "path", 0),
                                     skill_record::floatOr(data, "interval_spawns", 0.0f),
                                     position.x, position.y);
        GVLayerEntities* layer = GVLayerEntities::current();
        if (GVMegaGenericSpawnerController* mega = layer ? layer->getMegaSpawnerController() : nullptr) {
            mega->addSpawnerController("caravan_spawner", spawnerController);
        }
    }
    // The unit is optional: with another kind of owner, no "unit" entry or a failed creation, init
    // still succeeds and towerUnit stays empty.
    auto* tower = dynamic_cast<GVTower*>(owner);
    if (tower != nullptr && has(data, "unit")) {
        GVUnit* unit = GVUnitFactory::getInstance()->createUnit(
            stringAt(data, "unit"), tower, tower->getArmyType(), 0, 0, 1,
            GVUtils::vec2FromValueMap(mapAt(data, "unit_position")));
        if (unit != nullptr) {
            tower->addChild(unit);
            towerUnit = unit;
        }
    }
    return true;
}

// --- Unit swap ---

bool GVSkillTowerSwapUnit::init(GVGameObject* owner, ValueMap record) {
    if (!GVSkill::init(owner, std::move(record))) return false;
    swapCount = 0;
    return true;
}

void GVSkillTowerSwapUnit::levelUp() {
    GVSkill::levelUp();
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    if (tower == nullptr) return;
    // With "unit_max" 2 the first two level-ups swap a unit and the third runs "unit_skill". A
    // missing "unit_max" counts as 0, so the first level-up already goes to the skill branch. An
    // owner that is no tower returns above and uses up no swap.
    if (swapCount < skill_record::intOr(data, "unit_max", 0)) {
        const Value& skills = get(data, "skills_to_swap");
        tower->transformUnits(stringAt(data, "unit_type"), 1,
                              skill_record::isList(skills) ? skills.asValueVector()
                                                           : engine::ValueVector{},
                              1, nullptr);
        ++swapCount;
    } else if (has(data, "unit_skill")) {
        tower->levelUpSkillOnUnits(stringAt(data, "unit_skill"));
    }
}
