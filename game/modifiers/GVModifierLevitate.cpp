#include "game/modifiers/GVModifierLevitate.h"

#include <functional>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierHooks.h"
#include "game/modifiers/GVModifierSilence.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using modifier_values::get;
using modifier_values::has;

namespace {

// The lift, bob and landing run on the unit's linked node, aimed at the unit:
// a "pause_unit" lift pauses the unit's own actions, and the death path stops
// them, either of which would leave the unit afloat and the modifier on it.
void moveUnit(GVUnit* unit, engine::FiniteTimeAction* movement,
              std::function<void()> then = nullptr) {
    engine::Node* runner = unit->getLinkedNode();
    engine::FiniteTimeAction* step = movement;
    if (runner == nullptr) {
        runner = unit;
    } else {
        step = engine::TargetedAction::create(unit, movement);
    }
    if (then) step = engine::Sequence::create({step, engine::CallFunc::create(std::move(then))});
    runner->runAction(step);
}

}  // namespace

// --- Levitation ---

bool GVModifierLevitate::init(GVGameObject* targetObject, ValueMap data,
                              GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    pause = get(workingData, "pause_unit").asBool();
    endAsked = false;
    startLevitation();
    return true;
}

void GVModifierLevitate::startLevitation() {
    GVUnit* u = unit.get();
    if (u == nullptr) return;
    if (!u->isInMelee(false)) {
        GVModifierHooks& hooks = GVModifierHooks::get();
        if (hooks.releaseBlock) hooks.releaseBlock(u);
    }
    u->setCanUseSkills(false);
    u->cancelAllSkills(true);
    u->stopWalking();
    savedCanBeBlocked = u->canBeBlocked();
    savedCanBeTargeted = u->canBeTargeted();
    savedReceivedDamageFactor = u->getReceivedDamageFactor();
    u->setHeld(true);
    u->setCanBeBlocked(false);
    u->setCanBeTargeted(false);
    u->setReceivedDamageFactor(0.0f);
    lifted = true;
    if (pause) {
        u->engine::Node::pause();
    } else {
        u->runIdleAnimation();
    }
    if (engine::Sprite* shadow = u->getShadowSprite()) {
        // The shadow stays on the ground while the unit rises. The unit
        // keeps a reference, so it survives the move.
        shadow->setAnchorPoint(u->getAnchorPoint());
        shadow->setPosition(u->getPosition());
        shadow->removeFromParentAndCleanup(false);
        if (GVStage* scene = GVStage::current()) scene->addDecal(shadow);
        shadow->runAction(engine::ScaleTo::create(1.0f, 1.15f));
    }
    moveUnit(u, engine::MoveBy::create(1.0f, Vec2(0.0f, 14.0f)), [this] { bob(); });
    moveUnit(u, engine::RotateBy::create(1.0f, u->isFlippedX() ? 30.0f : -30.0f));
}

void GVModifierLevitate::bob() {
    GVUnit* u = unit.get();
    if (u == nullptr) return;
    engine::Sprite* shadow = u->getShadowSprite();
    if (!endAsked) {
        moveUnit(u,
                 engine::Sequence::create({engine::MoveBy::create(0.5f, Vec2(0.0f, -4.0f)),
                                           engine::MoveBy::create(0.5f, Vec2(0.0f, 4.0f))}),
                 [this] { bob(); });
        if (shadow != nullptr) {
            shadow->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(0.5f, 1.05f), engine::ScaleTo::create(0.5f, 1.15f)}));
        }
        return;
    }
    moveUnit(u, engine::MoveBy::create(1.0f, Vec2(0.0f, -14.0f)), [this] { land(); });
    moveUnit(u, engine::RotateBy::create(1.0f, u->isFlippedX() ? -30.0f : 30.0f));
    if (shadow != nullptr) shadow->runAction(engine::ScaleTo::create(1.0f, 1.0f));
}

void GVModifierLevitate::remove() {
    if (removed) return;
    // The unit finishes its movement and sinks; land() ends the modifier. A
    // modifier that never lifted anything goes at once.
    if (!lifted || unit.get() == nullptr) {
        GVModifier::remove();
        return;
    }
    endAsked = true;
}

