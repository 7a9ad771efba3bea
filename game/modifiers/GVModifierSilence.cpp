/*
 * Takes one share of the target's silence count at the start and gives it back at the end, with
 * `silencing` telling whether the share is held. Whether the end comes through customRemove,
 * through remove or through both, lowerSilence returns the share just once. The optional hiding
 * and showing run beside this as delayed actions on the target.
 */
#include "game/modifiers/GVModifierSilence.h"

#include "engine/2d/ActionInterval.h"
#include "game/core/GVGameObject.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"

using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

bool GVModifierSilence::init(GVGameObject* targetObject, ValueMap data,
                             GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    silenceTarget();
    hideSettings = modifier_values::mapOf(get(workingData, "hide"));
    if (!hideSettings.empty() && target != nullptr) {
        GVGameObject* object = target;
        const float delay = get(hideSettings, "hide_delay").asFloat();
        // The call captures the target and not this modifier, so it does not depend on the
        // modifier still being there when the delay ends.
        engine::Action* hide =
            GVUtils::createDelayedCall([object] { object->setVisible(false); }, delay);
        hide->setTag(kHideTag);
        object->runAction(hide);
    }
    return true;
}

void GVModifierSilence::raiseSilenceCount(GVGameObject* object) {
    const int32_t before = object->getSilenceCount();
    object->setSilenceCount(before + 1);
    if (before == 0) object->silenceSkills();
}

void GVModifierSilence::silenceTarget() {
    GVGameObject* object = target;
    if (silencing || object == nullptr) return;
    silencing = true;
    raiseSilenceCount(object);
}

void GVModifierSilence::lowerSilence() {
    GVGameObject* object = target;
    if (!silencing || object == nullptr) return;
    silencing = false;
    lowerSilenceCount(object);
}

// With two silences the count goes 2, 1, 0, and the skills are released only on the step from 1 to
// 0.
void GVModifierSilence::lowerSilenceCount(GVGameObject* object) {
    const int32_t before = object->getSilenceCount();
    if (before <= 0) {
        // The count went wrong somewhere; put it straight and let the skills
        // speak.
        object->setSilenceCount(0);
        object->unsilenceSkills();
        return;
    }
    object->setSilenceCount(before - 1);
    if (before == 1) object->unsilenceSkills();
}

void GVModifierSilence::customRemove() {
    // A missing key counts as true. When it is false, the silence holds past the end of the
    // duration until remove gives it back.
    const bool onFinish = has(workingData, "remove_on_finish_loop")
                              ? get(workingData, "remove_on_finish_loop").asBool()
                              : true;
    if (onFinish) lowerSilence();
    if (!hideSettings.empty() && target != nullptr) {
        GVGameObject* object = target;
        // A hiding still to come would outlast the showing.
        object->stopActionByTag(kHideTag);
        const float delay = get(hideSettings, "show_delay").asFloat();
        object->runAction(
            GVUtils::createDelayedCall([object] { object->setVisible(true); }, delay));
    }
    // The base comes last because its end may remove this modifier, and the steps above still read
    // its settings.
    GVModifier::customRemove();
}

void GVModifierSilence::remove() {
    if (!removed && target != nullptr) {
        target->setStateValue("canBeSilenced", 1);
        lowerSilence();
    }
    GVModifier::remove();
}
