/*
 * Applies status effects around a tower through four abilities that differ in how the effect
 * reaches its targets. The nuclear discharge runs as a chain of timed steps and applies its
 * modifier from execAction whenever the skill starts. The thermal blast places an object that
 * carries the modifiers, while the other two apply theirs directly in startAbility. All of these
 * descriptions pass through buildModifierValue. The two ring abilities need addDecoration to have
 * filled the ring points before they fire; spawnRingObjects then records what it places in
 * ringObjects, and removeRing takes it away again.
 */
#include "game/skills/tower/TowerEffectAbilities.h"

#include <limits>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "game/core/GVStage.h"
#include "game/level/GVHolderCache.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVActionSoundFadeOut.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "game/uikit/GVFadeActions.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerBaseAbilityNuclear)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerAbilityThermalblast)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerAbilityWifiBabies)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerBaseAbilityCommandCenter)

namespace {

constexpr float kPredictionNodeSpacing = 8.0f;
constexpr float kRingFade = 1.0f;
// Ring points lie within sqrt(16) of a path point.
constexpr float kRingReachSquared = 16.0f;
// Applied through the target rules, from no army.
constexpr int kApplyFlags = 0;

// True only for a tower whose holder cache lists at least one node range; an owner that is no
// tower, or has no cache, counts as not reaching a path.
bool holderReachesPath(GVGameObject* owner) {
    auto* tower = dynamic_cast<GVTower*>(owner);
    GVHolderCache* cache = tower ? tower->getHolderCache() : nullptr;
    return cache && !cache->getNodeRanges().empty();
}

void loopAnimation(GVGameObject* object, const std::string& name) {
    // RepeatForever needs an interval action, so an animation that yields none simply leaves the
    // object as it is.
    if (auto* run = dynamic_cast<engine::ActionInterval*>(object->createAnimateAction(name))) {
        object->runAction(engine::RepeatForever::create(run));
    }
}

}  // namespace

// --- Shared modifier value ---

Value GVSkillTowerEffectAbility::buildModifierValue(const char* key) {
    Value description = get(data, key);
    const ValueMap custom = getCustomData();
    // Without "items" in the custom data the caller gets the plain copy of the description.
    if (!custom.empty() && has(custom, "items")) {
        tower_shot_effects::insertStatsItems(description, get(custom, "items"));
    }
    return description;
}

void GVSkillTowerEffectAbility::applyModifierTo(GVGameObject* target, GVGameObject* source) {
    GVModifierFactory::getInstance()->applyModifiers(target, buildModifierValue("modifier"), level,
                                                     kApplyFlags, GVModifierFactory::kNoArmy,
                                                     source);
}

// --- Rings ---

bool GVSkillTowerRingAbility::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerBaseAbility::init(ownerObject, std::move(record))) return false;
    // Idle until fired.
    dummy = true;
    return true;
}

void GVSkillTowerRingAbility::addDecoration(float x, float y) {
    GVSkill::addDecoration(x, y);
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    if (tower == nullptr) return;
    // Both lists are replaced, not extended, so calling this again after a range change moves the
    // next ring without touching objects already placed.
    innerRingPoints = tower->placePointsTowardPath(12, 150, getRange(), kRingReachSquared, 0.0f);
    outerRingPoints = tower->placePointsTowardPath(20, 255, getRange(), kRingReachSquared, 25.0f);
}

bool GVSkillTowerRingAbility::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    const Value& modifier = get(data, "modifier");
    // The key test applies only when "modifier" is a map with an "id"; otherwise the range alone
    // decides from here on.
    if (skill_record::isMap(modifier) && has(modifier.asValueMap(), "id") &&
        !unit->isKeyAllowed(get(modifier.asValueMap(), "id").asString())) {
        return false;
    }
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    return tower && GVUtils::isInsideRange(tower->getRangeCenter(), unit->getAnchorWorldPosition(),
                                           0.0f, static_cast<float>(getRange()), Vec2());
}

bool GVSkillTowerRingAbility::decideToFire() {
    if (findTargets()) return true;
    // The flag alone is not enough: a tower whose holder reaches no path still gets the
    // out-of-range feedback and does not fire.
    if (boolOr(data, "do_without_target", false) && holderReachesPath(getOwner())) {
        chooseTowerPath(false);
        return true;
    }
    showOutOfRange(getRange(), getRangeFadeout());
    return false;
}

