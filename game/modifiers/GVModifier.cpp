#include "game/modifiers/GVModifier.h"

#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "game/gameplay/GVGameObject.h"

using engine::Value;
using engine::ValueMap;

namespace {

const Value& valueOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? engine::emptyValue : found->second;
}

}  // namespace

GVModifier::~GVModifier() {
    for (engine::Sprite* sprite : effects_) sprite->release();
}

bool GVModifier::init(const ValueMap& data, GVGameObject* source) {
    data_ = data;
    id_ = valueOf(data_, "id").asString();
    key_ = valueOf(data_, "key").asString();
    duration_ = valueOf(data_, "duration").asFloat();
    remaining_ = duration_;
    source_ = source;
    return true;
}

void GVModifier::applyTo(GVGameObject* object) {
    object_ = object;
    object->addModifier(this);
    onApply();
}

void GVModifier::step(float dt) {
    if (ending_) return;
    dt_ = dt;
    if (duration_ > 0.0f) remaining_ -= dt;
    if (duration_ > 0.0f && remaining_ <= 0.0f) {
        customRemove();
    } else {
        onUpdate(dt);
    }
}

void GVModifier::customRemove() {
    ending_ = true;
    endOnce();
    // The effect is over: it leaves its object.
    remove();
}

void GVModifier::remove() {
    if (removed_) return;
    removed_ = true;
    // Held until the end: the object's list may hold the last reference.
    retain();
    endOnce();
    for (engine::Sprite* sprite : effects_) {
        if (sprite->getParent()) sprite->removeFromParentAndCleanup(true);
    }
    // Off the list, the object no longer detaches this modifier when it
    // dies: forget it now.
    GVGameObject* object = object_;
    object_ = nullptr;
    if (object) object->removeModifier(this);
    release();
}

void GVModifier::endOnce() {
    if (ended_) return;
    ended_ = true;
    onEnd();
}

void GVModifier::addEffectSprite(engine::Sprite* sprite) {
    sprite->retain();
    effects_.push_back(sprite);
    if (GVGameObject* object = object_) {
        if (sprite->getParent() == nullptr) object->addChild(sprite);
        sprite->setPosition(object->getModifierPoint());
    }
}

void GVModifier::showEffects() {
    for (engine::Sprite* sprite : effects_) {
        sprite->setVisible(true);
        sprite->setOpacity(0);
        sprite->runAction(engine::FadeIn::create(0.2f));
    }
}

void GVModifier::hideEffects() {
    for (engine::Sprite* sprite : effects_) sprite->setVisible(false);
}

void GVModifier::refreshEffects() {
    GVGameObject* object = object_;
    if (object == nullptr) return;
    for (engine::Sprite* sprite : effects_) sprite->setPosition(object->getModifierPoint());
}

void GVModifier::forget(GVGameObject* object) {
    if (source_.is(object)) source_.reset();
    if (target_.is(object)) target_.reset();
    if (linked_.is(object)) linked_.reset();
}
