/*
 * Three attack skills built on shared unit skills: a vanishing strike that works through a target
 * list, a melee attack that sets off a second skill, and a shot aimed at a path node. The
 * vanishing strike is a loop driven by actions: appearAtTarget moves the cursor to a living target
 * and queues the attack, strikeTarget deals the damage from the animation's callback, and
 * returnToOrigin hides the owner and calls appearAtTarget again. The cursor is what ties these
 * steps together, so start resets it before the base start runs. The other two each read a setting
 * in init and otherwise lean on their base skill.
 */
#include "game/skills/movement/GVAttackVariants.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVMovementSteps.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using movement_steps::unitOf;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillMoveToTargetAndAttack)
VELMORA_DEFINE_SKILL_CREATE(SkillUnitAnimationMeleeCombo)
VELMORA_DEFINE_SKILL_CREATE(SkillUnitAnimationRangeOnFloor)

// --- Move to target and attack ---

void SkillMoveToTargetAndAttack::start() {
    // One before the first entry, because appearAtTarget raises the cursor before it reads the
    // list. A value left over from a cast that was cut short would skip targets.
    cursor = -1;
    // A search for one target keeps it as the current target only.
    if (targets.empty() && target != nullptr) addTarget(target);
    GVSkillUnitMoveToTargetAndInstakill::start();
}

void SkillMoveToTargetAndAttack::appearAtTarget() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    GVTarget* record = nullptr;
    // Dead targets are passed over within one call: with three targets of which the second has
    // died, the cursor goes from 0 through 1 to 2 and the owner appears at the third.
    while (record == nullptr) {
        ++cursor;
        if (cursor >= static_cast<int>(targets.size())) {
            cursor = -1;
            returnAfterLastTarget();
            return;
        }
        if (targets[static_cast<size_t>(cursor)]->isTargetAlive()) record = targets[static_cast<size_t>(cursor)];
    }
    showAt(placeBeside(record->getObject(), intOr(data, "offset", 0)));

    std::vector<engine::FiniteTimeAction*> steps;
    // A missing appear animation is left out, and the attack then follows directly.
    if (auto* appear = dynamic_cast<engine::FiniteTimeAction*>(
            unit->createAnimateAction(get(data, "animation_appear").asString()))) {
        steps.push_back(appear);
    }
    auto* attack = dynamic_cast<engine::ActionInterval*>(
        unit->createAnimateAction(get(data, "attack_anim").asString()));
    // Without an attack animation a delay of zero length takes its place, so the strike callback
    // and the steps after it still have an action to hang on.
    if (attack == nullptr) attack = engine::DelayTime::create(0.0f);
    steps.push_back(GVUtils::createAnimateWithCallbacks(attack, [] {}, guardCall([this] { strikeTarget(); }),
                                                        0.066f));
    steps.push_back(engine::DelayTime::create(0.2f));
    steps.push_back(engine::CallFunc::create(guardCall([this] { returnToOrigin(); })));
    unit->runAction(engine::Sequence::create(steps));
}

void SkillMoveToTargetAndAttack::strikeTarget() {
    // This runs from an animation callback, some time after the target was chosen. The index is
    // checked again and the victim may have died meanwhile; the attack then plays out without
    // damage.
    if (cursor < 0 || cursor >= static_cast<int>(targets.size())) return;
    GVTarget* record = targets[static_cast<size_t>(cursor)];
    GVUnit* victim = record->isTargetAlive() ? record->getObject() : nullptr;
    if (victim == nullptr) return;
    victim->receiveDamage(intOr(data, "damage", 0), 0, 0, nullptr, nullptr, 0.0f);
    const Value& modifiers = get(data, "modifier");
    if (modifiers.getType() != Value::Type::NONE) {
        GVModifierFactory::getInstance()->applyModifiers(victim, modifiers, 1, 0,
                                                         GVModifierFactory::kNoArmy, nullptr);
    }
}

