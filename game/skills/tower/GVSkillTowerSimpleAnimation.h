#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

class GVTower;
class GVTowerUnit;

// The base of the tower skills that act on a timed animation: the shots of
// shooting towers and several special tower skills. A cast has one shape:
// at start the tower plays its start animation, the current shooter plays
// its shooting animation facing the target and the start sound plays; after
// the action time `execAction` does the work; the end of the tower's
// animation, of the shooter's, or a returning projectile finishes the cast.
// The cooldown restarted at start decides when the next cast may begin.
//
// Every delay is an action on the tower or on its shooter, so stopping
// their actions (the next start does) cancels what is still pending.
class GVSkillTowerSimpleAnimation : public GVSkill {
public:
    ~GVSkillTowerSimpleAnimation() override;

    // --- Overrides of the skill base ---
    // The base record, then "action_time", "shooter_as_end", "sound_sufix".
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The base start, then the tower's and the shooter's animations, the
    // timed action and the start sound.
    void start() override;
    // A projectile reported back: the shooter plays the second ("Out") half
    // of its animation and the cast finishes after it.
    void receiveProyectil(GVTarget* record) override;

    // --- Operations of the family ---
    // Seconds from start to `execAction`.
    virtual float getActionTime();
    // Plays the current shooter's shooting animation toward the target.
    virtual void animateShooter();
    // Whether the aimed target's hit point lies below `shooter`.
    virtual bool isTargetBelowShooter(GVTowerUnit* shooter);
    // Whether `shooter` mirrors itself to face the aimed target.
    virtual bool shouldFlipShooter(GVTowerUnit* shooter);

    // --- Plain reads ---
    float getConfiguredActionTime() const { return actionTime; }
    bool isShooterAsEnd() const { return shooterAsEnd; }
    const std::string& getAnimationSuffix() const { return animationSuffix; }
    void setAnimationSuffix(const std::string& suffix) { animationSuffix = suffix; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerSimpleAnimation() = default;

    // The owner as a tower; null for other owners.
    GVTower* getTowerOwner() const;
    // The target the shooter faces: the current target with one target
    // allowed, else the first listed one; null when there is none.
    GVTarget* getAimedTarget() const;

    // Whether the current shooter plays a shooting animation this cast.
    bool animatesShooter() const;
    // Whether the record's projectile reports its arrival to this skill.
    bool projectileReportsBack() const;
    // Ends the cast after `seconds` unless something ended it before.
    void finishAfter(float seconds);
    // Finishes the cast when it is still the owner's active skill.
    void finishIfActive();
    // The "cast_objects" of the record, each on its layer or on the tower.
    void createCastObjects();

    // How long a cast waits for a projectile that reports to no skill.
    static constexpr float kReportBackTimeout = 3.0f;

    // Fields in declaration order.
    float actionTime = 0.0f;
    bool shooterAsEnd = false;
    // Appended to "animation_start"; set by a subclass before `start`.
    std::string animationSuffix;
    // Played at start instead of "sound_start" while the suffix is set.
    engine::ValueMap suffixSound;
    // The record key of the tower's start animation; a mirrored shot
    // chooses another before `start`.
    std::string startAnimationKey = "animation_start";
};
