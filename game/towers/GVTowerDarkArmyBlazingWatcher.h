#pragma once

#include <string>
#include <vector>

#include "game/uikit/GVRetainedList.h"
#include "game/towers/GVTower.h"

// The watcher tower of the dark army (also "ray_tower"): mage figures and a
// gem stand on it, shown once its build is over, and one extra upgrade,
// "inner_volatily", swaps the projectile of its "range_locked" skill for a
// stronger one at each level.
class GVTowerDarkArmyBlazingWatcher : public GVTower {
public:
    ~GVTowerDarkArmyBlazingWatcher() override;

    // The upgrade level of "inner_volatily"; other ids as the base object.
    int getSkillLevelsGained(const std::string& id) const override;
    bool init(engine::ValueMap& definition, gvTerrainType terrain, const engine::Vec2& position,
              const engine::Vec2& rallyPoint) override;
    void onBuildFinished() override;
    engine::ValueMap getLevelInfo(const std::string& skillId) override;
    void upgradeSkill(const std::string& skillId) override;

    virtual const std::vector<GVGameObject*>& getMages() const { return mages.items(); }
    // Retains the new list's objects and releases the old ones.
    virtual void setMages(const std::vector<GVGameObject*>& list);
    virtual GVGameObject* getGem() const { return gem; }
    virtual void setGem(GVGameObject* object) { gem = object; }

    int getInnerVolatilyLevel() const { return innerVolatilyLevel; }

protected:
    GVTowerDarkArmyBlazingWatcher() = default;
    void createMages();
    void createGem();

    GVRetainedList<GVGameObject> mages;  // children of the tower
    GVGameObject* gem = nullptr;       // a child of the tower
    int32_t innerVolatilyLevel = 0;

    template <typename T>
    friend GVTower* createBasicInstance(engine::ValueMap& config, gvTerrainType terrain,
                                        const engine::Vec2& position,
                                        const engine::Vec2& rallyPoint);
};
