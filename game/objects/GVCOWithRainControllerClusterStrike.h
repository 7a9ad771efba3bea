#pragma once

#include <string>

#include "game/objects/GVCOWithRainController.h"

// The rain of the cluster-strike tactic card: every projectile bursts into
// a cluster on landing. Its skill "going_bananas" receives the landings and
// removes the strike after the last one. With "60_seconds", every unit that
// dies inside the strike zone (around the latest destination) while the
// strike lasts earns "time_to_deduct" seconds, which the card's cooldown
// loses when the strike leaves the stage.
class GVCOWithRainControllerClusterStrike : public GVCOWithRainController {
public:
    static constexpr const char* kCardId = "card_tactic_cluster_strike";
    static constexpr const char* kSpreadSkillId = "going_bananas";

    static GVCOWithRainControllerClusterStrike* create(engine::ValueMap record,
                                                       const engine::Vec2& position,
                                                       GVTarget* target, GVGameObject* source);

    void cleanup() override;
    void configure(const engine::ValueMap& record) override;
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void dropAt(engine::Vec2 point) override;

    void onUnitDeath(GVUnit* unit);

    float getTimeToDeduct() const { return timeToDeduct; }
    float getDeductedTime() const { return deductedTime; }

protected:
    GVCOWithRainControllerClusterStrike() = default;
    friend class GVCommonObject;

    float timeToDeduct = 0.0f;
    float deductedTime = 0.0f;

private:
    bool collectsDeaths() const;
};