void SkillMoveToTargetAndAttack::returnToOrigin() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    if (cursor >= static_cast<int>(targets.size())) {
        GVSkillUnitMoveToTargetAndInstakill::returnToOrigin();
        return;
    }
    playSound(startSound);
    // Hide comes before the call, so the owner is out of sight when appearAtTarget moves it to the
    // next target.
    unit->runAction(engine::Sequence::create(engine::Hide::create(),
                                             engine::CallFunc::create(guardCall([this] { appearAtTarget(); }))));
}

void SkillMoveToTargetAndAttack::returnAfterLastTarget() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    // The step before this one hid the owner, so it has to be shown again. Its old actions are
    // stopped before the closing animation is run on the same unit.
    unit->setVisible(true);
    unit->stopAllActions();
    if (!has(data, "animation_appear_origin")) {
        // The way back of a cancel, whatever the skill's type (a plain
        // cancel of type 0 would leave the owner hidden and out of play).
        cancelActive(true);
        return;
    }
    movement_steps::animateThen(unit, get(data, "animation_appear_origin").asString(),
                                guardCall([this] { finish(); }));
}

// --- Melee combo ---

bool SkillUnitAnimationMeleeCombo::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimationMelee::init(ownerObject, std::move(record))) return false;
    comboSkillId = get(data, "combo_skill_id").asString();
    return true;
}

void SkillUnitAnimationMeleeCombo::finish() {
    // The base finish comes first, so this attack is over before the other skill is triggered.
    GVSkillUnitAnimationMelee::finish();
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    GVUnit* partner = unit->getPartner();
    // In the BlockHeld state the enemy is taken from the skill's current target. It replaces the
    // partner even when that target holds no unit, and then no combo follows.
    if (unit->getBlockType() == GVUnit::BlockHeld && target != nullptr) partner = target->getObject();
    if (partner == nullptr || !partner->isWalkingAndBlocking() || partner->isDead() ||
        partner->getArmyType() == unit->getArmyType()) {
        return;
    }
    GVSkill* combo = unit->getSkill(comboSkillId);
    if (combo != nullptr && !combo->isDummy()) combo->manualTrigger();
}

// --- Range on floor ---

bool SkillUnitAnimationRangeOnFloor::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimationRange::init(ownerObject, std::move(record))) return false;
    castBlocked = boolOr(data, "cast_blocked", false);
    return true;
}

// A melee block holds the shot back unless "cast_blocked" allows it.
bool SkillUnitAnimationRangeOnFloor::canStart() { return canStartShot(!castBlocked); }

// Makes a target out of a bare position on the unit's own lane. The old targets stay untouched
// until a node has passed every check, so a false result changes nothing in the skill.
bool SkillUnitAnimationRangeOnFloor::findTargetsInScene() {
    GVUnit* unit = unitOf(this);
    GVLayerEntities* layer = GVLayerEntities::current();
    if (unit == nullptr || layer == nullptr) return false;
    const gvDataPath place = unit->getPathPosition(true, 0);
    if (!place.isValid()) return false;
    const int nearest = intOr(data, "nodes_range_min", 0);
    const int farthest = intOr(data, "nodes_range_max", 0);
    // The random part is cut down to a whole number of nodes: from node 10, with a range of 3 to 8
    // and a draw of 0.5, the result is 10 + 3 + 2 = 15.
    const int node =
        place.node + nearest + engine::truncateSaturating<int>(GVUtils::randomUnit() * static_cast<float>(farthest - nearest));
    if (layer->isPathNodeBlocked(place.path, node, false)) return false;
    std::shared_ptr<GVPath> path = layer->getPath(place.path);
    GVLanePtr nodes = path ? path->getLane(place.subpath) : nullptr;
    if (!nodes || node < 0 || node >= static_cast<int>(nodes->size())) return false;
    GVTarget* point = GVTarget::createWithPosition((*nodes)[static_cast<size_t>(node)], false);
    if (point == nullptr) return false;
    // The point becomes both the only list entry and the current target, so code that reads either
    // of them finds it.
    targets.clear();
    addTarget(point);
    setTarget(point);
    return true;
}
