/*
 * Runs the fades by interpolating two values side by side, a byte opacity and a skeleton opacity
 * factor. startWithTarget looks the target up through GVGameObjectHooks and keeps the bodies it
 * finds; update then uses the stored animation kind to choose between the layer sprites, the
 * skeleton node and the target itself.
 */
#include "game/uikit/GVFadeActions.h"

#include <new>

#include "engine/2d/Sprite.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVGameObjectHooks.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"

namespace {

constexpr int kLayeredKind = 0;
constexpr int kSkeletonKind = 4;

template <typename T>
void retainInto(T*& field, T* value) {
    // Retain comes before release so that storing the object already held cannot free it. A null
    // value simply empties the field.
    if (value != nullptr) value->retain();
    if (field != nullptr) field->release();
    field = value;
}

template <typename Fade>
Fade* finish(Fade* fade, float duration) {
    return engine::initAndAutorelease(
        fade, [duration](Fade* made) { return made->initWithDuration(duration); });
}

}  // namespace

GVFadeAction::GVFadeAction(float startFactor, float endFactor, int32_t fromOpacity,
                           int32_t toOpacity)
    : startFactor_(startFactor),
      endFactor_(endFactor),
      fromOpacity_(fromOpacity),
      toOpacity_(toOpacity) {}

GVFadeAction::~GVFadeAction() {
    forgetBody();
}

void GVFadeAction::forgetBody() {
    retainInto<GVNodeAnimatedByLayers>(layeredBody_, nullptr);
    retainInto<GVExoSkeletonNode>(exoSkeleton_, nullptr);
    gameObject_ = nullptr;
    animationKind_ = -1;
}

void GVFadeAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    // An action can be started again on another target, so the bodies of the last one are dropped
    // before the look-up.
    forgetBody();
    if (target == nullptr) return;
    GVGameObjectBody body;
    if (GVGameObjectHooks::findBody(target, &body)) {
        gameObject_ = target;
        animationKind_ = body.animationKind;
        retainInto(layeredBody_, body.layeredBody);
    }
    if (gameObject_ != nullptr && animationKind_ == kSkeletonKind) {
        retainInto(exoSkeleton_, body.exoSkeleton);
        // Other fades keep the start values from their constructor here: GVFadeTo on a skeleton
        // object begins at 0 whatever is showing.
        if (startsFromCurrentLook()) {
            if (exoSkeleton_ != nullptr) startFactor_ = exoSkeleton_->getOpacityFactor();
            fromOpacity_ = target->getOpacity();
        }
        return;
    }
    fromOpacity_ = target->getOpacity();
}

void GVFadeAction::update(float t) {
    // A fade-out that began at 200 stands at 150 when t is 0.25.
    const auto opacity = int32_t(float(fromOpacity_) + float(toOpacity_ - fromOpacity_) * t);
    if (gameObject_ != nullptr && animationKind_ == kLayeredKind) {
        if (layeredBody_ != nullptr) {
            for (engine::Sprite* layer : layeredBody_->getLayerSprites()) {
                layer->setOpacity(uint8_t(opacity));
            }
        }
        return;
    }
    if (gameObject_ != nullptr && animationKind_ == kSkeletonKind) {
        if (exoSkeleton_ == nullptr) return;
        exoSkeleton_->setOpacityFactor(startFactor_ + (endFactor_ - startFactor_) * t);
    }
    // Skeleton objects get here too, so their own opacity moves together with the factor.
    if (target_ != nullptr) target_->setOpacity(uint8_t(opacity));
}

GVFadeIn* GVFadeIn::create(float duration) {
    return finish(new (std::nothrow) GVFadeIn(), duration);
}

GVFadeOut* GVFadeOut::create(float duration) {
    return finish(new (std::nothrow) GVFadeOut(), duration);
}

GVFadeTo* GVFadeTo::create(int opacity, float duration) {
    return finish(new (std::nothrow) GVFadeTo(opacity), duration);
}
