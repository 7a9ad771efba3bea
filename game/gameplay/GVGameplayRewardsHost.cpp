/*
 * Lets the rewards recap query and leave the running stage through one shared host, which a finder
 * registered once aims at the gameplay scene it is given.
 */
#include "game/gameplay/GVGameplayRewardsHost.h"

#include "engine/2d/Scene.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GVLayerGUI.h"

void GVGameplayRewardsHost::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    UIMapRewardsMenu::setHostFinder([](engine::Scene* scene) -> RewardsStageHost* {
        auto* stage = dynamic_cast<GVGameplayScene*>(scene);
        if (stage == nullptr) return nullptr;
        // Asked anew at every use, always of the running scene.
        static GVGameplayRewardsHost host(nullptr);
        // Set on each successful lookup, because the static host is constructed only once, with a
        // null stage.
        host.stage_ = stage;
        return &host;
    });
}

int GVGameplayRewardsHost::getStageIndex() const { return stage_->getStageIndex(); }

std::string GVGameplayRewardsHost::getWorldKey() const { return stage_->getWorldName(); }

void GVGameplayRewardsHost::exitToMap(const engine::ValueMap& params) { stage_->exitToMap(params); }

engine::Node* GVGameplayRewardsHost::getHudLayer() const { return stage_->getLayerGUI(); }
