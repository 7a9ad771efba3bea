#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/gameplay/GVGameObject.h"

class ModifierSilenceFinalBoss;

// A tower on the stage, and the empty holder spot a tower is built on (a
// tower too). It stands on its holder position with the terrain and army
// the level gives it; soldiers gather at its rally point.
class GVTower : public GVGameObject {
public:
    // A tower of `type` from its resolved definition; autoreleased, or null
    // when the object cannot be made.
    static GVTower* create(const std::string& type, const engine::ValueMap& data, int terrain,
                           int army, const engine::Vec2& position, const engine::Vec2& rally);

    // The construction phase is over.
    virtual void onBuildFinished() { built_ = true; }
    bool isBuilt() const { return built_; }
    int getTerrain() const { return terrain_; }
    int getArmy() const { return army_; }
    const engine::Vec2& getRallyPoint() const { return rally_; }
    virtual engine::Vec2 getRangeCenter() const { return rangeCenter_; }
    // The range of the tower's main attack skill; 0 without one.
    int getAttackRange() const;
    // The quick menu offers moving the rally point ("move_rally"): the
    // tower's soldiers are then moved through it, not by selecting them.
    bool isRallyActionAvailable() const { return hasRallyAction_; }
    // Counted against the card limits of towers in play; the entities layer
    // sets it.
    bool isCounted() const { return counted_; }
    void setCounted(bool value) { counted_ = value; }

    // A tower acts (fires, is selected by a touch) only while this is set;
    // a blocking effect clears it.
    bool canAct() const { return canAct_; }
    void setCanAct(bool value) { canAct_ = value; }
    // Where the quick menu opens relative to the tower: its "quickmenu"
    // "offset", (0, -5) when absent.
    engine::Vec2 getQuickMenuOffset() const;
    // The closing effect of a final boss that owns the tower's touches while
    // it is attached (it empties the slot when it ends); null when none.
    ModifierSilenceFinalBoss* getFinalBossSilence() const { return finalBossSilence_; }
    void setFinalBossSilence(ModifierSilenceFinalBoss* modifier) { finalBossSilence_ = modifier; }
    // Loops the tower's "idle" animation from the start.
    void runIdleAnimation();
    // A touch on the tower: true when it may go on to select the tower.
    // While a final-boss effect holds the tower, the touch goes to it alone.
    virtual bool usePower();

protected:
    GVTower() = default;
    bool initTower(const std::string& type, const engine::ValueMap& data, int terrain, int army,
                   const engine::Vec2& position, const engine::Vec2& rally);

private:
    void readQuickMenu(const engine::ValueMap& data);

    bool built_ = false;
    bool counted_ = false;
    bool canAct_ = true;
    ModifierSilenceFinalBoss* finalBossSilence_ = nullptr;  // one of the tower's modifiers
    bool hasRallyAction_ = false;
    int terrain_ = 0;
    int army_ = 1;
    engine::Vec2 rally_;
    engine::Vec2 rangeCenter_;
};

// Builds towers and holders by type key.
class GVTowerFactory {
public:
    static GVTowerFactory* getInstance();

    GVTower* createTower(const std::string& type, const engine::ValueMap& data, int terrain,
                         int army, const engine::Vec2& position, const engine::Vec2& rally);
};
