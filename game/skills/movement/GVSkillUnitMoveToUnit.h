#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkill.h"

namespace engine {
class Sprite;
}
class GVGameObject;
class GVUnit;

// Takes a unit off its path to a unit found near a point some nodes ahead:
// it walks there at a speed and with a walk animation of its own, or jumps
// along a parabola with its shadow sliding below. On arrival it may drop
// effects, apply modifiers and play a sound, then finish or stay with the
// target until the target dies.
class GVSkillUnitMoveToUnit : public GVSkill {
public:
    static GVSkillUnitMoveToUnit* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    bool isValidTarget(GVUnit* unit) override;
    void start() override;
    void updateCustom() override;
    void cancelActiveCustom() override;
    void finish() override;

    virtual void onArrival();
    virtual void updateChase();

    bool findTargetAroundPathNodes();
    bool findTargetNearPoint(const gvDataPath& place);
    bool applyModifiersTo(GVGameObject* object, const engine::Value& descriptions);
    bool canReceiveModifiers(GVGameObject* object, const engine::Value& descriptions);
    bool applyAreaModifiers(GVUnit* unit);
    void setupParabola(const engine::Vec2& point);
    void startWaitLoop();

    bool isMoving() const { return moving; }
    bool isWaiting() const { return waiting; }
    const engine::Vec2& getRangeCenter() const { return rangeCenter; }
    const engine::Vec2& getDestination() const { return destination; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitMoveToUnit() = default;
    ~GVSkillUnitMoveToUnit() override;

    // The descriptions with the custom data's "items" as their
    // "stats_data", on a copy.
    engine::Value withItems(const engine::Value& descriptions);
    // Where the move ends for the current aim.
    engine::Vec2 aimDestination(bool fromTargetObject);
    // Height, walk prefix and speed back as before the move.
    void restoreWalk();
    void removeShadow();
    // Inside the area ellipse (when the record gives one) around the owner.
    bool isInArea(GVUnit* unit) const;

    bool moving = false;
    bool waiting = false;
    engine::Vec2 rangeCenter;
    engine::Vec2 destination;
    engine::Vec2 groundDelta;
    engine::Sprite* shadowSprite = nullptr;  // retained
    std::string savedWalkPrefix;
    float savedSpeed = 0.0f;
    bool walkChanged = false;
    bool speedChanged = false;
    float t = 0.0f, t1 = 0.0f, gravity = 0.0f, step = 0.0f, acceleration = 0.0f, t0Condition = 0.0f;
    engine::Vec2 origin;
    float vx = 0.0f, vy = 0.0f;
    float initialHeight = 0.0f;
    int areaArmyMode = 1;
    int areaMaxUnits = 1;
};

// The same move with a trail of effects dropped behind the unit and
// modifiers applied around the destination on arrival.
class GVSkillUnitMoveToUnitDash : public GVSkillUnitMoveToUnit {
public:
    static GVSkillUnitMoveToUnitDash* create(GVGameObject* owner, engine::ValueMap record);

    void updateCustom() override;
    void finish() override;
    void onArrival() override;
    void updateChase() override;

    void updateTrail();
    bool applyDestinationModifiers(GVUnit* unit);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitMoveToUnitDash() = default;

    float trailInterval = 0.0f;
    float trailCountdown = 0.0f;
};
