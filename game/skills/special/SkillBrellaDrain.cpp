/*
 * Runs three skills that take their numbers from the skill record and do their work at the cast's
 * action point or through a spawner hook. The drain collects the opposing units first, then
 * damages them one by one, and leaves a delayed call behind for each death so that a skeleton
 * appears where the unit fell. The area cast hooks into the per-unit hit of its base class to add
 * two modifiers around the inherited damage. The throw replaces the spawner's single step: each
 * call uses up one name and one point, fires a projectile, and arranges the next call until either
 * list is empty.
 */
#include "game/skills/special/SkillBrellaDrain.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawn.h"
#include "game/skills/special/BossSkillReads.h"
#include "game/skills/special/SkillBrellaSpawnBoss.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using boss_skill::mapOf;
using boss_skill::withStatsItems;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillBrellaDrain)
VELMORA_DEFINE_SKILL_CREATE(SkillBrellaAreaHealing)
VELMORA_DEFINE_SKILL_CREATE(SkillBrellaSpawnSkeletons)

namespace {

constexpr float kSkeletonDelay = 0.4f;

}  // namespace

// --- Drain ---

bool SkillBrellaDrain::init(GVGameObject* ownerObject, ValueMap record) {
    // The base init must run first, since the reads below use the data it stores. Amounts are cut
    // to whole numbers, so 12.9 drains 12, and a missing key drains 0.
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    drainAmount = engine::truncateSaturating<int>(floatOr(data, "drain_amount", 0.0f));
    drainAmountAfterDreadfurDies =
        engine::truncateSaturating<int>(floatOr(data, "drain_amount_after_dreadfur_dies", 0.0f));
    return true;
}

bool SkillBrellaDrain::isInDrainRange(GVUnit* unit) {
    GVGameObject* self = getOwner();
    return self != nullptr &&
           GVUtils::isInsideRange(self->getAnchorWorldPosition(), unit->getAnchorWorldPosition(),
                                  0.0f, static_cast<float>(getRange()), Vec2::ZERO);
}

// Adds the range test to the common target rules. drainUnit applies the same two tests again at
// the moment of the hit.
bool SkillBrellaDrain::isValidTarget(GVUnit* unit) {
    return GVSkill::isValidTarget(unit) && isInDrainRange(unit);
}

bool SkillBrellaDrain::canStart() {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene != nullptr ? scene->getLayerEntities() : nullptr;
    if (self == nullptr || layer == nullptr || !GVSkill::canStart()) return false;
    const int wanted = intOr(data, "min_targets", 0);
    // No targets wanted is a drain that never runs.
    if (wanted < 1) return false;
    const int army = GVLayerEntities::getTargetArmy(self->getArmyType(), targetArmy);
    return layer->hasAtLeastUnits(army, wanted, targetFilter, false);
}

// With the raising skill present, a unit not yet raised counts the same as a dead one, so the
// second amount applies in both cases.
bool SkillBrellaDrain::raisedUnitLives() const {
    GVGameObject* self = getOwner();
    auto* raising = self != nullptr
                        ? dynamic_cast<SkillBrellaSpawnBoss*>(self->getSkill("spawner_boss_brella"))
                        : nullptr;
    if (raising == nullptr) return true;
    GVUnit* raised = raising->getSpawnedBoss();
    return raised != nullptr && !raised->isDead();
}

void SkillBrellaDrain::execAction() {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene != nullptr ? scene->getLayerEntities() : nullptr;
    if (self == nullptr || layer == nullptr) return;
    // Chosen once per action, so every unit in this pass loses the same base amount even if a
    // death during the pass changes the answer.
    currentDrainAmount = raisedUnitLives() ? drainAmount : drainAmountAfterDreadfurDies;
    const int army = GVLayerEntities::getTargetArmy(self->getArmyType(), targetArmy);
    // The walk must not change the lists it walks: collect first.
    std::vector<GVWeak<GVUnit>> found;
    // Used only as a walk over the army: the callback returns false for every unit and the
    // resulting count is ignored. Units still in the path margin are left out here; range and
    // target rules wait for drainUnit.
    layer->countUnits(
        army, 0,
        [&found](GVUnit* unit) {
            if (!unit->isInPathMargin()) found.emplace_back(unit);
            return false;
        },
        nullptr, false);
    // The references are weak because draining one unit can lead to the removal of another later
    // in the list; a unit that is gone is skipped.
    for (const GVWeak<GVUnit>& unit : found) {
        if (GVUnit* alive = unit.get()) drainUnit(alive);
    }
}

