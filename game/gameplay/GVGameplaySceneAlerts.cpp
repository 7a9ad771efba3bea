// Pausing and resuming play, the alerts that may interrupt a stage, the
// boosters shown at its start and the way out to the campaign map.
#include <climits>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Geometry.h"
#include "engine/text/Label.h"
#include "game/core/PanZoomLayer.h"
#include "game/gameplay/GVComicOutro.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GVGameHud.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/LayerBoosters.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/Bridges.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameTutorial.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

ValueMap color(int r, int g, int b) {
    ValueMap rgb;
    rgb["r"] = r;
    rgb["g"] = g;
    rgb["b"] = b;
    return rgb;
}

// The look both alerts share; only the text differs.
ValueMap alertConfig(const std::string& textKey) {
    ValueMap config;
    config["text_key"] = textKey;
    config["text_width"] = 320;
    config["text_position_y"] = 115;
    config["force_confirm"] = true;
    config["container_sprite"] = "missions_popup_container.png";
    config["close_sprite"] = "asst_close_btn.png";
    config["close_sprite_hover"] = "asst_close_btn_hover.png";
    config["ok_sprite"] = "missions_popup_price_button.png";
    config["text_color"] = color(254, 221, 69);
    config["button_ok_color"] = color(1, 1, 0);
    config["button_ok_color_outline"] = color(253, 230, 95);
    config["text_font"] = "Freeroad Bold Italic.ttf";
    config["text_font_size"] = 19;
    config["button_ok_font"] = "Summer Blaster.otf";
    config["button_ok_font_size"] = 24;
    config["close_button_offset_x"] = -24;
    config["close_button_offset_y"] = -19;
    return config;
}

// The way out of a stage to another screen, over the running scene.
void leaveForScene(int toScene, const ValueMap& params) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    GVLoadingLayer* loading = GVLoadingLayer::create(kSceneGameplay, toScene, params, true, true);
    if (running != nullptr && loading != nullptr) running->addChild(loading, 10);
}

}  // namespace

// ---- Pause and resume ----

void GVGameplayScene::pauseGame(bool skipTutorialCheck, bool pauseHud) {
    if (tutorial && !skipTutorialCheck && GameTutorial::getInstance()->pauseTutorial()) return;
    if (layerEntities) layerEntities->setKeepScreenAwake(false);
    if (worldContainer) GVUtils::pauseRecursive(worldContainer);
    if (pauseHud && layerGUI) {
        GVUtils::pauseRecursive(layerGUI);
        // A phase banner plays out and removes itself all the same: held,
        // it stood dimmed under the dialogue that paused the stage.
        layerGUI->keepPhaseBannersPlaying();
    }
    if (panZoomLayer) {
        panZoomLayer->stopAllActions();
        panZoomLayer->lock();
    }
    playing = false;
}

void GVGameplayScene::resumeGame(bool skipTutorialCheck) {
    // Mends play starting again behind the end-of-stage menu: a dialogue, pop-up or lesson step
    // that closes after the stage ended would resume the world and take the menu's keys. Only
    // the HUD, which holds that menu and which their pause stopped, goes on.
    if (gameOver) {
        if (layerGUI) GVUtils::resumeRecursive(layerGUI);
        return;
    }
    if (tutorial && !skipTutorialCheck && GameTutorial::getInstance()->resumeTutorial()) return;
    if (layerEntities) layerEntities->setKeepScreenAwake(true);
    if (worldContainer) GVUtils::resumeRecursive(worldContainer);
    if (layerGUI) GVUtils::resumeRecursive(layerGUI);
    if (layerGUI) layerGUI->resumePowers();
    if (panZoomLayer) panZoomLayer->unlock();
    playing = true;
    cSetGuiState("idle");
}

// ---- Alerts ----

