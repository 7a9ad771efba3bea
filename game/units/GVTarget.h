#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/level/GVPath.h"

class GVGameObject;
class GVUnit;

// What skills, bullets and objects aim at: a fixed point of the stage, or a
// followed unit with a snapshot of every point an aimer may need (feet, hit
// point, centre lane, points predicted ahead, path places) as of its last
// refresh. Holders share one record and refresh it at most once a tick.
//
// The followed unit is a weak handle: once the unit leaves the game the
// record is "forgotten" and keeps its last snapshot, so it still names a
// place to aim at.
class GVTarget : public engine::Ref {
public:
    // The look-ahead most owners refresh with.
    static constexpr float kLookAhead = 0.7f;

    // A point target; null when memory runs out.
    static GVTarget* createWithPosition(const engine::Vec2& point, bool flying);
    // A record that follows `unit`, refreshed once; null when memory runs
    // out.
    static GVTarget* createWithObject(GVUnit* unit);

    ~GVTarget() override = default;

    virtual bool initWithPosition(const engine::Vec2& point, bool flying);
    virtual bool initWithObject(GVUnit* unit);
    virtual bool isFlying() const { return flying_; }
    virtual void setFlying(bool flying) { flying_ = flying; }

    // Refreshes the snapshot from the followed unit with that look-ahead;
    // nothing for a point target or a forgotten record.
    void update(float lookAhead);

    GVUnit* getObject() const { return object_.get(); }
    // Does not refresh; null freezes the record at its last snapshot.
    void setObject(GVUnit* unit);
    // Forgets the followed unit when it is `gone`.
    void clearIfObject(GVGameObject* gone);
    // Follows a unit that is in play and not dead.
    bool isTargetAlive() const;

    GVGameObject* getAssociatedObject() const { return associated_.get(); }
    void setAssociatedObject(GVGameObject* object) { associated_ = object; }

    const engine::Vec2& getHitPosition() const { return hitPosition_; }
    const engine::Vec2& getPosition() const { return position_; }
    const engine::Vec2& getCachedPredictedPosition() const { return predictedPosition_; }
    const engine::Vec2& getPathCenterPosition() const { return pathCenterPosition_; }
    const engine::Vec2& getPredictedPathCenterPosition() const {
        return predictedPathCenterPosition_;
    }
    const engine::Vec2& getFirstPosition() const { return firstPosition_; }
    void setFirstPosition(const engine::Vec2& point) { firstPosition_ = point; }
    const engine::Vec2& getModifierPosition() const { return modifierPosition_; }
    int32_t getArmy() const { return army_; }
    void setArmy(int32_t army) { army_ = army; }
    float getHitHeight() const { return hitHeight_; }
    float getHeight() const { return height_; }
    const gvDataPath& getPathPosition() const { return pathPosition_; }
    const gvDataPath& getCachedPredictedPathPosition() const { return predictedPathPosition_; }

    // A point chosen by its data name: "floor", "hit", "center", "average",
    // "node_floor", "node_floor_center", "modifier"; any other name (the
    // empty one too) gives the position.
    engine::Vec2 getPositionByName(const std::string& name) const;
    // Computed now: the unit's node `look-ahead` nodes ahead on its lane, or
    // the stored position of a point target or a forgotten record.
    engine::Vec2 getPredictedPosition(float nodeSpacing) const;
    // Computed now, lane ignored; the stored path place without a unit.
    gvDataPath getPredictedPathPosition() const;

private:
    GVTarget() = default;
    void setAllPoints(const engine::Vec2& point);
    void refresh(GVUnit* unit, float lookAhead);

    bool flying_ = false;
    GVWeak<GVUnit> object_;
    GVWeak<GVGameObject> associated_;
    engine::Vec2 hitPosition_;
    engine::Vec2 position_;
    engine::Vec2 predictedPosition_;
    engine::Vec2 pathCenterPosition_;
    engine::Vec2 predictedPathCenterPosition_;
    int32_t army_ = 0;
    float hitHeight_ = 0.0f;
    engine::Vec2 firstPosition_;
    engine::Vec2 modifierPosition_;
    gvDataPath pathPosition_;
    gvDataPath predictedPathPosition_;
    float height_ = 0.0f;
};
