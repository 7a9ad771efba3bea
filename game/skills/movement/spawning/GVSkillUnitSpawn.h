#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"
#include "game/units/GVUnitEntrance.h"

namespace engine {
class Sprite;
}

// A unit's entrance, run once when the unit comes into the stage: it puts a
// path walker on its path, shows the arrival (an animation, a short walk in
// from the side, a drop from above, or a plain wait), keeps the unit out of
// play and deaf to rally orders meanwhile, and ends with the custom event
// "gv_event_on_spawn_end" carrying the unit. Units carry it under the skill
// id "spawn".
class GVSkillUnitSpawn : public GVSkill, public GVUnitEntrance {
public:
    // Action tags of the looped fall animation and of the swing.
    static constexpr int kFallLoopTag = 777;
    static constexpr int kSwingTag = 1234;
    static constexpr int kShadowStartOpacity = 89;

    static GVSkillUnitSpawn* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override { return true; }
    void start() override;
    void finish() override;
    void startEntrance() final { start(); }
    // Creates the "fx" objects at the unit's target position, now or after
    // "fx_delay".
    void tryToAddFx();

    bool isActiveOnSpawn() const { return activeOnSpawn; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitSpawn() = default;

    GVUnit* ownerAsUnit() const;
    // The entrance ends with the skill: what the action sequences call.
    std::function<void()> finishCall();

    bool activeOnSpawn = false;
    bool distribute = false;
    engine::ValueMap spawnSound;
    int spawnNodesOffset = 0;
    bool randomSubpath = false;

private:
    void runAnimationEntrance(GVUnit* unit, float objectDelay);
    void runWalkIn(GVUnit* unit);
    void runPlainEntrance(GVUnit* unit);
    void runDropIn(GVUnit* unit);
    void addDropShadow(GVUnit* unit, float duration);
};

// The entrance of units that come down on a parachute from the top of the
// screen; they are out of play while they fall and back in it once landed.
class SkillUnitSpawnParachute : public GVSkillUnitSpawn {
public:
    // The fall starts this high: the design height of the screen.
    static constexpr float kDropHeight = 600.0f;
    static constexpr float kShadowFadeOut = 0.75f;

    static SkillUnitSpawnParachute* create(GVGameObject* owner, engine::ValueMap record);
    ~SkillUnitSpawnParachute() override;

    // False for a record without a positive "speed": the fall would never
    // end.
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void start() override;
    // The landing; the entrance ends when the landing animation does.
    void finish() override;

    float getFallTime() const;
    engine::Sprite* getShadow() const { return shadow; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitSpawnParachute() = default;

    engine::Sprite* shadow = nullptr;  // retained; the decals layer shows it
    int savedHeight = 0;
};
