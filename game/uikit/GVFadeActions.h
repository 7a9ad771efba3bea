#pragma once

#include <cstdint>

#include "engine/2d/ActionInterval.h"

class GVExoSkeletonNode;
class GVNodeAnimatedByLayers;

// The game's opacity fades. On a plain node they fade from its current
// opacity. On a game object with layered sprites they fade each layer
// sprite and leave the object's own opacity alone; on one with a skeleton
// node they also move the skeleton's opacity factor (a fade-in from
// transparent, a fade-out from the current look). Not copyable or
// reversible.
class GVFadeAction : public engine::ActionInterval {
public:
    ~GVFadeAction() override;

    GVFadeAction* clone() const override { return nullptr; }
    GVFadeAction* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

protected:
    GVFadeAction(float startFactor, float endFactor, int32_t fromOpacity, int32_t toOpacity);
    // A fade-out starts from the skeleton's current look.
    virtual bool startsFromCurrentLook() const { return false; }

    float startFactor_;
    float endFactor_;
    int32_t fromOpacity_;
    int32_t toOpacity_;
    engine::Node* gameObject_ = nullptr;  // the target, while it is a game object
    int animationKind_ = -1;
    GVNodeAnimatedByLayers* layeredBody_ = nullptr;  // retained
    GVExoSkeletonNode* exoSkeleton_ = nullptr;       // retained

private:
    void forgetBody();
};

class GVFadeIn : public GVFadeAction {
public:
    static GVFadeIn* create(float duration);

private:
    GVFadeIn() : GVFadeAction(0.0f, 1.0f, 0, 255) {}
};

class GVFadeOut : public GVFadeAction {
public:
    static GVFadeOut* create(float duration);

protected:
    bool startsFromCurrentLook() const override { return true; }

private:
    GVFadeOut() : GVFadeAction(1.0f, 0.0f, 255, 0) {}
};

class GVFadeTo : public GVFadeAction {
public:
    // `opacity` from 0 to 255.
    static GVFadeTo* create(int opacity, float duration);

private:
    explicit GVFadeTo(int opacity)
        : GVFadeAction(0.0f, float(opacity) / 255.0f, 0, int32_t(opacity)) {}
};