bool SkillBrellaDrain::drainUnit(GVUnit* unit) {
    GVGameObject* self = getOwner();
    if (self == nullptr || unit == nullptr) return false;
    // The collected list is filtered by army and margin alone, so this is where range, target
    // rules and activity decide who is drained.
    if (!GVSkill::isValidTarget(unit) || !isInDrainRange(unit) || !unit->isActive()) return false;
    // Applied before the damage, so the effect reaches the unit even when this drain kills it.
    GVModifierFactory::getInstance()->applyModifiers(
        unit, get(data, "drain_dummy_modifier_effect"), level, GVModifierFactory::kSkipTargetRules,
        self->getArmyType(), self);
    // The owner's damage factor scales the amount and the fraction is dropped: 25 with a factor of
    // 1.25 gives 31.25, so 31.
    const int amount = engine::truncateSaturating<int>(static_cast<float>(currentDrainAmount) * self->getDamageFactor());
    unit->receiveDamage(amount, 3, 0, nullptr, self, 1.0f);
    if (unit->isDead()) {
        // The position is copied now and the delayed call keeps only that copy, because the dead
        // unit may no longer exist when the delay ends.
        const Vec2 at = unit->getPosition();
        scheduleOn(self->getLinkedNode(), kSkeletonDelay, [this, at] { raiseSkeleton(at); });
        // Despite its key, this effect appears only for a unit the drain has killed, not for each
        // one hit.
        const ValueMap& fx = mapOf(data, "hit_fx");
        if (!fx.empty()) {
            GVStage::createCommonObject(fx, unit->getHitPosition() + melee_effects::pointOf(get(fx, "offset")));
        }
    }
    return true;
}

// Runs after the delay, so owner and stage are looked up afresh, and nothing is raised if either
// is missing. The owner must be a unit, as the skeleton takes over its army and walk direction.
void SkillBrellaDrain::raiseSkeleton(const Vec2& at) {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene != nullptr ? scene->getLayerEntities() : nullptr;
    auto* unit = dynamic_cast<GVUnit*>(self);
    if (unit == nullptr || layer == nullptr) return;
    layer->spawnFreeUnit("whiskeleton", unit->getArmyType(), true, unit->getWalkDirection(), "spawn",
                         1, at.x, at.y);
}

// --- Area healing ---

void SkillBrellaAreaHealing::applyDescription(GVUnit* unit, const char* key) {
    // An absent key means no modifier, so a record may give either one, both or none.
    if (!has(data, key)) return;
    // Custom items are merged into this local value, which leaves the skill's own record as it was
    // for the next hit.
    Value description = get(data, key);
    const ValueMap custom = getCustomData();
    if (!custom.empty() && has(custom, "items")) description = withStatsItems(description, get(custom, "items"));
    GVModifierFactory::getInstance()->applyModifiers(unit, description, level, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
}

// The kill comes last and does not depend on how much damage was dealt, so both modifiers and the
// damage are applied even to a unit that is about to die outright.
void SkillBrellaAreaHealing::hitUnit(GVUnit* unit) {
    if (unit == nullptr) return;
    applyDescription(unit, "modifier");
    applyDescription(unit, "modifier_2");
    dealAreaDamage(unit);
    if (areaInstakill) unit->dieWithDeathConfig("fx_unit_explode", nullptr);
}

// --- Skeleton throws ---

bool SkillBrellaSpawnSkeletons::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitObjectsSpawner::init(ownerObject, std::move(record))) return false;
    shootPosition = mapOf(data, "shoot_position");
    // Without its own entry the flipped side uses the same offsets unmirrored: an x of 30 stays 30
    // when the owner faces the other way.
    shootPositionFlipped =
        has(data, "shoot_position_flipped") ? mapOf(data, "shoot_position_flipped") : shootPosition;
    randomizeSpawnOrder = boolOr(data, "randomize_spawn_order", false);
    return true;
}

