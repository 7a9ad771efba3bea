#include "game/screens/GVMenuObject.h"

#include "engine/2d/ActionComposite.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/uikit/GVExoSkeletonNode.h"

namespace {

constexpr int kLoopTag = 0x6d6f;

}  // namespace

GVMenuObject* GVMenuObject::createWithSkeleton(const std::string& key) { return createWithBody(key, true); }

GVMenuObject* GVMenuObject::createFromAnimationFile(const std::string& file) { return createWithBody(file, false); }

GVMenuObject* GVMenuObject::createWithBody(const std::string& key, bool skeleton) {
    return engine::initAndAutorelease(new GVMenuObject(), [&](GVMenuObject* object) {
        if (!object->init()) return false;
        object->setCascadeOpacityEnabled(true);
        object->bodyKey_ = key;
        if (skeleton) {
            object->initExoSkeleton(key);
        } else {
            object->loadAnimationsFromData(key);
        }
        return true;
    });
}

void GVMenuObject::loopAnimation(const std::string& name) {
    stopActionByTag(kLoopTag);
    auto* once = dynamic_cast<engine::ActionInterval*>(createAnimateAction(name));
    if (once == nullptr) return;
    engine::Action* loop = engine::RepeatForever::create(once);
    loop->setTag(kLoopTag);
    runAction(loop);
}

engine::FiniteTimeAction* GVMenuObject::animationOnce(const std::string& name) {
    if (auto* once = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction(name))) return once;
    return engine::DelayTime::create(0.0f);
}

void GVMenuObject::updateDisplayedOpacity(uint8_t parentOpacity) {
    GVGameObject::updateDisplayedOpacity(parentOpacity);
    if (GVExoSkeletonNode* body = getExoSkeleton()) body->setOpacityFactor(float(getDisplayedOpacity()) / 255.0f);
}
