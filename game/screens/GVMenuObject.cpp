/*
 * Makes menu bodies from a skeleton key or an animation file and plays their animations by name.
 * Both factories turn on cascading opacity, so a fade on the object reaches its children, and
 * `updateDisplayedOpacity` passes it on to the skeleton.
 */
#include "game/screens/GVMenuObject.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/uikit/GVExoSkeletonNode.h"

namespace {

// Lets playAnimation stop its own earlier action without touching others on the object.
constexpr int kAnimationTag = 0x5ce1;

}  // namespace

GVMenuObject* GVMenuObject::createWithSkeleton(const std::string& key) {
    return engine::initAndAutorelease(new GVMenuObject(), [&](GVMenuObject* object) {
        if (!object->init()) return false;
        object->setCascadeOpacityEnabled(true);
        object->skeletonKey_ = key;
        object->initExoSkeleton(key);
        return true;
    });
}

GVMenuObject* GVMenuObject::createFromFile(const std::string& file) {
    return engine::initAndAutorelease(new GVMenuObject(), [&](GVMenuObject* object) {
        if (!object->init()) return false;
        object->setCascadeOpacityEnabled(true);
        object->loadAnimationsFromData(file);
        return true;
    });
}

engine::FiniteTimeAction* GVMenuObject::animationStep(const std::string& name) {
    // The cast gives null both for no action and for one of an unsuitable type. The empty delay
    // then keeps a sequence built from these steps going.
    if (auto* animation = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction(name))) {
        return animation;
    }
    return engine::DelayTime::create(0.0f);
}

void GVMenuObject::playAnimation(const std::string& name, bool loop) {
    stopActionByTag(kAnimationTag);
    // Narrower than the cast in animationStep, because RepeatForever takes an interval action. On
    // null the object stays stopped, as the previous animation has already ended.
    auto* animation = dynamic_cast<engine::ActionInterval*>(createAnimateAction(name));
    if (animation == nullptr) return;
    engine::Action* run = loop ? static_cast<engine::Action*>(engine::RepeatForever::create(animation))
                               : static_cast<engine::Action*>(animation);
    run->setTag(kAnimationTag);
    runAction(run);
}

void GVMenuObject::updateDisplayedOpacity(uint8_t parentOpacity) {
    GVGameObject::updateDisplayedOpacity(parentOpacity);
    // An object without a skeleton body has nothing to pass on; otherwise a displayed opacity of
    // 51 becomes a factor of 0.2.
    if (GVExoSkeletonNode* body = getExoSkeleton()) body->setOpacityFactor(float(getDisplayedOpacity()) / 255.0f);
}
