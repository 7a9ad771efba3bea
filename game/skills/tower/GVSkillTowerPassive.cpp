/*
 * Gathers tower skills that act without a shot of their own, and a plain animation skill. The two
 * range skills share GVSkillTowerInstant: canStart searches for targets, then start runs
 * execAction in the same call, which applies a modifier to each target found or places one object
 * at the chosen target. The idle skill puts the tower's shooters back into their resting loop
 * while no skill is active. The animation skill plays one choice from its record and calls finish
 * through the last step of the sequence.
 */
#include "game/skills/tower/GVSkillTowerPassive.h"

#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetainedList.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerUnit.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

namespace {

constexpr float kPredictionNodeSpacing = 8.0f;

}  // namespace

// --- Instant start ---

void GVSkillTowerInstant::start() {
    // The whole cast happens in this call, without GVSkill::start. The hit list is emptied and the
    // cooldowns are reset before execAction, so the effect runs with that state already renewed.
    playSound(startSound);
    hitTargets.clear();
    resetCooldown();
    resetSkillsOnStart();
    execAction();
}

// Null when the owner is no tower; the callers test for it.
GVTower* GVSkillTowerInstant::getTowerOwner() const { return dynamic_cast<GVTower*>(getOwner()); }

// --- Passive modifier ---

GVSkillTowerRangeModifier* GVSkillTowerRangeModifier::create(GVGameObject* owner,
                                                             ValueMap record) {
    return createSkillObject<GVSkillTowerRangeModifier>(owner, std::move(record));
}

// The search is part of the check because execAction works on the targets it leaves behind.
bool GVSkillTowerRangeModifier::canStart() { return GVSkill::canStart() && findTargets(); }

bool GVSkillTowerRangeModifier::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    // A modifier map with an "id" is refused for units that do not allow that key. A modifier
    // given in another form, or without an id, skips this test.
    const Value& modifier = get(data, "modifier");
    if (skill_record::isMap(modifier) && has(modifier.asValueMap(), "id") &&
        !unit->isKeyAllowed(get(modifier.asValueMap(), "id").asString())) {
        return false;
    }
    const GVTower* tower = getTowerOwner();
    // Measures where the unit stands now, while the range object skill below measures where it is
    // going to be.
    return tower != nullptr && GVUtils::isInsideEllipse(getRange(), unit->getAnchorWorldPosition(),
                                                        tower->getRangeCenter());
}

void GVSkillTowerRangeModifier::execAction() {
    const ValueMap stats = getCustomData();
    // A copy: applying may end the search's records.
    const GVRetainedList<GVTarget> listed(targets.items());
    for (GVTarget* record : listed) {
        // Each target gets a fresh copy of the modifier, so the stats items inserted next do not
        // pile up from one target to the next or change the record.
        Value copy = get(data, "modifier");
        if (has(stats, "items")) tower_shot_effects::insertStatsItems(copy, get(stats, "items"));
        if (GVGameObject* unit = record->getObject()) {
            GVModifierFactory::getInstance()->applyModifiers(unit, copy, level, 0,
                                                             GVModifierFactory::kNoArmy, nullptr);
        }
    }
}

// --- Passive object ---

GVSkillTowerRangeObject* GVSkillTowerRangeObject::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillTowerRangeObject>(owner, std::move(record));
}

bool GVSkillTowerRangeObject::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerInstant::init(ownerObject, std::move(record))) return false;
    // Read from data after the base init, since record has been moved away by then.
    range = GVUtils::getIntForLevel(level, get(data, "range"));
    return true;
}

bool GVSkillTowerRangeObject::canStart() { return GVSkill::canStart() && findTargets(); }

bool GVSkillTowerRangeObject::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    const GVTower* tower = getTowerOwner();
    // The object is placed at a predicted path position, so the range test looks ahead as well: a
    // unit about to leave the ellipse can fail while still inside.
    return tower != nullptr &&
           GVUtils::isInsideEllipse(
               getRange(), unit->predictPosition(true, kPredictionNodeSpacing, GVTarget::kLookAhead),
               tower->getRangeCenter());
}

