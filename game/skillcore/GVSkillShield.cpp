/*
 * Takes damage in place of the owner and hands back what is left over. Hits arrive through
 * absorbUnitDamage, which weighs penetration, or absorbDamage, which checks the damage kind and
 * raises the shield first; both spend points in damageShield, which calls breakShield when none
 * are left. With "tired_time" a break leads through manualTrigger to start, onTired and
 * onTiredEnd, and the points come back full; without it the skill becomes a dummy. doShield builds
 * the bar, effect and listeners once. The walking variant changes when hits count.
 */
#include "game/skillcore/GVSkillShield.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillPlacedObjects.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

constexpr float kEffectFadeTime = 0.3f;
// The shield bar sits this far above the unit's health bar.
constexpr float kBarGap = 4.0f;

// Passes over anything that is not a list and entries that are not strings, so callers need not
// check whether the key exists.
template <typename Visit>
void forEachString(const Value& list, Visit visit) {
    if (!skill_record::isList(list)) return;
    for (const Value& entry : list.asValueVector()) {
        if (entry.getType() == Value::Type::STRING) visit(entry.asString());
    }
}

}  // namespace

GVSkillShield* GVSkillShield::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillShield>(owner, std::move(record));
}

GVSkillShield::GVSkillShield() = default;

GVSkillShield::~GVSkillShield() {
    if (created && bar != nullptr) bar->setVisible(false);
    // The link is cleared only while it still points here, so a shield set on the unit later keeps
    // its place.
    if (GVUnit* unit = ownerAsUnit(); unit != nullptr && unit->getShieldSkill() == this) {
        unit->setShieldSkill(nullptr);
    }
}

// Null when the owner is gone or is not a unit; callers have to allow for both.
GVUnit* GVSkillShield::ownerAsUnit() const {
    return dynamic_cast<GVUnit*>(getOwner());
}

bool GVSkillShield::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // 3, the default, lets absorbDamage take every kind of damage.
    damageType = intOr(data, "damage_type", 3);
    if (skill_record::isMap(get(data, "sound_shield"))) {
        shieldSound = get(data, "sound_shield").asValueMap();
    }
    // Keeps the tick from starting the skill, because a start here means the tired phase, which
    // breakShield asks for itself.
    type = GVSkillTypeManual;
    // With "on_init" false the set-up is left to the first update that finds the skill not a
    // dummy.
    if (boolOr(data, "on_init", true)) doShield();
    return true;
}

// Sets the current points together with the maximum, so each reload also refills the shield.
void GVSkillShield::readPointsForLevel() {
    const int value =
        has(data, "shield_points") ? GVUtils::getIntForLevel(level, get(data, "shield_points")) : 0;
    points = value;
    maxPoints = value;
}

void GVSkillShield::loadLevelValues() {
    GVSkill::loadLevelValues();
    readPointsForLevel();
}

void GVSkillShield::update(float dt) {
    GVSkill::update(dt);
    if (!created && !isDummy()) doShield();
}

