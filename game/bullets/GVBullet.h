#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVWeak.h"

namespace engine {
class Action;
class Node;
}  // namespace engine

class GVTarget;
class GVUnit;

// A projectile on its way from a shooter to a target. The base reads the
// bullet record (resolving level-indexed values), plays the start, idle and
// travel animations, turns the sprite, trails particles, plays the travel
// and release sounds and removes the bullet; what a hit does (damage,
// misses, area blows, effects, decals, bounces) is here too. Flight kinds
// derive from it: they move the bullet every fixed step, keep their aim in
// `destination` and `direction`, and call `hit` on arrival.
//
// A bullet made without a target is idle: it waits where its shooter put it
// until `launch` gives it a target and a layer.
//
// The shooter is a weak handle (it may die while the bullet flies); the
// target record and every record of `hitTargets` are retained.
class GVBullet : public GVGameObject {
public:
    // Distance from the unit's hit point below which a single-target
    // bullet reaches its unit.
    static constexpr float kReachDistance = 30.0f;
    // Prediction time of the target refresh on a direct hit.
    static constexpr float kHitLookAhead = 0.7f;

    ~GVBullet() override;

    // --- Virtual operations, in their slot order ---
    virtual bool init(const engine::ValueMap& record, GVTarget* target, GVGameObject* shooter,
                      int level, float x, float y);
    virtual void addToLayer(engine::Node* layer);
    virtual void runStartAnimation();
    virtual void setupMotion() {}
    virtual void advanceMotion(float /*t*/, float /*tEnd*/) {}
    virtual void updateDestination() {}
    virtual float getAngleToDestination();
    virtual engine::Vec2 getDestination() { return destination; }
    virtual engine::Vec2 getTravelDirection() { return direction; }
    virtual bool canHit() { return true; }
    virtual void hit();
    virtual void runTravelAnimation();
    virtual void loopHitAnimation() {}
    virtual void stopBullet() {}
    virtual void createParticles();
    virtual void createParticleObject(const engine::ValueMap& block);
    virtual void setLevel(int level);
    virtual bool canBounceTo(GVUnit* unit);
    virtual void removeBullet();
    virtual GVTarget* getTarget() const { return target; }
    virtual void setTarget(GVTarget* target);
    virtual void spawnPop(const engine::ValueMap& definition);
    virtual engine::Vec2 getPositionXY() const { return getPosition(); }
    virtual bool rollMiss();

    // --- Overrides ---
    void update(float dt) override;
    void configure(const engine::ValueMap& data) override;
    void forgetObject(GVGameObject* object) override;
    void cleanup() override;

    // The initialisation the bouncing creators run instead of `init`:
    // `hitTargets` becomes the given chain (each entry retained).
    bool initWithBounce(const engine::ValueMap& record, GVTarget* target, GVGameObject* shooter,
                        int level, int bounceCount, const std::vector<GVTarget*>& hitTargets,
                        float x, float y);
    // Releases an idle bullet towards `target`, moving it into `layer`.
    virtual void launch(GVTarget* target, engine::Node* layer);
    // Launches the bullets held charged at `target` in the stage's top layer
    // and empties `charged`; `shooter` names the caller in the log line when
    // the stage has no top layer.
    static void launchCharged(GVRetainedList<GVBullet>& charged, GVTarget* target,
                              const char* shooter);
    // How long a bullet of this record flies, for aiming and timing.
    static float getFlightTime(const engine::ValueMap& record);

    // --- For the flight kinds ---
    void updateRotation();
    void playSound(const std::string& name, bool keepId);
    void stopTravelSound();
    bool rollInstakill();
    bool findBounceTarget();
    void spawnBounce();
    void readDamageConfig();
    void readBounceConfig();
    void playHitEffects(bool landed);
    void spawnHitObjects();
    void spawnHitEffect(const engine::ValueMap& effect, bool landed);
    void spawnDecal(engine::ValueMap decal);
    void onDamageDealt(GVUnit* unit, int damage);

    // --- Read by flight kinds, skills and tests ---
    GVGameObject* getShooter() const { return shooter.get(); }
    bool isInitialised() const { return initialised; }
    bool isIdle() const { return idle; }
    int getLevel() const { return level; }
    int getArmy() const { return army; }
    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }
    int getDamageArea() const { return damageArea; }
    int getBounceCount() const { return bounceCount; }
    bool hasRemovedByHitAnimation() const { return removedByHitAnimation; }
    const std::vector<GVTarget*>& getHitTargets() const { return hitTargets.items(); }

protected:
    GVBullet();

    void runIdleAnimation();
    void runIdleMovement();
    void startTravelSound();
    // Drawn through the stage's colour grading, like every stage object.
    void applyColourGrading();
    // The same for an effect or decal the bullet leaves on the stage.
    static void applyColourGrading(GVGameObject* object);
    float getParticleAngle(const engine::ValueMap& block);
    void damageAreaAt(const engine::Vec2& centre, bool explode, GVUnit* excluded);
    bool isTargetFlying() const;

    // Fields in declaration order.
    std::function<bool(GVUnit*)> bounceFilter;
    GVTarget* target = nullptr;  // retained
    bool initialised = false;
    int level = 0;
    GVWeak<GVGameObject> shooter;
    int army = 0;
    float stepTime = 0.0f;
    engine::Vec2 direction;
    engine::Vec2 destination;
    engine::Vec2 startPoint;
    float step = 0.0f;
    float acceleration = 0.0f;
    float flightTime = 0.0f;
    bool hitOnLaunch = false;
    int rotationType = 0;
    float spinSpeed = 0.0f;
    float spinSign = 1.0f;
    float fixedAngle = 0.0f;
    bool flipToDestination = false;
    engine::Vec2 lastPosition;
    bool towardsUnit = false;
    bool towardsFloor = false;
    bool towardsCenter = false;
    int damageType = 3;
    int damageArea = 0;
    int damageMin = 0;
    int damageMax = 0;
    int armorDamage = 0;
    int ignoreArmorPoints = 0;
    int armorDamageType = 0;
    float areaFactor = 1.0f;
    float missChance = 0.0f;
    bool removedByHitAnimation = false;
    bool particlesOn = false;
    float particleDelay = 0.0f;
    float particleCooldown = 0.0f;
    int particleZ = 0;
    float swapDelay = 0.0f;
    bool intercalate = false;
    bool swapNext = false;
    bool bounces = false;
    float bounceChance = 0.0f;
    int bounceCount = 0;
    bool hasMaxBounces = false;
    int maxBounces = 0;
    int bounceRangeMax = 0;
    int bounceRangeMin = 0;
    bool bounceFlying = true;
    GVRetainedList<GVTarget> hitTargets;
    float heightDestination = 0.0f;
    bool idle = false;
    int animationIndex = -1;
    float showTimer = 0.0f;
    bool flattenHit = true;
    bool decalsAllowed = true;
    std::string travelSound;
    bool travelSoundLoop = true;
    int travelSoundId = -1;
    std::string outSound;
    bool notifyZeroing = false;
    engine::Action* idleAction = nullptr;  // run by the bullet, not retained
    float penetration = 0.0f;
    float areaPenetration = 0.0f;
};
