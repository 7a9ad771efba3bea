#include "game/modifiers/GVModifierStun.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "game/modifiers/GVModifierHooks.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/core/ShaderController.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

namespace {

constexpr const char* kFreezeShader = "shaders/freeze.frag";

// Swings the unit between +2.5 and -2.5 degrees until it is stopped.
void runWobble(GVUnit* unit) {
    auto* swing = engine::RepeatForever::create(engine::Sequence::create(
        {engine::RotateBy::create(0.666f, -5.0f), engine::RotateBy::create(0.666f, 5.0f)}));
    swing->setTag(GVModifierStun::kWobbleTag);
    unit->runAction(swing);
}

}  // namespace

bool GVModifierStun::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    rotate = has(workingData, "rotate_unit") ? get(workingData, "rotate_unit").asBool() : true;
    pause = get(workingData, "pause_unit").asBool();
    firstFrameWalk = get(workingData, "first_frame_walk").asBool();
    rotationAction = nullptr;
    startStun();
    return true;
}

void GVModifierStun::startStun() {
    GVUnit* u = unit.get();
    if (u == nullptr) return;
    stunApplied = true;
    if (has(workingData, "start_sound")) {
        playEffectSound(modifier_values::mapOf(get(workingData, "start_sound")), u);
    }
    const int before = u->getStunCounter();
    u->setStunCounter(before + 1);
    const int direction = u->getWalkAnimationDirection();
    if (before == 0) {
        // A blocked enemy keeps its blocker; a soldier on its way to a fight
        // gives the fight up.
        if (u->getBlockType() != 1 && !u->isInMelee(false)) {
            GVModifierHooks& hooks = GVModifierHooks::get();
            if (hooks.releaseBlock) hooks.releaseBlock(u);
        }
        u->setCanUseSkills(false);
        u->cancelAllSkills(true);
        u->stopWalking();
    }
    if (pause) {
        const int paused = u->getPauseCounter();
        u->setPauseCounter(paused + 1);
        if (paused == 0) {
            if (firstFrameWalk) u->playWalkAnimation(direction);
            u->engine::Node::pause();
        }
    } else if (u->getStunCounter() == 1) {
        u->runIdleAnimation();
    }
    if (rotate) {
        const int rotating = u->getRotateCounter();
        u->setRotateCounter(rotating + 1);
        if (rotating == 0) {
            // The first tilt swings halfway; the wobble then swings fully
            // either way. The call holds the unit, not this stun, which may
            // end before the tilt does.
            auto* tilt =
                engine::Sequence::create({engine::RotateBy::create(0.333f, 2.5f),
                                          engine::CallFunc::create([u] { runWobble(u); })});
            tilt->setTag(kWobbleTag);
            u->runAction(tilt);
            rotationAction = tilt;
        }
    }
    if (has(workingData, "add_custom_fill"))
        u->setStateValue(get(workingData, "add_custom_fill").asString(), 1);
}

void GVModifierStun::startWobble() {
    GVUnit* u = unit.get();
    if (!rotate || u == nullptr) return;
    runWobble(u);
    rotationAction = u->getActionByTag(kWobbleTag);
}

void GVModifierStun::endStun() {
    GVUnit* u = unit.get();
    if (u == nullptr || !stunApplied) return;
    stunApplied = false;
    u->setStunCounter(u->getStunCounter() - 1);
    if (rotate) {
        const int rotating = u->getRotateCounter() - 1;
        u->setRotateCounter(rotating);
        if (rotating == 0) {
            // Whichever stun started the wobble, the tilt or the swing runs
            // under the one tag.
            while (u->getActionByTag(kWobbleTag) != nullptr) u->stopActionByTag(kWobbleTag);
            u->setRotation(0.0f);
        }
    }
    rotationAction = nullptr;
    if (pause) {
        const int paused = u->getPauseCounter() - 1;
        u->setPauseCounter(paused);
        if (paused == 0) u->engine::Node::resume();
    }
    // A unit that died keeps its skills off; its custom fill is cleared even
    // so, or a hero revived later would read as stunned for good.
    if (u->getStunCounter() == 0 && !u->isDead()) u->setCanUseSkills(true);
    if (has(workingData, "add_custom_fill"))
        u->setStateValue(get(workingData, "add_custom_fill").asString(), 0);
}

void GVModifierStun::remove() {
    if (!removed) endStun();
    GVModifier::remove();
}

// --- Freeze ---

bool GVModifierFreeze::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifierStun::init(targetObject, std::move(data), sourceObject)) return false;
    mixAmount = 0.0f;
    if (GVUnit* u = unit.get()) {
        ShaderController* controller = u->getShaderController();
        freezeTexture =
            controller != nullptr ? controller->createShaderTexture(kFreezeShader, 0) : nullptr;
        if (freezeTexture != nullptr)
            controller->setShaderUniform("freezeMixAmount", mixAmount, freezeTexture);
    }
    return true;
}

void GVModifierFreeze::update() {
    GVModifierStun::update();
    mixAmount = static_cast<float>(
        std::min(static_cast<double>(kMaxMix), static_cast<double>(mixAmount) + lastDelta * 1.5));
    GVUnit* u = unit.get();
    if (freezeTexture != nullptr && u != nullptr && u->hasShaderController()) {
        u->getShaderController()->setShaderUniform("freezeMixAmount", mixAmount, freezeTexture);
    }
}

void GVModifierFreeze::dropFreezeTexture() {
    engine::RenderTexture* texture = freezeTexture;
    freezeTexture = nullptr;
    GVUnit* u = unit.get();
    if (texture == nullptr || u == nullptr || !u->hasShaderController()) return;
    u->getShaderController()->removeShaderTexture(texture, 0, false);
}

void GVModifierFreeze::customRemove() {
    // The base's end may remove this modifier, and with it the last
    // reference to it.
    retain();
    GVModifierStun::customRemove();
    dropFreezeTexture();
    release();
}

void GVModifierFreeze::removeFx() {
    GVModifierStun::removeFx();
    dropFreezeTexture();
}
