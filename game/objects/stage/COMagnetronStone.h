#pragma once

#include <map>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"
#include "game/objects/GVCOWithLoopAnimation.h"
#include "game/objects/stage/GVMagnetronAttractor.h"
#include "game/uikit/GVRetained.h"

namespace engine {
class Action;
}
class GVUnit;

// The stone the magnetron drops on a path. Besides looping like any
// loop-animation object, it holds slots ("slots_pos", offsets from it): the
// tower hands it targets and asks it to attract them, and it matches
// targets to slots nearest pair first, shoots a projectile at each matched
// enemy, freezes it and drags it to its slot; on arrival the enemy walks on
// from the path node nearest the slot, with the stone's "modifier". A stone
// that ends or is removed during a pull finishes the pull at once, so no
// enemy stays frozen and no enemy's action calls a stone that is gone.
class COMagnetronStone : public GVCOWithLoopAnimation, public GVMagnetronAttractor {
public:
    // The enemy waits, then is dragged to its slot.
    static constexpr float kPullDelay = 0.366f;
    static constexpr float kPullMove = 0.266f;
    static constexpr float kPredictionTime = 0.7f;

    static COMagnetronStone* create(engine::ValueMap record, const engine::Vec2& position,
                                    GVTarget* target, GVGameObject* source);
    ~COMagnetronStone() override;

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void cleanup() override;

    void addAttractionTarget(GVTarget* record) override;
    void attractTargets() override;
    void assignSlots();
    void pullTarget(GVTarget* record, const engine::Vec2& slotOffset);
    void onTargetArrived(GVTarget* record);

    const std::vector<GVTarget*>& getTargets() const { return targets.items(); }
    const std::vector<engine::Vec2>& getSlots() const { return slots; }
    const std::map<int, int>& getSlotAssignments() const { return slotAssignments; }
    bool isPulling() const { return !pulls.empty(); }

protected:
    COMagnetronStone() = default;
    friend class GVCommonObject;

private:
    // A drag under way: the enemy's action, retained, so that it can be
    // stopped when the stone goes first.
    struct Pull {
        GVTarget* record;
        GVRetained<engine::Action> action;
    };
    void finishPendingPulls();
    // Forgets the drag; `stop` ends the enemy's action too.
    void dropPull(GVTarget* record, bool stop);
    void applyModifier(GVUnit* unit);

    GVRetainedList<GVTarget> targets;
    std::vector<engine::Vec2> slots;
    std::map<int, int> slotAssignments;
    std::vector<Pull> pulls;
};
