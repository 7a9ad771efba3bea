#pragma once

#include <string>

#include "game/screens/popups/UIMapRewardsMenu.h"

class GVGameplayScene;

// The running stage as the rewards recap's host: its stage and world, its
// way to the map and its HUD layer for the recap's flash.
class GVGameplayRewardsHost : public RewardsStageHost {
public:
    // Lets the recap find the running stage; once is enough.
    static void install();

    explicit GVGameplayRewardsHost(GVGameplayScene* stage) : stage_(stage) {}

    int getStageIndex() const override;
    std::string getWorldKey() const override;
    void exitToMap(const engine::ValueMap& params) override;
    engine::Node* getHudLayer() const override;

private:
    // The running scene when the recap asked; not owned.
    GVGameplayScene* stage_;
};
