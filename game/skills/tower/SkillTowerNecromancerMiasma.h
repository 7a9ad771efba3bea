#pragma once

#include <functional>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/skills/tower/GVSkillTowerNecromancer.h"

class GVGameObject;
class GVUnit;

// "tower_necromancer_miasma": the necromancer with a miasma. Two rings of
// "decals" objects lie around the tower where the rings meet its paths, and
// every "miasma_cooldown" seconds the "modifier" goes to the living enemies
// in range. Silencing takes the rings away (and stops the miasma when the
// skill can be silenced); unsilencing lays them again.
class SkillTowerNecromancerMiasma : public GVSkillTowerNecromancer {
public:
    static SkillTowerNecromancerMiasma* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void addDecoration(float x, float y) override;
    void update(float dt) override;
    void updateCooldown() override;
    void execAction() override;
    void loadLevelValues() override;
    void onOwnerRemoved() override;
    void silence() override;
    void unsilence() override;

    // A living enemy in range that accepts the modifier.
    virtual bool isValidMiasmaTarget(GVUnit* unit);
    // One object of `definition` at every ring point, each after up to 0.2 s.
    virtual void spawnMiasmaObjects(const engine::ValueMap& definition);

    std::vector<GVGameObject*> getMiasmaObjects() const;
    const std::vector<engine::Vec2>& getInnerMiasmaPoints() const { return innerMiasmaPoints; }
    const std::vector<engine::Vec2>& getOuterMiasmaPoints() const { return outerMiasmaPoints; }
    float getMiasmaCooldownLeft() const { return miasmaCooldownLeft; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerNecromancerMiasma() = default;

private:
    void createMiasmaObjects();
    void createMiasmaObjectAt(const engine::ValueMap& definition, const engine::Vec2& point);
    void removeMiasmaObjects();
    bool canFireMiasma();
    void fireMiasma();
    bool findMiasmaTargets();
    // The base filter as the miasma asks it: the state test of
    // "custom_fills_miasma" in place of "custom_fills", and no lower health
    // bound.
    bool passesBaseMiasmaFilter(GVUnit* unit);

    std::vector<engine::Vec2> innerMiasmaPoints;
    std::vector<engine::Vec2> outerMiasmaPoints;
    // Owned by their layer; a handle reads null once one has gone.
    std::vector<GVWeak<GVGameObject>> miasmaObjects;
    // Bumped when the objects are taken away, so that objects still waiting
    // for their delay are not laid after that.
    int miasmaGeneration = 0;
    float miasmaCooldownLeft = 0.0f;
    float miasmaCooldown = 0.0f;
    int miasmaMaxTargets = 0;
    std::vector<GVWeak<GVUnit>> miasmaTargets;
    std::function<bool(GVUnit*)> miasmaFilter;
    // Whether the record holds a state test of either search, so that the
    // base filter must be handed the miasma's own.
    bool hasStateTests = false;
};
