/*
 * Takes the hero off the stage for one jump and brings it back. start() puts the hero out of play
 * and runs two separate action chains on it: one for take-off, hidden time and landing, the other
 * for the delayed hit. When the take-off ends, execAction() checks the target again and either
 * freezes it or replaces both chains with an immediate landing. finish() and cancelActiveCustom()
 * both go through restoreHero(), so the flags cleared by start() come back on either path.
 */
#include "game/skills/special/SkillHeroBladeRatScreenJumpAttack.h"

#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/SpecialSkillReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(SkillHeroBladeRatScreenJumpAttack)

void SkillHeroBladeRatScreenJumpAttack::loadLevelValues() {
    GVSkillUnitAnimation::loadLevelValues();
    const ValueMap applied = getCustomData();
    // Custom data holding "damage_min" replaces both bounds, and the record's values for the level
    // are then not read.
    if (!applied.empty() && has(applied, "damage_min")) {
        damageMin = get(applied, "damage_min").asInt();
        damageMax = skill_record::intOr(applied, "damage_max", 0);
        return;
    }
    damageMin = special_skill::damageBoundForLevel(data, "damage_min", level);
    damageMax = special_skill::damageBoundForLevel(data, "damage_max", level);
}

// Asked again by execAction() at the end of the take-off, so a target that got into a melee in the
// meantime is refused.
bool SkillHeroBladeRatScreenJumpAttack::isValidTarget(GVUnit* unit) {
    return GVSkillUnitAnimationSpawnObjectOnTarget::isValidTarget(unit) && !unit->isInMelee(false);
}

void SkillHeroBladeRatScreenJumpAttack::start() {
    auto* hero = dynamic_cast<GVUnit*>(getOwner());
    if (hero == nullptr) return;
    GVSkill::start();
    targetHeld = false;

    hero->setActive(false);
    hero->setCanBeSelectedRecursive(false);
    // Saved before it is overwritten: a hero that could not be targeted before the jump must not
    // become targetable by landing.
    savedCanBeTargeted = hero->canBeTargeted();
    hero->setCanBeTargeted(false);
    if (hero->isSelected()) {
        if (GVStage* scene = GVStage::current()) scene->setSelectedObject(nullptr);
        hero->deselect();
    }
    hero->cancelRallyDrag();
    hero->setCanBeMoved(false);
    if (hero->isInMelee(false)) hero->releaseBlock();

    // "duration" counts from the end of the take-off animation, not from the cast: with a take-off
    // of 0.5 seconds and a "duration" of 2, the landing animation begins after 2.5 seconds.
    std::vector<engine::FiniteTimeAction*> jump;
    special_skill::appendTimed(jump, hero->createAnimateAction(get(data, "animation_start").asString()));
    jump.push_back(engine::Hide::create());
    jump.push_back(engine::CallFunc::create(guardCall([this] { execAction(); })));
    jump.push_back(engine::DelayTime::create(skill_record::floatOr(data, "duration", 0.0f)));
    jump.push_back(engine::Show::create());
    special_skill::appendTimed(jump, hero->createAnimateAction(get(data, "animation_end").asString()));
    jump.push_back(engine::CallFunc::create(guardCall([this] { finish(); })));
    hero->runAction(engine::Sequence::create(jump));

    // Runs beside the jump and counts from the cast itself: with a "damage_time" of 1.2 and a
    // take-off of 0.5 seconds, the hit comes 0.7 seconds after the hero is hidden.
    hero->runAction(engine::Sequence::create(
        engine::DelayTime::create(skill_record::floatOr(data, "damage_time", 0.0f)),
        engine::CallFunc::create(guardCall([this] { hitTarget(); }))));
}

void SkillHeroBladeRatScreenJumpAttack::hitTarget() {
    GVUnit* unit = target != nullptr ? target->getObject() : nullptr;
    if (unit == nullptr || unit->isDead()) return;
    unit->receiveDamage(GVUtils::randomInt(damageMin, damageMax), 0, 0, nullptr, getOwner(), 0.0f);
}

void SkillHeroBladeRatScreenJumpAttack::execAction() {
    auto* hero = dynamic_cast<GVUnit*>(getOwner());
    if (hero == nullptr) return;
    GVUnit* unit = target != nullptr ? target->getObject() : nullptr;
    if (unit != nullptr && isValidTarget(unit)) {
        // Set before the target is frozen, so that a cancel from here on knows there is something
        // to release.
        targetHeld = true;
        unit->clearWalkPrefix();
        unit->deactivate(false);
        unit->pause();
        unit->runIdleAnimation();
        GVSkillUnitAnimationSpawnObjectOnTarget::execAction();
        return;
    }
    // Nothing to take: land at once, without the hit.
    hero->stopAllActions();
    // Stopping all actions also dropped the pending hit and the rest of the jump, so this chain
    // has to show the hero and call finish() itself.
    std::vector<engine::FiniteTimeAction*> landing;
    landing.push_back(engine::Show::create());
    special_skill::appendTimed(landing, hero->createAnimateAction(get(data, "animation_end").asString()));
    landing.push_back(engine::CallFunc::create(guardCall([this] { finish(); })));
    hero->runAction(engine::Sequence::create(landing));
}

void SkillHeroBladeRatScreenJumpAttack::releaseTarget() {
    GVUnit* unit = target != nullptr ? target->getObject() : nullptr;
    if (unit == nullptr) return;
    // A target that died while held is resumed but not activated again.
    if (!unit->isDead()) unit->activate();
    unit->resume();
    targetHeld = false;
}

void SkillHeroBladeRatScreenJumpAttack::restoreHero() {
    auto* hero = dynamic_cast<GVUnit*>(getOwner());
    if (hero == nullptr) return;
    hero->setVisible(true);
    hero->setActive(true);
    hero->setCanBeSelectedRecursive(true);
    hero->setCanBeMoved(hero->getData()["can_be_moved"].asBool());
    hero->setCanBeTargeted(savedCanBeTargeted);
}

void SkillHeroBladeRatScreenJumpAttack::finish() {
    if (getOwner() == nullptr) return;
    releaseTarget();
    restoreHero();
    GVSkillUnitAnimation::finish();
}

void SkillHeroBladeRatScreenJumpAttack::cancelActiveCustom() {
    // During the take-off the target is still in play, and resuming it then could lift a pause
    // this skill did not set.
    if (targetHeld) releaseTarget();
    // Unlike the plain cast, a cancelled jump also gets "can_be_moved" back,
    // as the landing gives it: a hero left immovable could never be sent
    // anywhere again.
    restoreHero();
    GVSkillUnitAnimation::cancelActiveCustom();
}
