/*
 * Puts free units into play for a tower, beside enemies in range or at a random point of the
 * tower. Both skills share the range test and the spawn call below. The first remembers the one
 * unit it spawned beside an enemy and lets it engage when that unit's spawn-end event arrives. The
 * second hands its units to the tower and uses the tower's unit count as its limit, so units that
 * die or leave play must be taken off that list.
 */
#include "game/skills/tower/GVSkillTowerUnitSpawner.h"

#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/EventCustom.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::intOr;

namespace {

// Measures from the tower's range centre to the unit's anchor with the skill's own range. An owner
// that is not a GVTower has no valid targets.
bool insideTowerRange(GVSkill* skill, GVUnit* unit) {
    auto* tower = dynamic_cast<GVTower*>(skill->getOwner());
    return tower != nullptr &&
           GVUtils::isInsideRange(tower->getRangeCenter(), unit->getAnchorWorldPosition(), 0.0f,
                                  static_cast<float>(skill->getRange()), Vec2());
}

// The unit joins the tower's army. The result is null without an entity layer, a tower or a type
// name, so callers must check it before use.
GVUnit* spawnFree(const std::string& type, GVGameObject* tower, int walkDirection,
                  const Vec2& point) {
    GVLayerEntities* layer = GVLayerEntities::current();
    if (layer == nullptr || tower == nullptr || type.empty()) return nullptr;
    return layer->spawnFreeUnit(type, tower->getArmyType(), true, walkDirection, "spawn", 1,
                                point.x, point.y);
}

}  // namespace

// --- Unit spawner ---

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerUnitSpawner)

GVSkillTowerUnitSpawner::~GVSkillTowerUnitSpawner() { setSpawnNode(nullptr); }

void GVSkillTowerUnitSpawner::setSpawnNode(engine::Node* node) {
    // Retaining the new node before releasing the old one keeps it alive when the same node is
    // passed again. The old node also leaves its parent, and the destructor passes null to drop
    // the last one.
    if (node != nullptr) node->retain();
    if (spawnNode != nullptr) {
        spawnNode->removeFromParentAndCleanup(true);
        spawnNode->release();
    }
    spawnNode = node;
}

bool GVSkillTowerUnitSpawner::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerSimpleAnimation::init(ownerObject, std::move(record))) return false;
    setSpawnNode(engine::Node::create());
    if (spawnNode != nullptr) ownerObject->addChild(spawnNode);
    spawnOnTarget = skill_record::boolOr(data, "spawn_on_target", false);
    // One listener for the skill's life: only the pending unit's end acts.
    listeners.listen(ownerObject, "gv_event_on_spawn_end",
                     [this](engine::EventCustom* event) { onSpawnEnd(event); });
    return true;
}

void GVSkillTowerUnitSpawner::loadLevelValues() {
    // The per-level entries are read from baseData, not from the values stored for the previous
    // level, so each level picks from the full entry again.
    GVSkill::loadLevelValues();
    assignDataValue("unit_type",
                    Value(GVUtils::getStringForLevel(level, get(baseData, "unit_type"))));
    assignDataValue("unit_type_block",
                    Value(GVUtils::getIntForLevel(level, get(baseData, "unit_type_block"))));
}

bool GVSkillTowerUnitSpawner::isValidTarget(GVUnit* unit) {
    return GVSkill::isValidTarget(unit) && !unit->isEngaged() && insideTowerRange(this, unit);
}

Vec2 GVSkillTowerUnitSpawner::getTargetPosition() {
    // The cooldown restarts on this path too, so a cast that finds no enemy still has to wait. The
    // zero vector tells execAction to use a random point instead.
    if (!findTargets() || getTarget() == nullptr || getTarget()->getObject() == nullptr) {
        resetCooldown();
        return Vec2::ZERO;
    }
    GVUnit* target = getTarget()->getObject();
    // With a "unit_type_block" of 10 and a block position of 15 the gap is 25. A target at x 200
    // gets the unit at 175 when flipped and at 225 when not.
    const float gap = static_cast<float>(intOr(data, "unit_type_block", 0) +
                                         target->getBlockXPosition());
    const Vec2 offset(target->isFlippedX() ? -gap : gap, 0.0f);
    resetCooldown();
    // Finding the position also marks the enemy, so a second call in the same cast would apply the
    // modifier again.
    GVModifierFactory::getInstance()->applyModifiers(target, get(data, "modifier"), 1, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
    return getTarget()->getPosition() + offset;
}

GVUnit* GVSkillTowerUnitSpawner::spawnAt(const Vec2& point) {
    return spawnFree(get(data, "unit_type").asString(), getOwner(),
                     intOr(data, "walk_direction", 0), point);
}

void GVSkillTowerUnitSpawner::execAction() {
    if (spawnOnTarget) {
        const Vec2 point = getTargetPosition();
        if (point != Vec2::ZERO) {
            // Remembered only for a spawn beside an enemy. A unit placed at a random point engages
            // nobody when its entrance ends.
            pendingUnit = spawnAt(point);
            return;
        }
    }
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    GVTarget* spot = tower ? tower->getRandomHolderPoint() : nullptr;
    if (spot == nullptr) return;
    spawnAt(spot->getPosition());
    // Gives up the reference to the spot, after its position has been used.
    spot->release();
}

void GVSkillTowerUnitSpawner::onSpawnEnd(engine::EventCustom* event) {
    GVUnit* unit = pendingUnit.get();
    // Other units' spawn events can arrive here too, so the event must carry the very unit that is
    // awaited.
    if (unit == nullptr || event->getUserData() != unit) return;
    // Cleared before the target is checked: the wait is over even if the enemy has died, and the
    // unit then stays free.
    pendingUnit.reset();
    GVTarget* record = getTarget();
    if (record != nullptr && record->isTargetAlive() && record->getObject() != nullptr) {
        unit->engageInPlace(record->getObject());
    }
}

void GVSkillTowerUnitSpawner::removeTarget(GVGameObject* object) {
    GVTarget* record = getTarget();
    // Either the enemy or the awaited unit may be the one that goes, and both end the wait. This
    // runs before the base call, which may change the target record compared here.
    if ((record != nullptr && object == record->getObject()) || object == pendingUnit.get()) {
        pendingUnit.reset();
    }
    GVSkill::removeTarget(object);
}

// --- Spawn unit on target ---

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerSpawnUnitOnTarget)

