/*
 * Implements two modifiers that draw their target through a shader. The tower block switches off
 * the tower's actions and skills, and ends by its duration or by enough touches; customRemove then
 * starts a timer on the tower for the delayed unblocking, while remove can free the tower
 * directly. The hit flash gets a texture from the target's shader controller, feeds it the elapsed
 * time and hands it back at the end. In both, customRemove and removeFx can each reach the shader
 * clean-up, so that step clears its own marker first and runs once.
 */
#include "game/modifiers/GVModifierTowerBlock.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/RenderTexture.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/Vec3.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/core/ShaderController.h"
#include "game/modifiers/GVModifiedTower.h"
#include "game/uikit/GVUtils.h"

using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

namespace {

constexpr const char* kFreezeShader = "shaders/freeze.frag";
constexpr const char* kFlashShader = "shaders/hitFlashShader.frag";
constexpr float kMaxFreezeMix = 0.65f;

// Undoes the two switches that init turns off. Both the timer and remove may call it.
void unblockTower(GVGameObject* tower, GVModifiedTower* side) {
    side->setCanAct(true);
    tower->setCanUseSkills(true);
}

}  // namespace

// --- Tower block ---

bool GVModifierTowerBlock::init(GVGameObject* targetObject, ValueMap data,
                                GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    GVGameObject* t = tower.get();
    if (t == nullptr) return true;
    GVModifiedTower* side = getTower();
    side->setCanAct(false);
    t->setCanUseSkills(false);
    t->cancelAllSkills(true);
    if (get(workingData, "force_tower_idle").asBool()) side->runIdleAnimation();
    touches = 0;
    unblocking = false;
    towerShaderApplied = false;
    mixAmount = 0.0f;
    // The node exists to carry the delayed unblocking. As a child of the tower it can go on
    // running after this modifier has ended.
    timerNode = engine::Node::create();
    t->addChild(timerNode);
    // A menu already open for this tower would still offer its choices during the block, so it is
    // closed and the selection cleared.
    if (GVStage* scene = GVStage::current();
        scene != nullptr && scene->getMenuObject() == t) {
        scene->hideTowerMenu();
        scene->hideQuickMenu();
        scene->setSelectedObject(nullptr);
    }
    if (get(workingData, "shader").asBool()) {
        if (engine::backend::ProgramState* state =
                GVUtils::createProgramStateFromFile(kFreezeShader)) {
            t->setProgramState(state);
            state->release();
            // Set only when the shader was really made, so that the clean-up does not replace a
            // program this modifier never touched.
            towerShaderApplied = true;
        }
    }
    return true;
}

void GVModifierTowerBlock::update() {
    if (!get(workingData, "shader").asBool()) return;
    // The frost grows by 1.5 a second up to 0.65, which takes about 0.43 s. With steps of 0.1 s it
    // reads 0.15, 0.30, 0.45, 0.60 and then 0.65.
    mixAmount = std::min(kMaxFreezeMix, mixAmount + 1.5f * lastDelta);
    GVGameObject* t = tower.get();
    if (t == nullptr || !towerShaderApplied) return;
    if (engine::backend::ProgramState* state = t->getProgramState()) {
        state->setUniform(state->getUniformLocation("freezeMixAmount"), &mixAmount,
                          sizeof(mixAmount));
    }
}

// Asking is not free of effects: each call counts as a touch while the block can be touched away.
// With "touches_to_remove" at 3, the first two calls return true and the third ends the block and
// returns false. Once `unblocking` is set, touches are no longer counted and the pay menu is not
// shown.
bool GVModifierTowerBlock::allowsSelection() {
    GVGameObject* t = tower.get();
    if (has(workingData, "touches_to_remove") && !unblocking) {
        if (has(workingData, "fx_on_touch") && t != nullptr) {
            const engine::Vec2 at = t->getTargetPosition();
            GVGameObject* fx = makeCommonObject(
                modifier_values::mapOf(get(workingData, "fx_on_touch")), at, nullptr, t);
            engine::Node* layer = GVUtils::getLayerByName("entities");
            if (fx != nullptr && layer != nullptr) layer->addChild(fx);
        }
        if (++touches >= get(workingData, "touches_to_remove").asInt()) {
            // The touch that frees the tower does not select it.
            timed = false;
            customRemove();
            return false;
        }
    }
    if (has(workingData, "pay_to_remove") && !unblocking && t != nullptr) {
        if (GVStage* scene = GVStage::current()) {
            // The menu opens 22 above the tower's position, shifted by the tower's own menu
            // offset.
            const engine::Vec2 at =
                t->getPosition() + engine::Vec2(0.0f, 22.0f) + getTower()->getQuickMenuOffset();
            scene->showQuickMenu(t, modifier_values::mapOf(get(workingData, "quickmenu")), at.x,
                                 at.y);
        }
    }
    return true;
}