// Names and points are paired by index and removed together to stay aligned. With names A, B, C
// and index 1, B flies to the second point, leaving A and C with the first and third.
void SkillBrellaSpawnSkeletons::spawnNextAtPoint() {
    if (chosenNames.empty()) return;
    const int index =
        randomizeSpawnOrder ? GVUtils::randomInt(0, static_cast<int>(chosenNames.size()) - 1) : 0;
    gvDataPath location;
    Vec2 point;
    if (!usesStagePoints()) {
        // Fewer points than keys: the throws stop where the points end.
        if (index >= static_cast<int>(pathSpawnPoints.size())) {
            chosenNames.clear();
            return;
        }
        location = pathSpawnPoints[index];
        pathSpawnPoints.erase(pathSpawnPoints.begin() + index);
    } else {
        if (index >= static_cast<int>(spawnPoints.size())) {
            chosenNames.clear();
            return;
        }
        point = spawnPoints[index];
        spawnPoints.erase(spawnPoints.begin() + index);
    }
    const ValueMap& objects = mapOf(data, "objects");
    // A name without a map in "objects" throws nothing, yet it still uses up its name and its
    // point below.
    const auto entry = objects.find(chosenNames[index]);
    if (entry != objects.end() && skill_record::isMap(entry->second)) {
        shootObject(entry->second.asValueMap(), location, point);
    }
    chosenNames.erase(chosenNames.begin() + index);
    if (chosenNames.empty() || (spawnPoints.empty() && pathSpawnPoints.empty())) return;
    // Any "delay" entry, even 0, sends the next throw through the scheduler. Without one the
    // function calls itself at once, so all throws leave within the same call.
    if (has(data, "delay")) {
        scheduleOn(getOwner(), get(data, "delay").asFloat(), [this] { spawnNextAtPoint(); });
    } else {
        spawnNextAtPoint();
    }
}

GVBullet* SkillBrellaSpawnSkeletons::shootObject(const ValueMap& description,
                                                 const gvDataPath& location, const Vec2& point) {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    if (self == nullptr || scene == nullptr) return nullptr;
    Vec2 at = point;
    if (at == Vec2::ZERO) {
        if (!location.isValid()) return nullptr;
        at = scene->getPathNodePosition(location.path, location.subpath, location.node);
    }
    // The projectile aims at a fixed place, not at a unit, so it lands there whatever moves
    // meanwhile.
    GVTarget* aim = GVTarget::createWithPosition(at, false);
    GVBullet* projectile = GVBulletFactory::getInstance()->createBullet(
        description, getShootPosition(), aim, self, level);
    if (projectile != nullptr) addProjectileToLayer(projectile);
    return projectile;
}

// An offset from the current target takes precedence over the owner's hand. The target is updated
// first so that its hit position is the one looked ahead to.
Vec2 SkillBrellaSpawnSkeletons::getShootPosition() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return Vec2::ZERO;
    if (has(data, "offset_position_target") && target != nullptr) {
        target->update(GVTarget::kLookAhead);
        return target->getHitPosition() + melee_effects::pointOf(get(data, "offset_position_target"));
    }
    const ValueMap& positions = self->isFlippedX() ? shootPositionFlipped : shootPosition;
    Vec2 offset = melee_effects::pointOf(Value(positions));
    // An entry for the current side replaces the general offset and is not added to it: with (10,
    // 20) in general and (-5, 30) for the side, the result is (-5, 30).
    if (sideIndex >= 0 && sideIndex < static_cast<int>(sides.size())) {
        const Value& side = get(positions, sides[sideIndex].asString().c_str());
        if (skill_record::isMap(side)) offset = melee_effects::pointOf(side);
    }
    return self->getAnchorWorldPosition() + offset;
}

void SkillBrellaSpawnSkeletons::addProjectileToLayer(GVBullet* projectile) {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    if (self == nullptr || scene == nullptr) return;
    if (!has(data, "proyectile_layer")) {
        scene->addToTopLayer(projectile, 0);
        return;
    }
    const float reference = has(data, "offset_position_target") && target != nullptr
                                ? target->getPosition().y
                                : self->getPositionY();
    // Height is measured from the ground line of whoever the shot starts at: a projectile at y 300
    // over a reference of 180 gets 121.
    projectile->setHeight(projectile->getPositionY() - reference + 1.0f);
    if (engine::Node* layer = GVUtils::getLayerByName(get(data, "proyectile_layer").asString())) {
        layer->addChild(projectile);
    }
}
