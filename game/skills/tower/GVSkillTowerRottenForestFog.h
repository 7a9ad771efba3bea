#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkill.h"

class GVGameObject;

// The rotten forest's fog ("rotten_forest_fog"): the first cast wraps the
// tower in fog objects on two rings where the path crosses its range; every
// later cast damages all units of the target army inside the range. At
// level 2 every fog object sprouts a second one. The fog fades with the
// tower unless it was handed over to the fog skill of a tower that takes
// this one's place.
class GVSkillTowerRottenForestFog : public GVSkill {
public:
    static GVSkillTowerRottenForestFog* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void addDecoration(float x, float y) override;
    bool canStart() override;
    void start() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;
    void setLevel(int level) override;
    void onOwnerRemoved() override;

    virtual void createFogObjects(engine::ValueMap objectData);

    void createFogObject(const engine::ValueMap& data, const engine::Vec2& point);
    void addUpgradeFog(GVGameObject* fogObject, const engine::ValueMap& data);
    void spawnUpgradeFog(const engine::ValueMap& data);
    // From now on the fog belongs to another skill: this one leaves it in
    // place when its tower goes.
    std::vector<GVWeak<GVGameObject>> handOverFogObjects();
    void takeFogObjects(std::vector<GVWeak<GVGameObject>> list);

    const std::vector<engine::Vec2>& getInnerFogPoints() const { return innerFogPoints; }
    const std::vector<engine::Vec2>& getOuterFogPoints() const { return outerFogPoints; }
    // The fog objects still in play.
    std::vector<GVGameObject*> getFogObjects() const;
    std::vector<GVGameObject*> getUpgradeFogObjects() const;
    bool isFogPending() const { return fogPending; }
    bool isFogHandedOver() const { return fogHandedOver; }
    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerRottenForestFog() = default;

    // Fields in declaration order. The fog objects belong to the stage:
    // weak handles read null once one of them is gone.
    std::vector<engine::Vec2> innerFogPoints;
    std::vector<engine::Vec2> outerFogPoints;
    std::vector<GVWeak<GVGameObject>> upgradeFogObjects;
    std::vector<GVWeak<GVGameObject>> fogObjects;
    bool fogHandedOver = false;
    bool fogPending = true;
    int damageMin = 0;
    int damageMax = 0;
    int damageType = 0;
};

// The base of the tower skills that act when another object takes their
// tower's place; it has no behaviour of its own.
class GVSkillTowerSwap : public GVSkill {
protected:
    GVSkillTowerSwap() = default;
};

// Never casts: it registers with its tower, and when another object takes
// the tower's place it hands the tower's fog to that object's fog skill, so
// the fog on the stage stays and is not built twice.
class GVSkillTowerSwapRottenForest : public GVSkillTowerSwap {
public:
    static GVSkillTowerSwapRottenForest* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    virtual void transferFog(GVGameObject* other);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerSwapRottenForest() = default;
};
