#pragma once

#include "engine/base/Value.h"
#include "game/skills/unit/GVSkillUnitAnimationRange.h"

// Blade Rat's gatling ("bladerat_gatling"): a ranged attack whose action
// keeps firing at one enemy for as long as it stays a valid target. With
// "extra_proyectiles" each shot schedules the next after the listed delays,
// cycling through them, so the stream only ends when the target dies, leaves
// the range or the skill is cancelled. "gatling_sound" plays every
// "gatling_sound_bullets" shots.
class SkillHeroBladeRatGatling : public GVSkillUnitAnimationRange {
public:
    // Autoreleased; null when the record is refused.
    static SkillHeroBladeRatGatling* create(GVGameObject* owner, engine::ValueMap record);

    // The owner's action that carries the next shot of a stream.
    static constexpr int kNextShotTag = 101;

    void finish() override;
    void execAction() override;
    void cancelActiveCustom() override;

    int getShotsFired() const { return shotsFired; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillHeroBladeRatGatling() = default;

    void onShotTaken() override { ++shotsFired; }

private:
    bool targetHolds();
    void endStream();
    void scheduleNextShot();
    void playGatlingSound();
    void removeFollowModifier();

    int shotsFired = 0;
};
