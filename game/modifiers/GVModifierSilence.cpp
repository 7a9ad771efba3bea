#include "game/modifiers/GVModifierSilence.h"

#include "game/gameplay/GVGameObject.h"

bool GVModifierSilence::init(GVGameObject* targetObject, engine::ValueMap data,
                             GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    if (GVGameObject* object = target) {
        const int32_t before = object->getSilenceCount();
        object->setSilenceCount(before + 1);
        if (before == 0) object->silenceSkills();
    }
    return true;
}

void GVModifierSilence::remove() {
    GVGameObject* object = target;
    if (!removed && object != nullptr) {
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
    GVModifier::remove();
}
