#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

class GVUnit;

// The base of the animated skills of units (attacks, heals, spawners,
// specials). A cast is choreography on the owner: `start` picks a cast
// animation (by the angle to the target, from a random list, by the unit's
// facing, or plainly from the record), plays it, runs `execAction` at a
// moment of it (seconds after it began, or when a given frame shows),
// optionally loops a second animation a counted number of times, for a
// duration, or until a projectile reports back, then plays the end
// animation and finishes.
//
// Every callback of a cast is a call of one of this skill's operations,
// guarded so that it does nothing once the skill left its owner.
//
// Steps that address a unit (first frames shown at once, the idle
// animation, the facing, walking) are skipped when the owner is not a unit.
class GVSkillUnitAnimation : public GVSkill {
public:
    // Tag of the delayed call that ends a timed loop; a subclass that ends
    // the loop by itself stops the owner's action with this tag first.
    static constexpr int kTimedLoopEndTag = 101;

    ~GVSkillUnitAnimation() override;

    // A plain animated skill for `owner`, autoreleased; null when refused.
    static GVSkillUnitAnimation* create(GVGameObject* owner, engine::ValueMap record);

    // --- Overrides of the skill base ---
    // The base record, then the keys of the cast (see the .cpp).
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // While this cast runs with "on_moving", one step of the unit's walk.
    void updateCustom() override;
    // The base start, then the cast.
    void start() override;
    // Clears the cast's suffix and random pick, lets a walking unit choose
    // its walk animation again, then the base finish.
    void finish() override;
    // Nothing here: the concrete skill's effect.
    void execAction() override;
    // The base level values, then "loop_time" and "loop_duration".
    void loadLevelValues() override;
    // After a cancel stopped the owner's actions: re-arms the first-time
    // animation; suffix and random pick are kept.
    void cancelActiveCustom() override;
    // Re-arms the first-time animation, then the base answer (no veto).
    bool onDeath(bool flag) override;
    // Re-arms the first-time animation, then the base answer.
    bool preventsMoving() override;
    // Ends a cast that waits for its projectile (only while this skill is
    // the owner's active cast), after "delay_to_end" when given.
    void receiveProyectil(GVTarget* record) override;

    // --- Cast phases ---
    // One step of the counted loops: the next loop with its action, or,
    // once they are over, the end animation and `finish`.
    virtual void playNextAnimation();
    // The loop animation repeated without end.
    virtual void playLoopForever();
    // The loop animation for `loopDuration` seconds, then `finishLoop`.
    virtual void startTimedLoop();
    // Stops the owner's actions, plays `endName` and finishes; an empty
    // name finishes at once and leaves the owner's actions running.
    virtual void finishLoop(std::string endName);
    // With "flip_toward_target", mirrors the owner toward its target.
    virtual void flipTowardTarget();
    // Sets `angleName` from the angle between the owner and its target.
    virtual void getAngleAnimationName();

    // `getAngleAnimationName` / `flipTowardTarget` toward a given record
    // (nothing changes without one). When no "angles" entry covers the
    // angle a name already set stays, and an empty one takes the first
    // entry's unless `firstEntryWhenUnnamed` is off.
    void nameAngleToward(GVTarget* facingTarget, bool firstEntryWhenUnnamed = true);
    void flipToward(GVTarget* facing);

    // The end and loop animation names of the current angle entry (with
    // "angle_animation"), else of the record.
    void getLoopAnimationNames(std::string& endName, std::string& loopName) const;
    // Stops the owner's actions, then plays `endName` and finishes (at once
    // when the name is empty).
    void endWithAnimation(std::string endName);

    // --- Plain reads ---
    float getActionTime() const { return actionTime; }
    int32_t getActionFrame() const { return actionFrame; }
    int32_t getLoopTime() const { return loopTime; }
    int32_t getLoopCount() const { return loopCount; }
    float getLoopDuration() const { return loopDuration; }
    const std::string& getAngleName() const { return angleName; }
    const std::string& getFirstTimeAnimation() const { return firstTimeAnimation; }
    const std::string& getVariantSuffix() const { return variantSuffix; }
    int32_t getRandomIndex() const { return randomIndex; }
    int32_t getSideIndex() const { return sideIndex; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimation() = default;

    // The owner as a unit; null for other owners.
    GVUnit* getAnimatedUnit() const;
    // The target the cast faces: the current target with one target, else
    // the first listed one; null when there is none.
    GVTarget* getFacingTarget() const;

    // Fields in declaration order.
    // Seconds from the start of the cast (or of each counted loop) to the
    // action; angle and random entries replace it during a cast.
    float actionTime = 0.0f;
    // Frame of the cast (or loop) animation at which the action runs when
    // it is not timed in seconds.
    int32_t actionFrame = 0;
    // Counted loops of a cast, and how many the current cast scheduled.
    int32_t loopTime = 0;
    int32_t loopCount = 0;
    // Length of a timed loop, in seconds.
    float loopDuration = 0.0f;
    // Counted loops end early once a retarget lost the target.
    bool loopEndOnLostTarget = false;
    // Name of the current angle entry; kept between casts.
    std::string angleName;
    // Armed first-time animation (emptied when it plays) and the configured
    // one it is re-armed from.
    std::string firstTimeAnimation;
    std::string configuredFirstTimeAnimation;
    // The configured end animation ("animation_end").
    std::string endAnimation;
    // Appended to "animation_start" and "action_time" when a cast starts;
    // subclasses set it before calling `start`; `finish` empties it.
    std::string variantSuffix;
    // Entry of "animation_random" picked by the current cast, -1 when none.
    int32_t randomIndex = 0;
    // Name parts appended to the angle name, and the current one (-1 when
    // there are none).
    engine::ValueVector sides;
    int32_t sideIndex = 0;

private:
    // Builds and runs the single-mode cast of `castAnimation`.
    void runSingleCast(const std::string& castAnimation, const std::string& timeKey);
    // Builds and runs the loop-mode cast of `castAnimation`.
    void runLoopCast(const std::string& castAnimation);
};
