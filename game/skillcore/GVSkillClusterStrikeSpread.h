#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkill.h"

// The skill behind a cluster strike. Its owner, the strike's rain
// controller, fires a number of primary projectiles (and says how many
// through `setPrimaryCount`); each primary that lands bursts into a ring of
// "amount" secondary projectiles around its landing point, and once every
// projectile has landed the skill removes its owner. Landed projectiles
// report through `receiveProyectil`.
//
// Reports are counted, not told apart: the first "primary count" reports
// burst, and the owner goes when every primary and secondary has reported.
// Secondaries that never report (a bullet that left play without landing)
// would keep the owner forever: once the primaries' count is reached, the
// owner is removed anyway after `kLandingTimeout` seconds without a report.
class GVSkillClusterStrikeSpread : public GVSkill {
public:
    // Seconds without a report, once all primaries landed, after which the
    // owner is removed even though secondaries are still out.
    static constexpr float kLandingTimeout = 5.0f;

    ~GVSkillClusterStrikeSpread() override;

    static GVSkillClusterStrikeSpread* create(GVGameObject* owner, engine::ValueMap record);

    // The base record, then "amount".
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The base refresh, then "amount" again.
    void refreshLevelValues() override;
    // One landed projectile.
    void receiveProyectil(GVTarget* record) override;

    virtual int32_t getPrimaryCount();
    virtual void setPrimaryCount(int32_t count);

    // One burst of secondaries around `spreadCentre` (none without "amount").
    void spread();
    // The burst's aim points on an ellipse of 2 x "ratio" by 0.7 of that
    // around `spreadCentre`, starting at a random angle; autoreleased
    // records.
    std::vector<GVTarget*> computeSpreadTargets();
    // One secondary projectile from `spreadCentre` toward `record`.
    void shootAt(GVTarget* record);

    const engine::Vec2& getSpreadCentre() const { return spreadCentre; }
    int32_t getAmount() const { return amount; }
    int32_t getReceivedCount() const { return receivedCount; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillClusterStrikeSpread() = default;

    // Fields in declaration order.
    engine::Vec2 spreadCentre;
    int32_t amount = 0;
    int32_t receivedCount = 0;
    int32_t primaryCount = 0;
    // Which landing timeout is the current one; older ones do nothing.
    int32_t timeoutGeneration = 0;
    bool ownerRemoved = false;

private:
    void armLandingTimeout();
    void removeOwner();
};