void GVModifierLevitate::land() {
    GVUnit* u = unit.get();
    if (u == nullptr || !lifted) return;
    lifted = false;
    const bool dead = u->isDead();
    if (pause) u->engine::Node::resume();
    // A dead unit gets its flags and its shadow back too, so that a unit that
    // comes back to life is not left untargetable and unhurt; only the
    // return to action is skipped.
    if (!dead) u->setCanUseSkills(true);
    u->setCanBeBlocked(savedCanBeBlocked);
    u->setCanBeTargeted(savedCanBeTargeted);
    u->setReceivedDamageFactor(savedReceivedDamageFactor);
    u->setHeld(false);
    if (!dead) u->resumeOrFacePartner(false);
    if (engine::Sprite* shadow = u->getShadowSprite()) {
        shadow->setAnchorPoint(Vec2::ZERO);
        shadow->setPosition(Vec2::ZERO);
        if (has(u->getData(), "height")) {
            shadow->setAnchorPoint(Vec2(0.5f, 0.5f));
            shadow->setPosition(GVUtils::offsetFromAnchor(u, 0.0f, 0.0f));
        }
        shadow->removeFromParentAndCleanup(false);
        u->addChild(shadow);
    }
    endAsked = false;
    GVModifier::remove();
}

// --- Intimidation ---

bool GVModifierIntimidation::init(GVGameObject* targetObject, ValueMap data,
                                  GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    GVUnit* u = unit.get();
    if (u == nullptr) return true;
    u->setWalkDirection(u->getArmyType() == 0 ? 1 : 0);
    savedCanBeBlocked = u->canBeBlocked();
    u->setCanBeBlocked(false);
    u->cancelAllSkills(false);
    // A share of the silence count: a silence that ends meanwhile leaves the
    // skills quiet until the unit turns back.
    GVModifierSilence::raiseSilenceCount(u);
    if (has(workingData, "speed_factor")) {
        appliedSpeedFactor = get(workingData, "speed_factor").asFloat();
        u->setSpeedFactor(u->getSpeedFactor() * appliedSpeedFactor);
    }
    GVModifierHooks& hooks = GVModifierHooks::get();
    if (hooks.releaseBlock) hooks.releaseBlock(u);
    applied = true;
    return true;
}

void GVModifierIntimidation::update() {
    GVModifier::update();
    GVUnit* u = unit.get();
    if (u != nullptr && u->getWalkDirection() == 1 && u->getNodeIndex() == 0) remove();
}

void GVModifierIntimidation::remove() {
    GVUnit* u = unit.get();
    if (!removed && applied && u != nullptr) {
        applied = false;
        u->setWalkDirection(u->getArmyType() == 1 ? 1 : 0);
        u->setCanBeBlocked(savedCanBeBlocked);
        u->setWalkAnimationDirection(0);
        GVModifierSilence::lowerSilenceCount(u);
        if (appliedSpeedFactor != 0.0f) u->setSpeedFactor(u->getSpeedFactor() / appliedSpeedFactor);
    }
    GVModifier::remove();
}

void GVModifierIntimidation::setupFromData() {
    GVModifier::setupFromData();
    if (has(workingData, "speed_factor")) {
        workingData["speed_factor"] =
            GVUtils::getFloatForLevel(level, get(description, "speed_factor"));
    }
    if (!has(workingData, "stats_data")) return;
    const ValueMap& stats = modifier_values::mapOf(get(workingData, "stats_data"));
    const std::string id = has(workingData, "id") ? get(workingData, "id").asString()
                                                  : get(workingData, "key").asString();
    const auto entry = stats.find(id);
    if (entry == stats.end()) return;
    const ValueMap& overrides = modifier_values::mapOf(entry->second);
    if (!has(overrides, "duration")) return;
    workingData["duration"] = GVUtils::getFloatForLevel(level, get(overrides, "duration"));
    startDuration();
}