GVTower* GVSkillTowerSpawnUnitOnTarget::getTower() const {
    return dynamic_cast<GVTower*>(getOwner());
}

bool GVSkillTowerSpawnUnitOnTarget::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    const Value& type = get(data, "unit_type");
    // A "unit_type" that is not a string becomes an empty name, for which spawnFree makes no unit.
    unitType = type.getType() == Value::Type::STRING ? type.asString() : std::string();
    // Taking dead units off the tower lowers its count, which lets canStart pass again.
    listeners.listen(ownerObject, "gv_event_unit_death", [this](engine::EventCustom* event) {
        auto* unit = static_cast<GVUnit*>(event->getUserData());
        GVTower* tower = getTower();
        if (unit != nullptr && tower != nullptr && unit->getName() == unitType) {
            tower->removeUnit(unit);
        }
    });
    return true;
}

int GVSkillTowerSpawnUnitOnTarget::countTowerUnits() const {
    GVTower* tower = getTower();
    if (tower == nullptr) return 0;
    // The loop walks its own list, because removeUnit changes the tower's. The count returned
    // covers the tower's units of any type, not just this skill's.
    const GVRetainedList<GVUnit> units = tower->getUnits();
    for (GVUnit* unit : units) {
        if (unit->hasLeftGame() && unit->getName() == unitType) tower->removeUnit(unit);
    }
    return tower->getUnitCount();
}

bool GVSkillTowerSpawnUnitOnTarget::canStart() {
    // The search comes last, so a full tower does not search: with "max_targets" 2 and two units
    // the count test already fails.
    return GVSkill::canStart() && countTowerUnits() < maxTargets && findTargets();
}

bool GVSkillTowerSpawnUnitOnTarget::isValidTarget(GVUnit* unit) {
    return GVSkill::isValidTarget(unit) && insideTowerRange(this, unit);
}

void GVSkillTowerSpawnUnitOnTarget::start() {
    // The whole cast happens in this call, with no animation and no call to the base start, so the
    // sound, the hit list and the cooldown are handled here.
    playSound(getStartSound());
    hitTargets.clear();
    resetCooldown();
    execAction();
}

void GVSkillTowerSpawnUnitOnTarget::execAction() {
    // A copy, so changes to the target list during the spawns do not disturb the loop.
    std::vector<GVTarget*> records = targets.items();
    // With one target allowed the search keeps it as the current target.
    if (records.empty() && getTarget() != nullptr) records.push_back(getTarget());
    for (GVTarget* record : records) {
        if (GVUnit* target = record->getObject()) {
            GVModifierFactory::getInstance()->applyModifiers(target, get(data, "modifier"), 1, 0,
                                                             GVModifierFactory::kNoArmy, nullptr);
        }
        spawnBesideTarget(record);
        // Checked after each spawn, since canStart made sure of room for the first. With a limit
        // of 3, one unit present and five enemies, two enemies get a unit.
        if (countTowerUnits() >= maxTargets) break;
    }
}

void GVSkillTowerSpawnUnitOnTarget::spawnBesideTarget(GVTarget* record) {
    GVUnit* target = record ? record->getObject() : nullptr;
    GVTower* tower = getTower();
    if (target == nullptr || tower == nullptr) return;
    const float gap = static_cast<float>(intOr(data, "offset", 0) + target->getBlockXPosition());
    const Vec2 point = target->getPosition() + Vec2(target->isFlippedX() ? -gap : gap, 0.0f);
    GVUnit* unit = spawnFree(unitType, tower, intOr(data, "walk_direction", 0), point);
    if (unit == nullptr) return;
    tower->addUnit(unit);
    // Beside an unflipped target the unit stands on its right and must be turned to face it. With
    // a gap of 30 and a target at x 300 it stands at 330; a flipped target has it at 270, where it
    // keeps its facing.
    if (!target->isFlippedX()) unit->setFlippedX(true);
}