// Runs its set-up once. Without an owner it leaves `created` false, so a later update tries again.
void GVSkillShield::doShield() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || created) return;
    if (skill_record::isMap(get(data, "life_bar"))) {
        const ValueMap& style = get(data, "life_bar").asValueMap();
        // The unit's own bar height; a unit without one gets the shield bar
        // at its anchor.
        const Value& unitBar = ownerObject->getData()["life_bar"];
        const float y = skill_record::isMap(unitBar)
                            ? skill_record::get(unitBar.asValueMap(), "y").asFloat()
                            : 0.0f;
        // A unit bar at y 30 puts the shield bar at 34.
        const Vec2 offset = GVUtils::offsetFromAnchor(ownerObject, 0.0f, y + kBarGap);
        const ValueMap customSize = skill_record::isMap(get(style, "custom_size"))
                                        ? get(style, "custom_size").asValueMap()
                                        : ValueMap();
        bar = GVHealthBar::create(maxPoints, points, intOr(style, "size", 0), customSize, offset);
        if (bar != nullptr) {
            // A fill colour is required; without one the bar keeps its own.
            if (skill_record::isMap(get(style, "color")) && bar->getFill() != nullptr) {
                bar->getFill()->setColor(GVUtils::colorFromValueMap(get(style, "color").asValueMap()));
            }
            bar->setColor(skill_record::isMap(get(style, "color_back"))
                              ? GVUtils::colorFromValueMap(get(style, "color_back").asValueMap())
                              : engine::Color3B(0, 0, 0));
            ownerObject->addChild(bar);
            bar->setOpacity(255);
            bar->setVisible(true);
        }
    }
    if (skill_record::isMap(get(data, "effect"))) {
        const engine::Size size = ownerObject->getContentSize();
        effect = makeCommonObject(get(data, "effect").asValueMap(),
                                  Vec2(size.width / 2, size.height / 2), nullptr, nullptr);
        if (effect != nullptr) ownerObject->addChild(effect);
    }
    if (GVUnit* unit = ownerAsUnit()) unit->setShieldSkill(this);
    raiseState = Ready;
    // The callbacks below hold `this`, so the listeners belong to the skill and must not outlive
    // it.
    listeners_ = std::make_unique<GVOwnerEventListeners>();
    // Between "twister_eat" and "twister_release" the shield still takes damage but places no
    // "hit_fx".
    listeners_->listen(ownerObject, "twister_eat",
                       [this](engine::EventCustom*) { hitEffectsOn = false; });
    listeners_->listen(ownerObject, "twister_release",
                       [this](engine::EventCustom*) { hitEffectsOn = true; });
    // The parts unmasked here are masked again by breakShield.
    forEachString(get(data, "invisible_parts"),
                  [ownerObject](const std::string& part) { ownerObject->unmaskBodyPart(part, false); });
    created = true;
}

// Answers the damage left for the unit. A hit of 50 with penetration 0.25 and factor 1 wants 37
// (37.5 cut down); with 30 points left the shield takes 30, breaks, and 20 goes on. A tired or
// empty shield, or penetration 1, lets the whole hit through.
int GVSkillShield::absorbUnitDamage(int amount, float penetration) {
    if (tired || penetration == 1.0f || points == 0) return amount;
    GVUnit* unit = ownerAsUnit();
    const float m = boolOr(data, "affected_by_dmg_multiplier", false) && unit != nullptr
                        ? unit->getReceivedDamageFactor()
                        : 1.0f;
    const int wanted = engine::truncateSaturating<int>(std::trunc((1.0f - penetration) * amount * m));
    // A multiplier above 1 could want more than the hit: the shield takes at
    // most the hit, so the unit never gets negative damage.
    const int absorbed = std::clamp(std::min(points, wanted), 0, std::max(amount, 0));
    damageShield(absorbed);
    return amount - absorbed;
}

int GVSkillShield::absorbDamage(int amount, int kind) {
    // A kind this shield does not cover passes on whole and does not raise it.
    if (damageType != 3 && damageType != kind) return amount;
    if (raiseState != Raised) {
        // A shield that is down rises on the first hit after its cooldown has run below zero;
        // until then hits pass on whole. Raising starts the cooldown again and gives experience,
        // but leaves the points as they are.
        if (cooldownRemaining >= 0.0f) return amount;
        if (bar != nullptr) {
            bar->setVisible(true);
            bar->setOpacity(255);
        }
        fadeEffect(true);
        if (!shieldSound.empty()) playSound(shieldSound);
        raiseState = Raised;
        resetCooldown();
        addExperience();
    }
    // A hit of 12 on 5 points takes 5 and hands back 7. The clamp keeps a negative amount from
    // adding points.
    const int absorbed = std::clamp(amount, 0, std::max(points, 0));
    damageShield(absorbed);
    return amount - absorbed;
}