ValueMap GVSkillTowerRingAbility::ringDescription() {
    ValueMap object = mapAt(data, "object");
    ValueMap description = GameSettings::getInstance()->resolveDefinition(object, level);
    // Written after resolving, so the ability's level replaces any level the resolved definition
    // brings along.
    description["level"] = level;
    return description;
}

// The node that carries the abilities' timers. It falls back to the owner itself, so the result is
// null only when the owner is gone.
engine::Node* GVSkillTowerRingAbility::linkedNode() const {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return nullptr;
    engine::Node* linked = ownerObject->getLinkedNode();
    return linked ? linked : ownerObject;
}

std::vector<GVCommonObject*> GVSkillTowerRingAbility::getRingObjects() const {
    std::vector<GVCommonObject*> alive;
    // The references are weak: objects that have vanished on their own are skipped here but keep
    // their entry until removeRing clears the list.
    for (const GVWeak<GVCommonObject>& object : ringObjects) {
        if (GVCommonObject* live = object.get()) alive.push_back(live);
    }
    return alive;
}

void GVSkillTowerRingAbility::spawnRingObjects(const ValueMap& description) {
    // Tests for entries, not for living objects: once a ring object has been recorded, a new ring
    // has to wait until removeRing has emptied the list.
    if (!ringObjects.empty()) return;
    engine::Node* node = linkedNode();
    if (node == nullptr) return;
    for (const std::vector<Vec2>* ring : {&innerRingPoints, &outerRingPoints}) {
        for (const Vec2& point : *ring) {
            // The description and point are captured by copy, because the callback runs up to 0.1
            // s later, when the loop variable and the caller's temporary map no longer exist.
            scheduleOn(node, GVUtils::randomRange(0.0f, 0.1f), [this, description, point] {
                GVGameObject* object =
                    tower_shot_effects::placeObject(description, nullptr, nullptr, point);
                // Only what is recorded here can be found by removeRing later.
                if (auto* common = dynamic_cast<GVCommonObject*>(object)) {
                    ringObjects.emplace_back(common);
                }
            });
        }
    }
}

void GVSkillTowerRingAbility::removeRing(const std::string& animation, float seconds) {
    for (GVCommonObject* object : getRingObjects()) {
        object->stopAllActions();
        // An empty animation name selects the fade over the given seconds; with a name, the
        // animation sets its own length and the seconds are not used.
        engine::FiniteTimeAction* leave =
            animation.empty() ? static_cast<engine::FiniteTimeAction*>(GVFadeOut::create(seconds))
                              : timedAnimation(object->createAnimateAction(animation));
        object->runAction(engine::Sequence::create(leave, engine::RemoveSelf::create(true)));
    }
    // Emptied at once, while the objects are still leaving: each one removes itself at the end of
    // its sequence, and a new ring may already be spawned meanwhile.
    ringObjects.clear();
}

// --- Nuclear ---

bool GVSkillTowerBaseAbilityNuclear::startAbility() {
    if (!decideToFire()) return false;
    // Has to come before animateThen, since stopping the tower's actions afterwards would cut off
    // the discharge animation just started.
    getOwner()->stopAllActions();
    // First link of the chain: the discharge animation, createDecals with its loop for "duration"
    // seconds, the charge animation, then endDischarge. With a 1 s discharge, a duration of 5 and
    // a 1 s charge, endDischarge runs about 7 s after the start. The ring below does not wait for
    // any of it.
    animateThen("discharge", [this] { createDecals(); });
    spawnRingObjects(ringDescription());
    // Stays false until endDischarge sets it back at the end of the chain.
    dummy = false;
    return true;
}

void GVSkillTowerBaseAbilityNuclear::spawnRingObjects(const ValueMap& description) {
    if (GVSkillSoundPlayer* sounds = GVSkillServices::getSoundPlayer()) {
        const int id = sounds->playSound("vl_sfx_wasteDisposerSkill");
        // An id of -1 means there is no sound to keep; the other ids are held so that endDischarge
        // can fade them out.
        if (id != -1) activeSoundHandles.push_back(id);
    }
    GVSkillTowerRingAbility::spawnRingObjects(description);
}

void GVSkillTowerBaseAbilityNuclear::createDecals() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return;
    loopAnimation(tower, "loop");
    // A missing "duration" counts as 0, so the charge animation then follows practically at once.
    scheduleOn(linkedNode(), floatOr(data, "duration", 0.0f), [this] {
        GVGameObject* self = getOwner();
        if (self == nullptr) return;
        // The loop repeats forever and would go on playing beside the charge animation if it were
        // not stopped here.
        self->stopAllActions();
        animateThen("charge", [this] { endDischarge(); });
    });
}