void GVModifierTowerBlock::customRemove() {
    // The base's end may drop the last reference, and the shader still has to be restored
    // afterwards.
    retain();
    // Must be set before the base call: a remove that happens inside it reads this flag to decide
    // whether the timer node stays.
    unblocking = true;
    GVGameObject* t = tower.get();
    GVModifiedTower* side = getTower();
    if (timerNode != nullptr && t != nullptr) {
        // The timer outlives the modifier when the end comes first: it
        // unblocks the tower and then leaves it.
        timerNode->runAction(engine::Sequence::create(
            {engine::DelayTime::create(get(workingData, "unblock_delay").asFloat()),
             engine::CallFunc::create([t, side] { unblockTower(t, side); }),
             engine::RemoveSelf::create(true)}));
    }
    GVModifier::customRemove();
    restoreSpriteProgram();
    release();
}

void GVModifierTowerBlock::remove() {
    if (removed) return;
    GVGameObject* t = tower.get();
    if (t != nullptr) {
        // With "unblock_before_fx" the freeing is left to the timer; otherwise the tower is freed
        // here, even if the timer has yet to fire.
        if (!get(workingData, "unblock_before_fx").asBool()) unblockTower(t, getTower());
        GVStage* scene = GVStage::current();
        if (has(workingData, "pay_to_remove") && scene != nullptr && scene->getMenuObject() == t) {
            scene->hideQuickMenu();
        }
    }
    // A timer that carries the delayed unblocking finishes it and goes by
    // itself; removing it here would leave the tower blocked for good.
    if (timerNode != nullptr && !unblocking) timerNode->removeFromParentAndCleanup(true);
    // The node removes itself when its sequence ends, so the pointer is not kept.
    timerNode = nullptr;
    GVModifier::remove();
}

void GVModifierTowerBlock::removeFx() {
    GVModifier::removeFx();
    restoreSpriteProgram();
}

void GVModifierTowerBlock::restoreSpriteProgram() {
    if (!towerShaderApplied) return;
    towerShaderApplied = false;
    GVGameObject* t = tower.get();
    if (t == nullptr) return;
    // Puts the built-in textured, coloured program back in place of the frost. The reference that
    // comes with `new` is given up once the tower has the state.
    auto* state =
        new engine::backend::ProgramState(engine::backend::ProgramCache::getBuiltinProgram(
            engine::backend::ProgramType::POSITION_TEXTURE_COLOR));
    t->setProgramState(state);
    state->release();
}

// --- Hit flash ---

bool ModifierFlashHit::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    // Kept in a field because the texture must be removed under the same priority it was created
    // with.
    priority = engine::truncateSaturating<int>(get(workingData, "priority").asFloat());
    // Without a target, a controller or a texture the modifier still runs, just with no flash to
    // show.
    if (target == nullptr) return true;
    ShaderController* controller = target->getShaderController();
    if (controller == nullptr) return true;
    flashTexture = controller->createShaderTexture(kFlashShader, priority);
    if (flashTexture == nullptr) return true;
    // Falls back only when the key is absent; a 0 written in the data stays 0.
    auto readOr = [this](const char* key, float fallback) {
        return has(workingData, key) ? get(workingData, key).asFloat() : fallback;
    };
    engine::Vec3 colour(1.0f, 1.0f, 1.0f);
    // White is replaced as a whole: a given colour supplies all three channels.
    if (has(workingData, "color")) {
        const ValueMap& c = modifier_values::mapOf(get(workingData, "color"));
        colour = engine::Vec3(get(c, "red").asFloat(), get(c, "green").asFloat(),
                              get(c, "blue").asFloat());
    }
    controller->setShaderUniform("u_time", elapsed, flashTexture);
    controller->setShaderUniform("u_duration", readOr("duration", 1.0f), flashTexture);
    controller->setShaderUniform("u_startFull", readOr("start_full", 1.0f), flashTexture);
    controller->setShaderUniform("u_percentage", readOr("percentage", 1.0f), flashTexture);
    controller->setShaderUniform("u_color", colour, flashTexture);
    return true;
}

void ModifierFlashHit::update() {
    // The time advances even when there is no texture to receive it.
    elapsed += lastDelta;
    if (flashTexture != nullptr && target != nullptr && target->hasShaderController()) {
        target->getShaderController()->setShaderUniform("u_time", elapsed, flashTexture);
    }
}

void ModifierFlashHit::dropFlashTexture() {
    engine::RenderTexture* texture = flashTexture;
    // Cleared before anything else, so a second call finds null and cannot release the texture
    // twice.
    flashTexture = nullptr;
    if (texture == nullptr || target == nullptr || !target->hasShaderController()) return;
    // Kept: the caller's reference goes with this autorelease.
    target->getShaderController()->removeShaderTexture(texture, priority, true);
    texture->autorelease();
}

void ModifierFlashHit::customRemove() {
    // Holds the modifier through the base's end, since dropFlashTexture still needs its target,
    // texture and priority.
    retain();
    GVModifier::customRemove();
    dropFlashTexture();
    release();
}

void ModifierFlashHit::removeFx() {
    GVModifier::removeFx();
    dropFlashTexture();
}
