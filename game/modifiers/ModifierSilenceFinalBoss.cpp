/*
 * Runs a silence in two phases. Time is added up until it passes "safe_time"; then update()
 * silences the tower once and plays the closing animations. Before that, touches counted by
 * onTowerTouch() can end the effect early. The tower is given a pointer to this modifier in
 * init(), and remove() takes it back.
 */
#include "game/modifiers/ModifierSilenceFinalBoss.h"

#include "engine/2d/Action.h"
#include "game/core/GVGameObject.h"
#include "game/modifiers/GVModifiedTower.h"
#include "game/modifiers/GVModifierValues.h"

using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

bool ModifierSilenceFinalBoss::init(GVGameObject* targetObject, ValueMap data,
                                    GVGameObject* sourceObject) {
    // The tower is silenced only when the safe time is over, so the silence's
    // own start is skipped.
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    if (GVModifiedTower* t = getTower()) t->setFinalBossSilence(this);
    safeTime = get(workingData, "safe_time").asFloat();
    return true;
}

void ModifierSilenceFinalBoss::update() {
    elapsed += lastDelta;
    if (elapsed <= safeTime || silenced) return;
    silenceTarget();
    silenced = true;
    playCloseAnimations();
}

void ModifierSilenceFinalBoss::playCloseAnimations() {
    // Walks a copy of the list, so effects that come or go meanwhile do not upset the loop.
    for (GVGameObject* object : std::vector<GVGameObject*>(effects.items())) {
        const ValueMap& data = object->getData();
        if (!has(data, "animation_close")) continue;
        object->stopAllActions();
        if (engine::Action* close =
                object->createAnimateAction(get(data, "animation_close").asString())) {
            object->runAction(close);
        }
        if (has(data, "sound_close"))
            playEffectSound(modifier_values::mapOf(get(data, "sound_close")), object);
    }
}

bool ModifierSilenceFinalBoss::onTowerTouch() {
    if (silenced || broken) return false;
    const int before = touchCount++;
    // With "touch_amount" 3 the fourth touch breaks the effect, as before is then 3. The flag goes
    // up before customRemove(), so later touches are ignored.
    if (before >= get(workingData, "touch_amount").asInt()) {
        broken = true;
        customRemove();
    }
    return false;
}

void ModifierSilenceFinalBoss::remove() {
    if (!removed) {
        GVModifiedTower* t = getTower();
        // A newer silence registered on the tower is left in place.
        if (t != nullptr && t->getFinalBossSilence() == this) t->setFinalBossSilence(nullptr);
    }
    GVModifierSilence::remove();
}
