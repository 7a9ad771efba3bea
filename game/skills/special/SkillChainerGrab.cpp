/*
 * Throws a chain at a distant enemy, hurts it, drags it next to the hero and starts a melee block
 * between the two. canStart() picks the target, execAction() takes it out of play and queues the
 * pull, and finish() gives it back and opens the fight. The flag targetGrabbed records that an
 * enemy is being held; finish() and releaseToPath() both test it before undoing the hold and then
 * clear it. Cancelling and the hero's death go through releaseToPath(), which sends the enemy back
 * to its path instead of into a block.
 */
#include "game/skills/special/SkillChainerGrab.h"

#include <cmath>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/SpecialSkillReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillChainerGrab)

namespace {

constexpr float kTargetPrediction = 0.7f;
constexpr float kDegreesPerRadian = 57.29578f;
const Vec2 kChainOffset(15.0f, 5.0f);
const Vec2 kChainAnchor(0.03f, 0.5f);

GVUnit* asUnit(GVGameObject* object) { return dynamic_cast<GVUnit*>(object); }

void playMap(GVSkill* skill, const ValueMap& record, const char* key) {
    const Value& sound = get(record, key);
    if (skill_record::isMap(sound)) skill->playSound(sound.asValueMap());
}

}  // namespace

SkillChainerGrab::~SkillChainerGrab() {
    // The skill holds the chain only weakly and the entities layer keeps it alive, so it has to be
    // taken off the stage explicitly.
    if (GVGameObject* chain = chainObject.get()) chain->removeFromParent();
}

bool SkillChainerGrab::canStart() {
    GVUnit* self = asUnit(getOwner());
    // A hero already engaged in a fight does not start a grab.
    if (!GVSkill::canStart() || self == nullptr || self->isEngaged()) return false;
    return findTargets();
}

bool SkillChainerGrab::isValidTarget(GVUnit* unit) {
    GVGameObject* self = getOwner();
    if (self == nullptr || !GVSkill::isValidTarget(unit)) return false;
    if (unit->isStunned() || !unit->canBeBlocked() || !unit->canBeTargeted()) return false;
    if (unit->isInPathMargin()) return false;
    return GVUtils::isInsideRange(self->getPosition(), unit->getPosition(), kMinimumDistance,
                                  static_cast<float>(intOr(data, "range", 0)), Vec2());
}

void SkillChainerGrab::start() {
    GVSkillUnitAnimation::start();
    playMap(this, data, "hook_release");
    GVUnit* self = asUnit(getOwner());
    if (self != nullptr && target != nullptr) {
        const Vec2 at = target->getPosition();
        self->faceTowards(false, at.x, at.y);
    }
    // Nothing is held until execAction() succeeds, so a cast that ends earlier has no enemy to
    // release.
    targetGrabbed = false;
}

GVUnit* SkillChainerGrab::grabbedUnit() const {
    return target != nullptr ? target->getObject() : nullptr;
}

void SkillChainerGrab::throwChain() {
    GVGameObject* self = getOwner();
    if (self == nullptr || target == nullptr) return;
    GVGameObject* chain = chainObject.get();
    if (chain == nullptr) {
        chain = GVGameObject::create();
        if (chain == nullptr) return;
        chain->loadAnimationsFromData("chainer_chain_animations.plist");
        chain->setAnchorPoint(kChainAnchor);
        GVStage* scene = GVStage::current();
        if (scene == nullptr) return;
        scene->addToEntitiesLayer(chain, 0);
        chainObject = chain;
    }
    target->update(kTargetPrediction);
    const bool flipped = self->isFlippedX();
    // The hand offset is mirrored with the hero: from (100, 200) the chain starts at (115, 205),
    // or at (85, 205) when flipped.
    const Vec2 start = self->getPosition() + Vec2(flipped ? -kChainOffset.x : kChainOffset.x, kChainOffset.y);
    chain->setPosition(start);
    chain->setFlippedY(flipped);
    // Stops what is left of the previous throw; its pending hideChain() would otherwise blank the
    // chain in the middle of this one.
    chain->stopAllActions();
    if (engine::Action* run = chain->createAnimateAction("run")) chain->runAction(run);
    const Vec2 hit = target->getHitPosition();
    // Stretches the sprite from the hand to the hit point, taking 115 as its unscaled length: a
    // distance of 230 gives a scale of 2.
    chain->setScaleX(hit.distance(start) / kChainLength);
    Vec2 d = start - hit;
    d.normalize();
    float a = std::atan2(d.y, d.x);
    a = std::atan2(std::sin(a), std::cos(a));
    // The angle is that of the vector from the hit point back to the hand. A target straight to
    // the left gives 0 degrees and so a rotation of 180; one straight above gives -90 and so 270.
    chain->setRotation(180.0f - a * kDegreesPerRadian);
    chain->setVisible(true);
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(kHookDelay)};
    special_skill::appendTimed(steps, chain->createAnimateAction("hook"));
    steps.push_back(engine::CallFunc::create(guardCall([this] { hideChain(); })));
    chain->runAction(engine::Sequence::create(steps));
}

void SkillChainerGrab::spawnParticle() {
    if (target == nullptr) return;
    target->update(kTargetPrediction);
    const Value& particle = get(data, "particle");
    if (skill_record::isMap(particle)) {
        melee_effects::place(melee_effects::resolve(particle, level), target->getHitPosition());
    }
}