void GVSkillShield::damageShield(int n) {
    points -= n;
    // Comes before the break, which hides the bar.
    if (bar != nullptr) bar->setHealth(points, true);
    if (points < 1) breakShield();
    if (hitEffectsOn && has(data, "hit_fx")) {
        if (GVUnit* unit = ownerAsUnit()) skill_objects::place(get(data, "hit_fx"), unit->getHitPosition());
    }
}

void GVSkillShield::breakShield() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    // Held: the break may kill the owner, which may drop this skill.
    retain();
    forEachString(get(data, "invisible_parts"),
                  [ownerObject](const std::string& part) { ownerObject->maskBodyPart(part); });
    if (has(data, "armor_lost_fx")) {
        skill_objects::place(get(data, "armor_lost_fx"), ownerObject->getTargetPosition());
    }
    points = 0;
    if (bar != nullptr) bar->setVisible(false);
    fadeEffect(false);
    GVUnit* unit = ownerAsUnit();
    if (unit != nullptr) {
        if (has(data, "anim_walk_prefix")) unit->setWalkPrefix(get(data, "anim_walk_prefix").asString());
        if (has(data, "anim_idle_prefix")) unit->setIdlePrefix(get(data, "anim_idle_prefix").asString());
    }
    forEachString(get(data, "run_unlockable_skills"), [ownerObject](const std::string& id) {
        if (GVSkill* skill = ownerObject->getSkill(id)) skill->applyUnlock();
    });
    // Started directly, so the cooldown, chance and unit conditions of these skills are not asked.
    forEachString(get(data, "run_skills"), [ownerObject](const std::string& id) {
        if (GVSkill* skill = ownerObject->getSkill(id)) skill->start();
    });
    // Comes after the skills above, so that they start while the owner is still alive.
    if (unit != nullptr && boolOr(data, "die_on_shield_lost", false)) {
        unit->die(true, true, false, boolOr(data, "modifiers_on_die", false));
    }
    if (has(data, "tired_time")) {
        // Leads to this class's start, which plays the tired phase. canStart is asked on the way,
        // so its conditions hold for this phase too.
        manualTrigger();
    } else {
        setDummy(true);
    }
    release();
}

void GVSkillShield::fadeEffect(bool in) {
    if (effect == nullptr) return;
    // Also drops the hide at the end of an earlier fade-out, which would otherwise switch off an
    // effect that has just been shown again.
    effect->stopAllActions();
    if (in) {
        effect->setVisible(true);
        effect->runAction(GVFadeIn::create(kEffectFadeTime));
        return;
    }
    // The action belongs to the effect and may run after the skill is gone, so it captures the
    // effect and not `this`.
    GVGameObject* target = effect;
    effect->runAction(engine::Sequence::create(
        {GVFadeOut::create(kEffectFadeTime),
         engine::CallFunc::create([target] { target->setVisible(false); })}));
}

// Stops at the maximum: 80 points of 100 plus 30 give 100.
void GVSkillShield::addShieldPoints(int n) {
    points = std::min(points + n, maxPoints);
    if (bar != nullptr) bar->setHealth(points, true);
}

// Makes `value` both the new maximum and the current points, so the shield is full afterwards.
void GVSkillShield::resetShieldPoints(int value) {
    points = value;
    maxPoints = value;
    if (bar != nullptr) bar->setMaxHealth(value, value);
}

// The shield is full but not raised: absorbDamage has to wait for the restarted cooldown before it
// raises it.
void GVSkillShield::refillShield() {
    resetCooldown();
    points = maxPoints;
    raiseState = Ready;
}

// Plays the tired phase as one sequence on the unit: "toTired", onTired, a wait of "tired_time",
// then onTiredEnd. An animation the unit lacks is left out.
void GVSkillShield::start() {
    // Must come first, as it stops all the owner's actions and would end the sequence built below.
    GVSkill::start();
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    std::vector<engine::FiniteTimeAction*> steps;
    if (auto* toTired = dynamic_cast<engine::FiniteTimeAction*>(unit->createAnimateAction("toTired"))) {
        steps.push_back(toTired);
    }
    // The sequence belongs to the unit and can outlast the skill, hence the guarded calls.
    steps.push_back(engine::CallFunc::create(guardCall([this] { onTired(); })));
    steps.push_back(engine::DelayTime::create(skill_record::floatOr(data, "tired_time", 0.0f)));
    steps.push_back(engine::CallFunc::create(guardCall([this] { onTiredEnd(); })));
    unit->runAction(engine::Sequence::create(steps));
}