void GVSkillTowerBaseAbilityNuclear::animateThen(const char* animation,
                                                 std::function<void()> next) {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return;
    engine::ActionInterval* played = timedAnimation(tower->createAnimateAction(animation));
    const float length = played->getDuration();
    tower->runAction(played);
    // The follow-up is a separate timer of the same length as the animation, not a step chained
    // behind it.
    scheduleOn(linkedNode(), length, std::move(next));
}

void GVSkillTowerBaseAbilityNuclear::endDischarge() {
    engine::Node* node = linkedNode();
    for (int id : activeSoundHandles) {
        // The fade is an action and needs a node to run on; without one the handles are still
        // dropped below.
        if (node) node->runAction(GVActionSoundFadeOut::create(id, 0.2f));
    }
    activeSoundHandles.clear();
    removeRing("", kRingFade);
    if (GVGameObject* tower = getOwner()) loopAnimation(tower, "idle");
    dummy = true;
}

bool GVSkillTowerBaseAbilityNuclear::canStart() {
    // The target search is more than a check: it refreshes the list that execAction reads after
    // start. It is skipped when the base check already refuses.
    return GVSkill::canStart() && findTargets();
}

void GVSkillTowerBaseAbilityNuclear::start() {
    hitTargets.clear();
    // The whole start happens within this call: the cooldown restarts and the modifier is applied
    // to the targets found by canStart, with no animation to wait for.
    resetCooldown();
    execAction();
}

void GVSkillTowerBaseAbilityNuclear::execAction() {
    for (GVGameObject* unit : getTargets()) applyModifierTo(unit, nullptr);
}

// Ends the discharge early by dropping the sound and the ring, without the charge animation or the
// return to idle that belong to a tower that stays.
void GVSkillTowerBaseAbilityNuclear::onOwnerRemoved() {
    stopLoopSound();
    removeRing("", kRingFade);
}

// --- Thermal blast ---

bool SkillTowerAbilityThermalblast::startAbility() {
    if (!decideToFire()) return false;
    GVGameObject* tower = getOwner();
    const Vec2 at = tower->getAnchorWorldPosition();
    // Here the modifiers travel with the placed object, level-up items included, instead of being
    // applied to each target by applyModifierTo.
    const Value blast = buildModifierValue("modifiers_object");
    if (skill_record::isMap(blast)) {
        tower_shot_effects::placeObject(blast.asValueMap(), nullptr, nullptr, at);
    }
    createDecals();
    if (skill_record::isMap(get(data, "fx_on_tower"))) {
        tower_shot_effects::placeObject(mapAt(data, "fx_on_tower"), nullptr, nullptr, at);
    }
    return true;
}

void SkillTowerAbilityThermalblast::createDecals() {
    spawnRingObjects(ringDescription());
    // With no "duration" the delay is 0 and the decals start to leave almost as soon as they
    // appear.
    scheduleOn(linkedNode(), floatOr(data, "duration", 0.0f), [this] { exitDecals(); });
}

void SkillTowerAbilityThermalblast::exitDecals() {
    // With an exit animation configured, "decals_exit_fadeout" has no effect; without one, it is
    // the length of the fade.
    removeRing(stringAt(data, "decals_exit_animation"), floatOr(data, "decals_exit_fadeout", 0.0f));
}

void SkillTowerAbilityThermalblast::onOwnerRemoved() {
    stopLoopSound();
    // The timer from createDecals may also call this; whichever comes second finds the list empty
    // and does nothing.
    exitDecals();
}

// --- Wifi babies ---

bool SkillTowerAbilityWifiBabies::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerBaseAbility::init(ownerObject, std::move(record))) return false;
    // Without an offset the effect shows on the tower itself.
    const ValueMap& offset = mapAt(data, "tower_fx_position_offset");
    // Worked out once, from the tower's position at init. A tower at (100, 200) with an offset of
    // only y 30 gives (100, 230), as a missing axis counts as 0.
    towerFxPosition = ownerObject->getPosition() + Vec2(skill_record::floatOr(offset, "x", 0.0f),
                                                        skill_record::floatOr(offset, "y", 0.0f));
    return true;
}

