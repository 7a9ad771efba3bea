/*
 * Runs a strike as a chain of actions on the owner: start hides it, appearAtTarget shows it beside
 * the victim, killTarget fires during that animation, returnToOrigin hides it again and
 * reappearAtOrigin ends in finish. Each step schedules the next, so a step that schedules nothing
 * would leave the owner deactivated. The origin, the earlier holder state and the detached flag
 * are kept between the steps, so that both the normal return and a cancel can restore the owner.
 */
#include "game/skills/unit/GVSkillUnitMoveToTargetAndInstakill.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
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
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitMoveToTargetAndInstakill)

GVUnit* GVSkillUnitMoveToTargetAndInstakill::ownerAsUnit() const { return movement_steps::unitOf(this); }

bool GVSkillUnitMoveToTargetAndInstakill::canStart() {
    return GVSkill::canStart() && findTargets();
}

bool GVSkillUnitMoveToTargetAndInstakill::isValidTarget(GVUnit* unit) {
    GVGameObject* self = getOwner();
    if (self == nullptr || !GVSkill::isValidTarget(unit)) return false;
    const float reach = static_cast<float>(std::max(0, intOr(data, "range", 0)));
    // The reach is tested against a predicted position, not the current one, since the victim can
    // walk on while the owner is vanishing.
    return GVUtils::isInsideRange(self->getTargetPosition(), unit->predictPosition(true, 8.0f, 0.7f),
                                  0.0f, reach, Vec2::ZERO);
}

void GVSkillUnitMoveToTargetAndInstakill::vanishThen(const char* animationKey,
                                                     std::function<void()> next) {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    std::vector<engine::FiniteTimeAction*> steps;
    // A missing animation is left out of the sequence; the hide and the callback still run, so the
    // cycle goes on.
    if (has(data, animationKey)) {
        if (auto* animate = dynamic_cast<engine::FiniteTimeAction*>(
                self->createAnimateAction(get(data, animationKey).asString()))) {
            steps.push_back(animate);
        }
    }
    steps.push_back(engine::Hide::create());
    if (has(data, "delay_to_appear")) {
        steps.push_back(engine::DelayTime::create(skill_record::floatOr(data, "delay_to_appear", 0.0f)));
    }
    steps.push_back(engine::CallFunc::create(guardCall(std::move(next))));
    self->runAction(engine::Sequence::create(steps));
}

void GVSkillUnitMoveToTargetAndInstakill::start() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    // Deactivation lasts until finish or cancelActiveCustom calls activate.
    unit->deactivate(skill_record::boolOr(data, "do_zeroing", false));
    GVSkill::start();
    detached = false;
    // The holder state and the position must be read before showAt detaches the unit, because the
    // return is rebuilt from them.
    wasFree = !unit->isAttachedToHolder();
    origin = unit->getPosition();
    vanishThen("animation_move", [this] { appearAtTarget(); });
}

Vec2 GVSkillUnitMoveToTargetAndInstakill::placeBeside(GVUnit* unit, int offset) {
    GVGameObject* self = getOwner();
    // With "offset" 10, a block position of 20 and a victim at x 300, the owner stands at 270, or
    // at 330 when the victim is mirrored; y is the victim's own.
    const float side = static_cast<float>(offset + unit->getBlockXPosition());
    const bool mirrored = unit->isFlippedX();
    self->setFlippedX(mirrored);
    const Vec2 at = unit->getPosition();
    return Vec2(mirrored ? at.x + side : at.x - side, at.y);
}

void GVSkillUnitMoveToTargetAndInstakill::showAt(const Vec2& point) {
    GVUnit* unit = ownerAsUnit();
    unit->detachFromParent();
    detached = true;
    unit->setPosition(point);
    unit->setVisible(true);
}

void GVSkillUnitMoveToTargetAndInstakill::appearAtTarget() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    // The victim may have died while the owner was vanishing, so it is checked again. In that case
    // the owner was never detached or moved, and showing it again is enough.
    GVUnit* victim = target != nullptr && target->isTargetAlive() ? target->getObject() : nullptr;
    if (victim == nullptr) {
        unit->setVisible(true);
        movement_steps::animateThen(unit, get(data, "animation_appear_origin").asString(),
                                    guardCall([this] { finish(); }));
        return;
    }
    const Value& modifiers = get(data, "modifier");
    if (modifiers.getType() != Value::Type::NONE) {
        GVModifierFactory::getInstance()->applyModifiers(victim, modifiers, 1, 0,
                                                         GVModifierFactory::kNoArmy, nullptr);
    }
    showAt(placeBeside(victim, intOr(data, "offset", 0)));
    if (skill_record::isMap(get(data, "sound_kill"))) playSound(get(data, "sound_kill").asValueMap());

    auto* appear = dynamic_cast<engine::ActionInterval*>(
        unit->createAnimateAction(get(data, "animation_appear").asString()));
    // A zero-length delay takes the place of a missing animation, because the kill and the return
    // are both callbacks of this action.
    if (appear == nullptr) appear = engine::DelayTime::create(0.0f);
    unit->runAction(GVUtils::createAnimateWithCallbacks(
        appear, guardCall([this] { returnToOrigin(); }), guardCall([this] { killTarget(); }),
        skill_record::floatOr(data, "kill_time", 0.0f)));
}

void GVSkillUnitMoveToTargetAndInstakill::killTarget() {
    // The victim can also die or leave between the appearance and the kill time; the owner still
    // returns as usual.
    if (target == nullptr || !target->isTargetAlive()) return;
    if (GVUnit* victim = target->getObject()) victim->instakill(true, true, nullptr);
}

void GVSkillUnitMoveToTargetAndInstakill::returnToOrigin() {
    playSound(startSound);
    vanishThen("animation_return", [this] { reappearAtOrigin(); });
}

void GVSkillUnitMoveToTargetAndInstakill::reattach() {
    GVUnit* unit = ownerAsUnit();
    // Only a unit that stood on a holder and was really taken off it goes back. The detached flag
    // is cleared later, by finish or cancelActiveCustom.
    if (unit != nullptr && !wasFree && detached) unit->attachToParentPoint("");
}

void GVSkillUnitMoveToTargetAndInstakill::reappearAtOrigin() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    // The unit goes back on its holder before its position is set, since the origin was recorded
    // while it stood there.
    reattach();
    unit->setPosition(origin);
    unit->setVisible(true);
    movement_steps::animateThen(unit, get(data, "animation_appear_origin").asString(),
                                guardCall([this] { finish(); }));
}

void GVSkillUnitMoveToTargetAndInstakill::finish() {
    if (GVUnit* unit = ownerAsUnit()) unit->activate();
    detached = false;
    GVSkill::finish();
}

// Restores in one go what the remaining steps would have done. The detached flag is cleared last,
// because reattach reads it.
void GVSkillUnitMoveToTargetAndInstakill::cancelActiveCustom() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    reattach();
    unit->setPosition(origin);
    unit->setVisible(true);
    unit->activate();
    detached = false;
}