void GVSkillShield::onTired() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    if (auto* loop = dynamic_cast<engine::ActionInterval*>(unit->createAnimateAction("tired"))) {
        // Runs beside the waiting sequence, with no end of its own; onTiredEnd stops it.
        unit->runAction(engine::RepeatForever::create(loop));
    }
    // From now on absorbUnitDamage lets every hit through.
    tired = true;
    unit->setStateValue("isTired", 1);
}

void GVSkillShield::onTiredEnd() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    // Ends the endless "tired" loop; it has to come before the new sequence, which it would stop
    // as well.
    unit->stopActions();
    std::vector<engine::FiniteTimeAction*> steps;
    if (auto* toIdle = dynamic_cast<engine::FiniteTimeAction*>(unit->createAnimateAction("toIdle"))) {
        steps.push_back(toIdle);
    }
    steps.push_back(engine::CallFunc::create(guardCall([this] { finish(); })));
    unit->runAction(engine::Sequence::create(steps));
    // Runs at once, while "toIdle" is still playing, so the shield takes damage again before
    // finish ends the turn.
    restoreAfterTired();
}

// Leaves `raiseState` alone, so absorbDamage still follows the state from before the break.
void GVSkillShield::restoreAfterTired() {
    tired = false;
    points = maxPoints;
    if (bar != nullptr) {
        bar->setVisible(true);
        bar->setOpacity(255);
        bar->setHealth(points, false);
    }
    if (GVUnit* unit = ownerAsUnit()) unit->setStateValue("isTired", 0);
}

// A tired phase cut short ends like a completed one, with full points and "isTired" cleared.
void GVSkillShield::cancelActiveCustom() {
    restoreAfterTired();
}

bool GVSkillShield::cancelCustom(bool /*force*/) {
    if (bar != nullptr) bar->setVisible(false);
    fadeEffect(false);
    // Once lowered, absorbDamage must raise the shield again after its cooldown; the points are
    // kept. `WalkInitial` stays as it is.
    if (raiseState == Ready || raiseState == Raised) raiseState = Lowered;
    return true;
}

bool GVSkillShield::onDeath(bool /*flag*/) {
    if (effect != nullptr) effect->setVisible(false);
    if (bar != nullptr) bar->setVisible(false);
    return true;
}

// --- The walking variant ---

GVSkillShieldWalk* GVSkillShieldWalk::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillShieldWalk>(owner, std::move(record));
}

bool GVSkillShieldWalk::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillShield::init(ownerObject, std::move(record))) return false;
    // Set after the base init, whose doShield leaves the state at Ready.
    raiseState = WalkInitial;
    return true;
}

// Reloads the points alone, so a refresh neither restarts the cooldown nor applies the record's
// modifiers again.
void GVSkillShieldWalk::refreshLevelValues() {
    readPointsForLevel();
}

// Outside melee and stun the hit is swallowed whole: 0 is left for the unit and the shield loses
// no points. In melee or while stunned the ordinary rules apply, and a dummy shield stops nothing.
int GVSkillShieldWalk::absorbDamage(int amount, int kind) {
    if (isDummy()) return amount;
    GVUnit* unit = ownerAsUnit();
    if (unit != nullptr && (unit->isInMelee(false) || unit->isStunned())) {
        return GVSkillShield::absorbDamage(amount, kind);
    }
    return 0;
}

// Shows the bar and effect at once, although the state stays Ready and the first counted hit still
// has to raise the shield.
void GVSkillShieldWalk::refillShield() {
    GVSkillShield::refillShield();
    fadeEffect(true);
    if (bar != nullptr) {
        bar->setVisible(true);
        bar->setHealth(points, true);
    }
}
