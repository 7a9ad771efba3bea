#pragma once

#include "engine/base/Value.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

// Chainer's grab ("chainer_grab"): the hero throws its chain at an enemy
// between 180 points and "range" away, hurts it, pulls it beside itself and
// engages it in melee. While held the enemy is out of play with its skills
// off; every way the cast can end (finish, cancel, the hero's death) puts
// it back into play. The chain is one sprite made on the first throw and
// kept hidden between throws; it leaves the stage with the skill.
class SkillChainerGrab : public GVSkillUnitAnimation {
public:
    static SkillChainerGrab* create(GVGameObject* owner, engine::ValueMap record);
    ~SkillChainerGrab() override;

    // Inner size of the grab ellipse, and the chain's timings.
    static constexpr float kMinimumDistance = 180.0f;
    static constexpr float kHookDelay = 0.366f;
    static constexpr float kPullTime = 0.266f;
    static constexpr float kParticleSpacing = 0.09f;
    static constexpr float kChainLength = 115.0f;
    // Tag of the pull actions run on the held target.
    static constexpr int kPullTag = 0x6368;

    bool canStart() override;
    void start() override;
    void finish() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;
    void cancelActiveCustom() override;
    bool forceCancel() override;
    bool onDeath(bool flag) override;

    void throwChain();
    void spawnParticle();

    bool isTargetGrabbed() const { return targetGrabbed; }
    GVGameObject* getChainObject() const { return chainObject.get(); }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillChainerGrab() = default;

    // The held unit, when the grab holds one that is still there.
    GVUnit* grabbedUnit() const;
    void hideChain();
    // A held target walks back to its path; the hero walks on.
    void releaseToPath();

    GVWeak<GVGameObject> chainObject;
    bool targetGrabbed = false;
};
