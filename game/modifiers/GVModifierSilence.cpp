#include "game/modifiers/GVModifierSilence.h"

#include "engine/base/InitAndAutorelease.h"
#include "game/gameplay/GVGameObject.h"

GVModifierSilence* GVModifierSilence::create(const engine::ValueMap& data, GVGameObject* source) {
    return engine::initAndAutorelease(new GVModifierSilence(), [&](GVModifierSilence* modifier) {
        return modifier->init(data, source);
    });
}

void GVModifierSilence::onApply() {
    GVGameObject* object = getObject();
    if (object == nullptr) return;
    const int32_t before = object->getSilenceCount();
    object->setSilenceCount(before + 1);
    if (before == 0) object->silenceSkills();
}

void GVModifierSilence::onEnd() {
    GVGameObject* object = getObject();
    if (object == nullptr) return;
    const int32_t before = object->getSilenceCount();
    if (before <= 0) {
        // The count went wrong somewhere; put it straight and let the
        // skills speak.
        object->setSilenceCount(0);
        object->unsilenceSkills();
    } else {
        object->setSilenceCount(before - 1);
        if (before == 1) object->unsilenceSkills();
    }
    object->setStateValue("canBeSilenced", 1);
}
