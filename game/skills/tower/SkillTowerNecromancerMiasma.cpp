/*
 * Adds a second, independent attack to the necromancer tower, with its own cooldown, target list
 * and ground objects. update tries the inherited start first and then the miasma: canFireMiasma
 * fills miasmaTargets, and fireMiasma refills the cooldown and runs execAction, which applies the
 * modifier to those units. The ground objects follow another path: addDecoration computes the ring
 * points and lays them, silence and onOwnerRemoved take them away, and unsilence lays them again
 * from the same points.
 */
#include "game/skills/tower/SkillTowerNecromancerMiasma.h"

#include <string>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/skills/tower/ModifierWithItems.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

constexpr float kMaxLayDelay = 0.2f;
constexpr float kFadeTime = 1.0f;
constexpr float kRingMaxSquared = 16.0f;

// Puts `replacement` (or nothing) under `key` of `record` for the guard's
// lifetime, then gives the old entry back.
class SwappedEntry {
public:
    // Takes the old value out before the new one goes in. The guard keeps a reference, so the
    // record must outlive it. With a null replacement the key is simply absent meanwhile.
    SwappedEntry(ValueMap& record, const char* key, const Value* replacement)
        : record_(record), key_(key) {
        const auto found = record_.find(key_);
        if (found != record_.end()) {
            had_ = true;
            saved_ = std::move(found->second);
            record_.erase(found);
        }
        if (replacement != nullptr) record_[key_] = *replacement;
    }
    // Whatever stands under the key now is dropped; the old value returns only if there was one,
    // so a key that was absent is absent again.
    ~SwappedEntry() {
        record_.erase(key_);
        if (had_) record_[key_] = std::move(saved_);
    }
    // Not copyable, because a second guard would restore the same entry twice.
    SwappedEntry(const SwappedEntry&) = delete;
    SwappedEntry& operator=(const SwappedEntry&) = delete;

private:
    ValueMap& record_;
    std::string key_;
    bool had_ = false;
    Value saved_;
};

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(SkillTowerNecromancerMiasma)

bool SkillTowerNecromancerMiasma::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerNecromancer::init(ownerObject, std::move(record))) return false;
    miasmaFilter = [this](GVUnit* unit) { return isValidMiasmaTarget(unit); };
    miasmaCooldown = floatOr(data, "miasma_cooldown", 0.0f);
    // Starts full, so the first miasma also has to wait out the cooldown.
    miasmaCooldownLeft = miasmaCooldown;
    hasStateTests = has(data, "custom_fills") || has(data, "custom_fills_miasma");
    return true;
}

void SkillTowerNecromancerMiasma::loadLevelValues() {
    GVSkillTowerNecromancer::loadLevelValues();
    const ValueMap custom = getCustomData();
    if (has(custom, "max_units")) maxTargets = intOr(custom, "max_units", maxTargets);
    // Without a custom "max_targets" the miasma shares the raise's limit. Custom "max_units" 5
    // alone gives 5 to both; with "max_targets" 3 as well, the raise keeps 5 and the miasma takes
    // 3.
    miasmaMaxTargets = has(custom, "max_targets") ? intOr(custom, "max_targets", 0) : maxTargets;
}

void SkillTowerNecromancerMiasma::addDecoration(float x, float y) {
    GVSkill::addDecoration(x, y);
    // The points must exist before createMiasmaObjects runs. Without a tower both rings stay empty
    // and nothing is laid.
    if (GVTower* tower = getTower()) {
        innerMiasmaPoints = tower->placePointsTowardPath(8, 150, getRange(), kRingMaxSquared, 0.0f);
        outerMiasmaPoints =
            tower->placePointsTowardPath(14, 255, getRange(), kRingMaxSquared, 25.0f);
    }
    createMiasmaObjects();
}

void SkillTowerNecromancerMiasma::createMiasmaObjects() {
    const Value& decals = get(data, "decals");
    if (!skill_record::isList(decals)) return;
    for (const Value& entry : decals.asValueVector()) {
        spawnMiasmaObjects(melee_effects::resolve(entry, level));
    }
}