bool SkillTowerAbilityWifiBabies::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    if (has(data, "modifier") && !unit->hasAllowedKeys(get(data, "modifier"))) return false;
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    // Judged by where the unit is predicted to be, not where it stands: one about to leave the
    // range is refused, and one about to enter it is accepted.
    return tower &&
           GVUtils::isInsideRange(
               tower->getRangeCenter(),
               unit->predictPosition(true, kPredictionNodeSpacing, GVTarget::kLookAhead), 0.0f,
               static_cast<float>(getRange()), Vec2());
}

bool SkillTowerAbilityWifiBabies::startAbility() {
    findTargets();
    GVGameObject* tower = getOwner();
    // The search result is read from the target records, so an empty list ends here with the
    // feedback and before any skill is cancelled.
    if (tower == nullptr || getTargetRecords().empty()) {
        showOutOfRange(getRange(), getRangeFadeout());
        return false;
    }
    tower->cancelAllSkills(false);
    playSound(ValueMap{{"id", Value("group_wifi_babies_cry")}});
    tower->runAction(engine::Sequence::create(
        timedAnimation(tower->createAnimateAction(stringAt(data, "animation_name"))),
        engine::CallFunc::create(guardCall([this] {
            // The owner is looked up again when the animation ends rather than captured at the
            // start, and nothing happens if it is gone by then.
            if (auto* self = dynamic_cast<GVTower*>(getOwner())) self->runIdleAnimation();
        }))));
    const ValueMap fx = mapAt(data, "tower_fx");
    // The effect map is copied into the callback, because the local one is gone when the delay
    // ends.
    scheduleOn(tower, floatOr(data, "tower_fx_time", 0.0f), [this, fx] {
        if (!fx.empty()) tower_shot_effects::placeObject(fx, nullptr, nullptr, towerFxPosition);
    });
    // The modifier lands immediately, without waiting for the cry animation or the delayed effect.
    for (GVGameObject* unit : getTargets()) applyModifierTo(unit, nullptr);
    return true;
}

// --- Command centre ---

bool SkillTowerBaseAbilityCommandCenter::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerBaseAbility::init(ownerObject, std::move(record))) return false;
    // Without "max_towers" the limit is the largest int, in practice no limit.
    maxTowers = has(data, "max_towers") ? get(data, "max_towers").asInt()
                                        : std::numeric_limits<int>::max();
    return true;
}

bool SkillTowerBaseAbilityCommandCenter::startAbility() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return false;
    tower->cancelAllSkills(true);
    // Paired with finish(), which the sequence below calls once the start animation has played.
    GVSkill::start();
    tower->runAction(engine::Sequence::create(
        timedAnimation(tower->createAnimateAction(stringAt(data, "animation_start"))),
        engine::CallFunc::create(guardCall([this] { finish(); }))));
    GVStage* scene = GVStage::current();
    // Without a current stage the animation still plays and the ability counts as started, but no
    // tower is boosted.
    if (scene) {
        const Vec2 at = tower->getPosition();
        // The search does the boosting itself: its callback applies the modifier to each accepted
        // tower and answers false for a refused one. The search's own result is not used.
        scene->hasAtLeastTowersNear(
            tower->getArmyType(), maxTowers, [this](GVTower* other) { return boostTower(other); },
            false, at.x, at.y);
    }
    return true;
}

bool SkillTowerBaseAbilityCommandCenter::boostTower(GVGameObject* other) {
    if (!isValidTower(other)) return false;
    // The command centre is passed as the modifier's source, whereas the other abilities here pass
    // none.
    applyModifierTo(other, getOwner());
    return true;
}

bool SkillTowerBaseAbilityCommandCenter::isValidTower(GVGameObject* other) {
    if (other == nullptr || !isValidTargetObject(other)) return false;
    // Every listed state has to match: an entry of true asks for the value 1, false for 0, and one
    // mismatch refuses the tower. A missing or empty map sets no condition.
    for (const auto& [name, wanted] : mapAt(data, "custom_fills_towers")) {
        if (!other->hasStateValue(name, wanted.asBool() ? 1 : 0)) return false;
    }
    GVGameObject* self = getOwner();
    if (self == nullptr) return false;
    // The command centre can boost itself unless excludeMe is set.
    if (excludeMe && other == self) return false;
    return GVUtils::isInsideRange(self->getTargetPosition(), other->getTargetPosition(), 0.0f,
                                  static_cast<float>(getRange()), Vec2());
}