void GVSkillTowerRangeObject::execAction() {
    if (!skill_record::isMap(get(data, "object"))) return;
    ValueMap copy = get(data, "object").asValueMap();
    ValueMap description = GameSettings::getInstance()->resolveDefinition(copy, level);
    // Set after the definition is resolved, so the skill's level replaces any "level" the
    // definition brings along.
    description["level"] = level;
    spawnObject(description);
}

void GVSkillTowerRangeObject::spawnObject(const ValueMap& description) {
    // One object per cast, at the single target; the rest of the targets list is not used here.
    if (target == nullptr) return;
    tower_shot_effects::placeObject(description, target, nullptr,
                                    target->getPredictedPathCenterPosition());
}

// --- Idle shooters ---

GVSkillTowerShooterIdle* GVSkillTowerShooterIdle::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillTowerShooterIdle>(owner, std::move(record));
}

bool GVSkillTowerShooterIdle::canStart() {
    const GVGameObject* ownerObject = getOwner();
    // Idling must not break into a cast, as start stops the shooters' running actions.
    return GVSkill::canStart() && ownerObject != nullptr && ownerObject->getActiveSkill() == nullptr;
}

void GVSkillTowerShooterIdle::start() {
    if (GVTower* tower = getTowerOwner()) {
        const GVRetainedList<GVTowerUnit> shooters = tower->getShooters();
        for (GVTowerUnit* shooter : shooters) {
            // Old actions stop first, or an earlier animation would go on beside the idle loop.
            // The flip is undone so that all shooters face the same way.
            shooter->stopAllActions();
            shooter->playLoopAnimation("idleDown");
            shooter->setFlippedX(false);
        }
    }
    resetCooldown();
}

// --- Simple animation ---

GVSkillSimpleAnimation* GVSkillSimpleAnimation::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillSimpleAnimation>(owner, std::move(record));
}

void GVSkillSimpleAnimation::start() {
    GVSkill::start();
    const Value& animation = get(data, "animation");
    // A list here means choices, and a choice may itself be a list played in order. With [["a",
    // "b"], "c"] the cast plays either a and then b, or c alone.
    if (skill_record::isList(animation)) {
        const auto& choices = animation.asValueVector();
        if (choices.empty()) {
            // Nothing to play: the cast ends at once.
            finish();
            return;
        }
        // Two choices draw between 0 and 1; the empty list has already left above.
        const int pick = GVUtils::randomInt(0, static_cast<int>(choices.size()) - 1);
        playAnimation(choices[static_cast<size_t>(pick)]);
    } else {
        playAnimation(animation);
    }
}

void GVSkillSimpleAnimation::playAnimation(const Value& animation) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    std::vector<engine::FiniteTimeAction*> steps;
    if (skill_record::isList(animation)) {
        for (const Value& name : animation.asValueVector()) {
            steps.push_back(
                skill_animation::timedAnimation(ownerObject->createAnimateAction(name.asString())));
        }
    } else {
        steps.push_back(skill_animation::timedAnimation(
            ownerObject->createAnimateAction(animation.asString())));
    }
    // Added after the animations, so finish runs when the last of them is done. An empty inner
    // list leaves this as the only step, and the cast ends without an animation.
    steps.push_back(engine::CallFunc::create(guardCall([this] { finish(); })));
    ownerObject->runAction(engine::Sequence::create(steps));
}

void GVSkillSimpleAnimation::onTouch(const Vec2& point) {
    GVGameObject* ownerObject = getOwner();
    // Touch is off unless the record turns it on.
    if (!boolOr(data, "touchable", false) || ownerObject == nullptr ||
        !ownerObject->canUseSkills()) {
        return;
    }
    GVSkill::onTouch(point);
    // The base hears of the touch even while another skill is active, but the cast waits for none.
    // start is called directly, without asking canStart.
    if (ownerObject->getActiveSkill() == nullptr) start();
}