void GVGameplayScene::addAlert(const std::string& textKey, bool resetTexts) {
    pauseGame(false, true);
    closeInGameMenus();
    UIAlertPopup* popup = UIAlertPopup::create(
        alertConfig(textKey),
        [resetTexts] {
            if (resetTexts) GVUtils::resetLocalization();
            leaveForScene(kSceneMainMenu, {});
        },
        nullptr);
    if (popup == nullptr) return;
    if (layerGUI) {
        layerGUI->addChild(popup, INT_MAX);
    } else {
        addChild(popup, INT_MAX);
    }
}

void GVGameplayScene::addCloudAlert() {
    addAlert("CLOUD_SAVE_BETTER_SAVEGAME_GENERIC_DESCRIPTION", true);
}

void GVGameplayScene::addVersionAlert() {
    addAlert("ALERT_VERSION", false);
}

bool GVGameplayScene::canShowAlert() {
    return GVFocusController::getInstance()->getCurrentContext() == "idle";
}

bool GVGameplayScene::canShowNotice() {
    // A stage's end saves its result: whether it was saved is told there.
    return canShowAlert() || GVFocusController::getInstance()->getCurrentContext() == "game_over";
}

void GVGameplayScene::pauseForAlert() {
    pauseGame(false, true);
    // Even when the tutorial holds the stage, no in-stage menu may stay
    // open under the alert.
    closeInGameMenus();
}

void GVGameplayScene::resumeAfterAlert() {
    resumeGame(true);
}

void GVGameplayScene::onAppTerminate() { reportStageEnd(); }

void GVGameplayScene::reportStageEnd() {
    const int playerLevel = GameCurrencies::getInstance()->getLevelInfo()["lvl"].asInt();
    BridgeAnalytics::getInstance()->logLevelEnd(worldName, stageIndex, currentWaveNumber,
                                                playerLevel, challengeMode, "Kill");
}

// ---- Boosters ----

void GVGameplayScene::showActivedBoosters() {
    Vec2 lives;
    Vec2 oil;
    if (layerGUI && layerGUI->getGameHud()) {
        GVGameHud* hud = layerGUI->getGameHud();
        if (engine::Node* container = hud->getLivesContainer()) {
            lives = container->getParent()
                        ? container->getParent()->convertToWorldSpace(container->getPosition())
                        : container->getPosition();
        }
        if (engine::Node* label = hud->getOilLabel()) {
            oil = label->getParent() ? label->getParent()->convertToWorldSpace(label->getPosition())
                                     : label->getPosition();
            oil.x += 20.0f;
        }
    }
    LayerBoosters* boosters = LayerBoosters::create(
        [self = self_] {
            if (*self) (*self)->queueTips(1, "onBases");
        },
        lives.x, lives.y, oil.x, oil.y);
    if (boosters) addChild(boosters, 7);
}

// ---- Leaving ----

void GVGameplayScene::exitToMap(const ValueMap& params) {
    const auto outro = levelComic.find("outro");
    if (challengeMode.empty() && outro != levelComic.end() &&
        outro->second.getType() == Value::Type::MAP && getLives() > 0) {
        GVComicOutro* comicNode = GVComicOutro::create(outro->second.asValueMap(), params);
        if (comicNode) {
            addChild(comicNode, 10);
            return;
        }
    }
    stopMusic();
    GVLoadingLayer* loading = GVLoadingLayer::create(kSceneGameplay, kSceneMap, params, true, true);
    if (loading) addChild(loading, 10);
}

void GVGameplayScene::keepPointOnScreen(int margin, float x, float y) {
    if (worldContainer == nullptr || panZoomLayer == nullptr) return;
    const Vec2 screen = worldContainer->convertToWorldSpace(Vec2(x, y));
    const engine::Size size = getContentSize();
    const float m = static_cast<float>(margin);
    auto shift = [m](float at, float extent) {
        if (at - m <= 0.0f) return m - at;
        if (at + m > extent) return extent - at - m;
        return 0.0f;
    };
    const float dx = shift(screen.x, size.width);
    const float dy = shift(screen.y, size.height);
    if (dx == 0.0f && dy == 0.0f) return;
    panZoomLayer->moveByOffset(dx, dy, 0.75f);
}
