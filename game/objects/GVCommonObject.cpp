#include "game/objects/GVCommonObject.h"

#include <new>

#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

GVCommonObject* GVCommonObject::create(const engine::ValueMap& definition, GVTarget* target,
                                       GVGameObject* source, const engine::Vec2& position) {
    auto* object = new (std::nothrow) GVCommonObject();
    if (object == nullptr) return nullptr;
    if (!object->initWithDefinition(definition, target, source, position)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

GVCommonObject::~GVCommonObject() {
    if (target_) target_->release();
}

bool GVCommonObject::initWithDefinition(const engine::ValueMap& definition, GVTarget* target,
                                        GVGameObject* source, const engine::Vec2& position) {
    if (!initWithData(definition, position)) return false;
    if (target) target->retain();
    target_ = target;
    source_ = source;
    return true;
}

void GVCommonObject::forgetObject(GVGameObject* object) {
    GVGameObject::forgetObject(object);
    if (owner_.is(object)) owner_.reset();
    if (source_.is(object)) source_.reset();
    if (target_) target_->clearIfObject(object);
}

float GVCommonObject::activate(const engine::ValueMap& /*config*/) { return 0.0f; }

void GVCommonObject::onEvent(const std::string& /*name*/) {}