std::vector<GVGameObject*> SkillTowerNecromancerMiasma::getMiasmaObjects() const {
    std::vector<GVGameObject*> found;
    for (const auto& handle : miasmaObjects) {
        // Objects that have gone read null and are left out, so an empty result means that none is
        // standing, even if old handles remain.
        if (GVGameObject* object = handle.get()) found.push_back(object);
    }
    return found;
}

void SkillTowerNecromancerMiasma::spawnMiasmaObjects(const ValueMap& definition) {
    GVGameObject* ownerObject = getOwner();
    // The guard sees only objects already laid, not those still waiting. Several "decals" entries
    // scheduled before any object is laid therefore each get their own set.
    if (!getMiasmaObjects().empty() || ownerObject == nullptr) return;
    // Removal bumps the generation: a placement still pending would lay objects no one removes.
    const int generation = miasmaGeneration;
    for (const auto* ring : {&innerMiasmaPoints, &outerMiasmaPoints}) {
        for (const Vec2& point : *ring) {
            scheduleOn(ownerObject->getLinkedNode(), GVUtils::randomFloat(0.0f, kMaxLayDelay),
                       [this, definition, point, generation] {
                           if (generation == miasmaGeneration) {
                               createMiasmaObjectAt(definition, point);
                           }
                       });
        }
    }
}

void SkillTowerNecromancerMiasma::createMiasmaObjectAt(const ValueMap& definition,
                                                       const Vec2& point) {
    if (GVGameObject* object = melee_effects::place(definition, point)) {
        miasmaObjects.emplace_back(object);
    }
}

void SkillTowerNecromancerMiasma::removeMiasmaObjects() {
    ++miasmaGeneration;
    for (GVGameObject* object : getMiasmaObjects()) {
        // Stops any running action first, so that nothing competes with the fade and the removal
        // at its end.
        object->stopAllActions();
        object->runAction(engine::Sequence::create(GVFadeOut::create(kFadeTime),
                                                   engine::RemoveSelf::create(true), nullptr));
    }
    // The handles are dropped at once, while the objects still fade for a second. They no longer
    // count as standing, so an unsilence during the fade can lay new ones.
    miasmaObjects.clear();
}

// The skill tick, except that a start or a dummy mark does not end it: the
// miasma is tried after either.
void SkillTowerNecromancerMiasma::update(float dt) {
    // A false result ends the tick for both attacks, as does a manual or silenced skill on the
    // next line.
    if (!tickBeforeStart(dt)) return;
    if (getType() == GVSkillTypeManual || silenced) return;
    if (canStart()) {
        start();
    } else if (has(data, "set_dummy_on_try")) {
        dummy = true;
    }
    if (canFireMiasma()) fireMiasma();
}

void SkillTowerNecromancerMiasma::updateCooldown() {
    GVSkillTowerNecromancer::updateCooldown();
    if (skill_record::boolOr(data, "not_update_on_bases", false)) {
        const GVStage* scene = GVStage::current();
        if (scene && scene->isPreWave()) return;
    }
    // A zero cooldown never counts down: the remaining time stays at 0, and canFireMiasma wants it
    // below 0, so only cooldownOverride can then let the miasma fire.
    if (isSilenced() || miasmaCooldown == 0.0f) return;
    miasmaCooldownLeft -= deltaTime;
}

bool SkillTowerNecromancerMiasma::findMiasmaTargets() {
    const GVSkillTargetQueries& queries = GVSkillTargetQueries::get();
    GVGameObject* ownerObject = getOwner();
    if (!queries.getUnitsInRange || !queries.getTargetArmy || ownerObject == nullptr) return false;
    const int army = queries.getTargetArmy(ownerObject->getArmyType(), targetArmy);
    const GVRetainedList<GVTarget> found =
        queries.getUnitsInRange(army, miasmaMaxTargets, searchType, miasmaFilter,
                                findTargetsWithPriority, canIncludeUntargetables);
    // The search succeeds only with at least minTargets units: with a minimum of 3, two found
    // units count as none. The units are kept as weak handles, so one that goes before the
    // modifier is applied is skipped.
    const bool enough = static_cast<int>(found.size()) >= minTargets;
    if (enough) {
        miasmaTargets.clear();
        for (GVTarget* record : found) miasmaTargets.emplace_back(record->getObject());
    } else {
        setTarget(nullptr);
        targets.clear();
    }
    return enough;
}

