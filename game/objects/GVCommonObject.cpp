#include "game/objects/GVCommonObject.h"

#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "game/sound/GVGameSoundEngine.h"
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
    showMark(definition);
    return true;
}

void GVCommonObject::showMark(const engine::ValueMap& definition) {
    const auto frame = definition.find("single_frame");
    if (frame != definition.end()) setSpriteFrame(frame->second.asString());
    const auto life = definition.find("remove_after");
    if (life == definition.end() || life->second.asFloat() <= 0.0f) return;
    // A mark fades over the last third of its life, then leaves.
    const float time = life->second.asFloat();
    runAction(engine::Sequence::create(engine::DelayTime::create(time * 2.0f / 3.0f),
                                       engine::FadeOut::create(time / 3.0f),
                                       engine::RemoveSelf::create(), nullptr));
}

void GVCommonObject::forgetObject(GVGameObject* object) {
    GVGameObject::forgetObject(object);
    if (owner_.is(object)) owner_.reset();
    if (source_.is(object)) source_.reset();
    if (target_) target_->clearIfObject(object);
}

float GVCommonObject::activate(const engine::ValueMap& /*config*/) { return 0.0f; }

void GVCommonObject::onEvent(const std::string& /*name*/) {}

void GVCommonObject::playSounds(const engine::ValueMap& sound) {
    const auto read = [&sound](const char* key) -> const engine::Value* {
        auto it = sound.find(key);
        return it == sound.end() || it->second.getType() == engine::Value::Type::NONE
                   ? nullptr
                   : &it->second;
    };
    if (const engine::Value* list = read("sounds")) {
        if (list->getType() != engine::Value::Type::VECTOR) return;
        for (const engine::Value& entry : list->asValueVector()) {
            if (entry.getType() == engine::Value::Type::MAP) playSounds(entry.asValueMap());
        }
        return;
    }
    const engine::Value* id = read("id");
    if (id == nullptr) return;
    const std::string name = id->asString();
    if (const engine::Value* delay = read("delay")) {
        // A delayed sound dies with the object's actions at clean-up.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(delay->asFloat()), engine::CallFunc::create([name] {
                if (GVGameSoundEngine* sounds = GVGameSoundEngine::getInstanceIfCreated()) {
                    sounds->playSound(name);
                }
            })));
        return;
    }
    GVGameSoundEngine* sounds = GVGameSoundEngine::getInstanceIfCreated();
    if (sounds == nullptr) return;
    const int played = sounds->playSound(name);
    const engine::Value* loop = read("loop");
    loopingSoundId_ = loop && loop->asBool() ? played : -1;
}

void GVCommonObject::cleanup() {
    if (loopingSoundId_ >= 0) {
        if (GVGameSoundEngine* sounds = GVGameSoundEngine::getInstanceIfCreated()) {
            sounds->stopSound(loopingSoundId_);
        }
        loopingSoundId_ = -1;
    }
    GVGameObject::cleanup();
}
