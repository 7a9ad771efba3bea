#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

class GVBullet;
class GVGameObject;
class GVTarget;
class GVUnit;

// The ranged attack of soldiers, heroes and enemies ("range_unit"): an
// animated unit skill whose action point fires projectiles from the owner's
// muzzle at the skill's target through the bullet factory. Every ranged unit
// skill derives from it.
//
// Besides the plain shot it carries optional mechanisms switched on by its
// record: extra shots after the main one ("extra_proyectiles"), a shooting
// lock that keeps the cast open across shots ("should_lock_shooting"),
// projectiles charged while nothing is in range ("pre_charge"), a follow
// phase with a ray before the cast ("follow_target_cooldown"), a ray stopped
// when its target moves away or heals up ("ray_out_on_cancel"), and per-shot
// variations of the projectile record.
//
// The owner is always a unit. Charged projectiles are retained by the skill
// and live on the owner; the follow and cancel rays live in a scene layer
// and are only followed through weak handles.
class GVSkillUnitAnimationRange : public GVSkillUnitAnimation {
public:
    // Autoreleased; null when the record is refused.
    static GVSkillUnitAnimationRange* create(GVGameObject* owner, engine::ValueMap record);

    ~GVSkillUnitAnimationRange() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    bool canStart() override;
    void start() override;
    void finish() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;
    void loadLevelValues() override;
    void setLevel(int level) override;
    void cancelActiveCustom() override;
    bool onDeath(bool withAnimation) override;
    void mergeData(const std::string& key, engine::ValueMap map) override;
    void setDataValue(const std::string& key, engine::ValueVector list) override;
    // Answers the change-target request of the last shot, once.
    bool shouldRetarget() override;
    void removeTarget(GVGameObject* object) override;
    void playNextAnimation() override;

    // Where a projectile of this skill starts for `positionName`: a stage
    // point, or for a charged projectile a point in the owner's own space.
    virtual engine::Vec2 getShootPosition(std::string positionName);
    // One projectile from `record` aimed at `target` (null charges it on the
    // owner), its damage raised by `damageBonus` x damage.
    virtual void shootProjectile(engine::ValueMap& record, GVTarget* target,
                                 std::string positionName, float damageBonus);
    // Puts a new projectile into its scene layer.
    void placeProjectile(GVBullet* bullet);
    // The same for any skill: "proyectile_layer" of `record` names the
    // layer, the height counted from the owner or, with
    // "offset_position_target", from `shotTarget`.
    static void placeProjectileFor(GVBullet* bullet, const engine::ValueMap& record,
                                   GVGameObject* ownerObject, GVTarget* shotTarget);
    // The upgraded stats a tower ability hands over as custom "items":
    // they become the record's "stats_data" and replace its damage.
    static void applyCustomItems(engine::ValueMap& record, const engine::ValueMap& custom);
    // One aiming step of the follow phase.
    void updateFollowAngles();

    const std::vector<GVBullet*>& getChargedProjectiles() const { return chargedProjectiles.items(); }
    int getLockedShots() const { return lockedShots; }
    bool isLockPending() const { return lockPending; }
    bool isFollowing() const { return following; }
    int getRandomExtraRange() const { return randomExtraRange; }
    int getExtraShotIndex() const { return extraShotIndex; }
    GVBullet* getFollowRay() const;
    GVBullet* getCancelRay() const;

protected:
    // Whether the skill aims at the units' predicted floor points.
    bool aimsAtFloor() const { return towardsFloor; }
    // The target point `isValidTarget` tests for a unit.
    engine::Vec2 rangePointOf(GVUnit* unit) const;
    // How a volley of one projectile record spreads its shots.
    struct VolleyRules {
        // One shot per side at the current target, whatever `maxTargets`.
        bool alwaysAtTarget = false;
        // Without sides, "proyectiles_amount" gives the shots at one target.
        bool sideAmount = true;
        // "distribute_damage" spreads the amount over the targets.
        bool distribute = true;
    };

    // The opening of a shot: experience, retarget and the charged
    // projectiles; false when the shot ends there.
    bool prepareShot();
    // The close of a shot: the next extra shot, the change-target request
    // and the follow ray.
    void endShot();
    // The shot's projectiles from "proyectile" / from "proyectiles" (the
    // list's random pick read from `randomKey`; returns the shots fired).
    void shootFromRecord();
    void shootVolley(engine::ValueMap record, const VolleyRules& rules);
    int shootFromRecordList(const char* randomKey);
    // Called for every shot of a volley, fired or scheduled.
    virtual void onShotTaken() {}
    void scheduleNextExtraShot();
    // The record the follow phase follows: the target with one target
    // allowed, else the first live record of the list.
    GVTarget* followedRecord() const;
    void stopFollowRay();
    void stopCancelRay();
    void releaseChargedProjectiles(bool removeThem);
    void readShootPositions();
    GVUnit* ownerAsUnit() const;
    // The start test; without `meleeHolds` a melee block does not hold the
    // shot back.
    bool canStartShot(bool meleeHolds);
    // True when `findTargets` draws random numbers (a shuffled order, the
    // mixed army, a crowd, a random place): a search that draws none finds
    // the same targets again as long as the stage has not changed.
    virtual bool searchDrawsRandomNumbers() const;

    // Fields in declaration order.
    engine::ValueMap shootPosition;
    engine::ValueMap shootPositionFlipped;
    engine::ValueMap extraProjectileRecord;
    bool lockPending = false;
    bool shouldLockShooting = false;
    bool hasExtraShots = false;
    int extraShotIndex = 0;
    engine::ValueVector extraShotDelays;
    engine::ValueVector extraShootPositions;
    bool preferChangeTarget = false;
    bool changeTargetRequested = false;
    bool towardsFloor = false;
    bool hasPreCharge = false;
    int preChargeMax = 0;
    GVRetainedList<GVBullet> chargedProjectiles;
    float followTimer = 0.0f;
    bool following = false;
    GVWeak<GVGameObject> followRay;
    GVWeak<GVGameObject> cancelRay;
    int lockedShots = 0;
    int randomExtraRange = 0;

private:
    // The record's inner limit of the range: the list search asks the
    // filter about every candidate, so it is read again only when the
    // record has changed.
    struct MinimumRange {
        float range = 0.0f;
        bool fromOwnerAnchor = false;  // "real_pos_for_min_range"
        uint32_t version = UINT32_MAX;
    };
    const MinimumRange& minimumRange();
    MinimumRange minimumRange_;
};
