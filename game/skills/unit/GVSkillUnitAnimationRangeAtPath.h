#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skills/unit/GVSkillUnitAnimationRange.h"

namespace engine {
class EventCustom;
}  // namespace engine

// A ranged attack that shoots at a random point of its owner's path a few
// nodes ahead or behind ("range_at_path"). Its projectiles leave objects
// there (traps, or units they spawn); the skill counts the objects still
// standing and does not start while "max_objects" of them stand.
//
// The count falls when the stage reports one of them gone: a trap of this
// owner destroyed, a unit of the spawned kind that this skill placed dying,
// or the lifetime of such a unit ending.
class GVSkillUnitAnimationRangeAtPath : public GVSkillUnitAnimationRange {
public:
    // Autoreleased; null when the record is refused.
    static GVSkillUnitAnimationRangeAtPath* create(GVGameObject* owner, engine::ValueMap record);

    ~GVSkillUnitAnimationRangeAtPath() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void execAction() override;
    bool findTargets() override;
    void refreshLevelValues() override;

    int getObjectsPlaced() const { return objectsPlaced; }
    int getMaxObjects() const { return maxObjects; }
    const std::vector<engine::Vec2>& getUsedPoints() const { return usedPoints; }

protected:
    // The scene's path places around the owner's node; the hook through
    // which the search reaches the stage.
    virtual std::vector<gvDataPath> pathPlacesAround(int count, const gvDataPath& from);

    void readLimits();
    void onTrapDestroyed(engine::EventCustom* event);
    // A placed unit that died or whose lifetime ended.
    void onPlacedUnitGone(engine::EventCustom* event, const char* nameKey);
    void listen(const std::string& eventName, std::function<void(engine::EventCustom*)> handler);
    // One fewer object standing; never below none.
    void countObjectGone();

    int minNodes = 0;
    int maxNodes = 0;
    int maxObjects = 1;
    int objectsPlaced = 0;
    std::vector<engine::Vec2> usedPoints;
    GVOwnerEventListeners listeners;
};