bool SkillTowerNecromancerMiasma::canFireMiasma() {
    if (!findMiasmaTargets()) return false;
    // The chance is rolled last, only with targets at hand and the cooldown over. The cooldown is
    // not refilled here but in fireMiasma.
    if (miasmaCooldownLeft < 0.0f || cooldownOverride) return rollChance();
    return false;
}

void SkillTowerNecromancerMiasma::fireMiasma() {
    hitTargets.clear();
    // Set to the full value, not added to the remainder, so time overrun below zero is not carried
    // into the next round.
    miasmaCooldownLeft = miasmaCooldown;
    execAction();
}

void SkillTowerNecromancerMiasma::execAction() {
    GVSkill::execAction();
    // Built once with the custom items and then shared by all targets of this round.
    const Value modifier = modifierWithItems(get(data, "modifier"), getCustomData());
    for (const auto& handle : miasmaTargets) {
        if (GVUnit* unit = handle.get()) {
            GVModifierFactory::getInstance()->applyModifiers(unit, modifier, level, 0,
                                                             GVModifierFactory::kNoArmy, nullptr);
        }
    }
}

bool SkillTowerNecromancerMiasma::passesBaseMiasmaFilter(GVUnit* unit) {
    // With no state test and no lower health bound there is nothing to swap, so the base filter
    // can be asked directly.
    if (!hasStateTests && !hasTargetMinHealthPercentage) return GVSkill::isValidTarget(unit);
    // The base filter reads the raise's state test and both health bounds
    // from the skill itself; they are swapped for the miasma's for one call.
    const bool lowerBound = hasTargetMinHealthPercentage;
    hasTargetMinHealthPercentage = false;
    bool valid = false;
    {
        // Copied out first, because the guard below edits the same record while it needs this
        // value. With test A under "custom_fills" and B under "custom_fills_miasma", the base
        // filter sees B and the record holds A again when the block closes. Without B it sees no
        // state test at all.
        const Value miasmaFills = get(data, "custom_fills_miasma");
        const bool hasMiasmaFills = has(data, "custom_fills_miasma");
        const SwappedEntry fills(data, "custom_fills", hasMiasmaFills ? &miasmaFills : nullptr);
        valid = GVSkill::isValidTarget(unit);
    }
    hasTargetMinHealthPercentage = lowerBound;
    return valid;
}

bool SkillTowerNecromancerMiasma::isValidMiasmaTarget(GVUnit* unit) {
    if (unit == nullptr || unit->isDead() || !passesBaseMiasmaFilter(unit)) return false;
    const Value& modifier = get(data, "modifier");
    if (skill_record::isMap(modifier)) {
        const Value& id = get(modifier.asValueMap(), "id");
        // Only a map with a string "id" is tested here; a list of modifiers goes on to the range
        // test without a key check.
        if (id.getType() == Value::Type::STRING && !unit->isKeyAllowed(id.asString())) return false;
    }
    GVTower* tower = getTower();
    return tower != nullptr &&
           GVUtils::isInsideRange(tower->getRangeCenter(), unit->getAnchorWorldPosition(), 0.0f,
                                  static_cast<float>(getRange()), Vec2());
}

void SkillTowerNecromancerMiasma::silence() {
    GVSkillTowerNecromancer::silence();
    removeMiasmaObjects();
}

void SkillTowerNecromancerMiasma::unsilence() {
    GVSkillTowerNecromancer::unsilence();
    // Lays the rings only when none is standing, so an unsilence without a silence before it does
    // not double them.
    if (getMiasmaObjects().empty()) createMiasmaObjects();
}

void SkillTowerNecromancerMiasma::onOwnerRemoved() {
    GVSkillTowerNecromancer::onOwnerRemoved();
    stopLoopSound();
    // Also cancels placements still waiting, through the generation count.
    removeMiasmaObjects();
}