void SkillChainerGrab::execAction() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    GVUnit* unit = grabbedUnit();
    // The target died or left before the hook landed. The throw still plays if a target record
    // remains, but nobody is held or hurt.
    if (target == nullptr || unit == nullptr || !target->isTargetAlive()) {
        throwChain();
        playMap(this, data, "hook_hit");
        targetGrabbed = false;
        return;
    }
    unit->runIdleAnimation();
    // From here until finish() or releaseToPath() the enemy is inactive and cannot use skills, so
    // each path that ends the hold must restore both.
    unit->setCanUseSkills(false);
    unit->deactivate(false);
    unit->setRejoinPath(true);
    unit->faceTowards(false, self->getPositionX(), self->getPositionY());

    targetGrabbed = true;
    throwChain();
    playMap(this, data, "hook_hit");
    const int damage = GVUtils::randomInt(intOr(data, "damage_min", 0), intOr(data, "damage_max", 0));
    unit->receiveDamage(damage, intOr(data, "damage_type", 0), 0, nullptr, nullptr, 0.0f);
    // A target killed by the hit is not pulled. targetGrabbed stays set, which is why the release
    // code also tests isDead().
    if (unit->isDead()) return;

    auto* hero = asUnit(self);
    // The enemy stops on the side it came from, at the sum of both block distances. With the hero
    // at x 300 and distances of 20 and 15 it lands at 265 from the left, or at 335 from the right.
    const int offset = (hero != nullptr ? hero->getBlockXPosition() : 0) + unit->getBlockXPosition();
    const float x = unit->getPositionX() <= self->getPositionX() ? self->getPositionX() - offset
                                                                 : self->getPositionX() + offset;
    const Vec2 destination(x, self->getPositionY());
    unit->setDestination(destination);
    // The same delay precedes the "hook" animation in throwChain(), so the pull begins with it and
    // ends at 0.366 + 0.266 = 0.632 seconds.
    auto* pull = engine::Sequence::create(engine::DelayTime::create(kHookDelay),
                                          engine::MoveTo::create(kPullTime, destination));
    pull->setTag(kPullTag);
    unit->runAction(pull);
    const auto particle = [this] { return engine::CallFunc::create(guardCall([this] { spawnParticle(); })); };
    // Four bursts at 0.366, 0.456, 0.546 and 0.636 seconds, so they follow the enemy along the
    // pull. They carry the pull's tag so that both sequences can be stopped together.
    auto* sparks = engine::Sequence::create(
        engine::DelayTime::create(kHookDelay), particle(), engine::DelayTime::create(kParticleSpacing),
        particle(), engine::DelayTime::create(kParticleSpacing), particle(),
        engine::DelayTime::create(kParticleSpacing), particle());
    sparks->setTag(kPullTag);
    unit->runAction(sparks);
}

void SkillChainerGrab::hideChain() {
    if (GVGameObject* chain = chainObject.get()) chain->setVisible(false);
}

void SkillChainerGrab::finish() {
    hideChain();
    // Both units are looked up before the base finish() runs, because the block or walk below
    // still needs them after the cast has ended.
    GVUnit* unit = grabbedUnit();
    GVUnit* self = asUnit(getOwner());
    if (unit != nullptr && !unit->isDead() && targetGrabbed) {
        // The enemy has to be back in play before startBlock() below engages it.
        unit->activate();
        if (self != nullptr) unit->faceTowards(false, self->getPositionX(), self->getPositionY());
        unit->setCanUseSkills(true);
        targetGrabbed = false;
    }
    // The cast's end may drop the last hold on either unit.
    if (self != nullptr) self->retain();
    if (unit != nullptr) unit->retain();
    GVSkillUnitAnimation::finish();
    if (self != nullptr) {
        if (unit != nullptr && !unit->isDead()) {
            // The block walk takes the hero to its enemy; walking home now
            // would drop the fight it has just begun.
            self->startBlock(unit);
        } else {
            self->walkOnPath(25, 0, false, 50, false, false);
        }
    }
    if (unit != nullptr) unit->release();
    if (self != nullptr) self->release();
}

void SkillChainerGrab::releaseToPath() {
    hideChain();
    GVUnit* unit = grabbedUnit();
    if (unit != nullptr && !unit->isDead() && targetGrabbed) {
        // A pull still running would keep moving the enemy towards the hero while it tries to walk
        // back to its path.
        unit->stopAllActionsByTag(kPullTag);
        unit->activate();
        unit->setRejoinPath(true);
        unit->setCanUseSkills(true);
        unit->walkOnPath(25, 0, true, 50, false, false);
        // Clearing the flag makes a second call skip the enemy, as when a cancel is followed by
        // the hero's death.
        targetGrabbed = false;
    }
    if (GVUnit* self = asUnit(getOwner()); self != nullptr && !self->isDead()) {
        self->walkOnPath(25, 0, false, 50, false, false);
    }
}

void SkillChainerGrab::cancelActiveCustom() {
    GVSkillUnitAnimation::cancelActiveCustom();
    releaseToPath();
}

bool SkillChainerGrab::forceCancel() {
    const bool cancelled = GVSkill::forceCancel();
    // A refused cancel leaves the cast running, so the enemy must stay held.
    if (cancelled) releaseToPath();
    return cancelled;
}

bool SkillChainerGrab::onDeath(bool flag) {
    // A hero that dies while it holds its enemy lets it go back to its path.
    releaseToPath();
    return GVSkillUnitAnimation::onDeath(flag);
}
