// What the map lends its lessons, and its alerts.
#include <algorithm>
#include <climits>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Director.h"
#include "game/meta/DeckTutorial.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapSounds.h"
#include "game/screens/MapTutorialLink.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/frontend/UIMapDifficulty.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/MapUIFlag.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using engine::ValueMap;
using engine::Vec2;

namespace {

// The exit alert is added to the scene itself rather than to the map UI. This order stays below
// the 10 that leaveForMainMenu gives the loading layer.
constexpr int kExitAlertZ = 8;

ValueMap color(int r, int g, int b) { return ValueMap{{"r", engine::Value(r)}, {"g", engine::Value(g)}, {"b", engine::Value(b)}}; }

// Selects the wording and layout in alertConfig. Cloud and Version share the notice layout.
// Because the tests there end in a fallback, a value added here would get the quit text with the
// notice layout until alertConfig is extended.
enum class MapAlert { Cloud, Version, Exit };

// The three alerts share one look; the exit alert asks rather than tells.
ValueMap alertConfig(MapAlert alert) {
    ValueMap config;
    const bool exit = alert == MapAlert::Exit;
    config["text_key"] = alert == MapAlert::Cloud     ? "CLOUD_SAVE_BETTER_SAVEGAME_GENERIC_DESCRIPTION"
                         : alert == MapAlert::Version ? "ALERT_VERSION"
                                                      : "ALERT_WANT_QUIT";
    // Only the two notices get a fixed text width; for the exit alert the key is left out
    // altogether, like the other conditional keys below.
    if (!exit) config["text_width"] = 350;
    config["text_position_y"] = exit ? 40 : 115;
    config["text_font"] = "Freeroad Bold Italic.ttf";
    config["text_font_size"] = 19;
    config["text_color"] = color(254, 221, 69);
    // True for Cloud and Version, false for Exit, which is the one alert the player may turn down.
    config["force_confirm"] = !exit;
    config["container_sprite"] = "missions_popup_container.png";
    if (exit) config["extra_sprite"] = "red_alert.png";
    config["close_sprite"] = "asst_close_btn.png";
    config["close_sprite_hover"] = "asst_close_btn_hover.png";
    config["close_button_offset_x"] = -24;
    config["close_button_offset_y"] = -19;
    config["ok_sprite"] = "missions_popup_price_button.png";
    config["button_ok_color"] = color(1, 1, 0);
    config["button_ok_color_outline"] = color(253, 230, 95);
    config["button_ok_font"] = "Summer Blaster.otf";
    config["button_ok_font_size"] = 24;
    if (exit) {
        config["button_ok_text_key"] = "BUTTON_CONFIRM";
        config["exit_alert"] = true;
    }
    return config;
}

// Shared by the confirm callbacks of the cloud and version alerts. It works on whatever scene is
// running at that moment, not on a captured MapScene, and does nothing when either the scene or
// the loading layer is null.
void leaveForMainMenu() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    GVLoadingLayer* loading = GVLoadingLayer::create(kSceneMap, kSceneMainMenu, {}, true, true);
    if (running != nullptr && loading != nullptr) running->addChild(loading, 10);
}

}  // namespace

// ---- Alerts ----

void MapScene::addCloudAlert() {
    UIAlertPopup* popup = UIAlertPopup::create(
        alertConfig(MapAlert::Cloud),
        [] {
            // The localisation is reset first, so the loading layer is created after the reset and
            // not before it. The callback captures nothing, so it does not depend on this scene
            // still being alive.
            GVUtils::resetLocalization();
            leaveForMainMenu();
        },
        nullptr);
    // Without the map UI the popup is simply not shown, and its callback never gets a chance to
    // run.
    if (popup != nullptr && mapLayerUI_ != nullptr) mapLayerUI_->addChild(popup);
}

void MapScene::addVersionAlert() {
    UIAlertPopup* popup = UIAlertPopup::create(alertConfig(MapAlert::Version), [] { leaveForMainMenu(); }, nullptr);
    // INT_MAX puts the notice above the siblings in the map UI that have a lower order; the cloud
    // alert uses the default order instead.
    if (popup != nullptr && mapLayerUI_ != nullptr) mapLayerUI_->addChild(popup, INT_MAX);
}

void MapScene::addExitAlert() {
    // Confirming ends the director and with it the game. This alert needs no map UI, since it
    // hangs on the scene.
    UIAlertPopup* popup =
        UIAlertPopup::create(alertConfig(MapAlert::Exit), [] { engine::Director::getInstance()->end(); }, nullptr);
    if (popup != nullptr) addChild(popup, kExitAlertZ);
}

// ---- What the lessons ask of the map ----

void MapScene::layoutDeckOnly() {
    if (mapLayerUI_ != nullptr) mapLayerUI_->layoutDeckOnly();
}

void MapScene::layoutDeckAndHeroRoom() {
    if (mapLayerUI_ != nullptr) mapLayerUI_->layoutDeckAndHeroRoom();
}

// Like the three getters after it, this turns a position reported by the map UI into scene
// coordinates through toScene. Without a map UI it returns Vec2::ZERO, which a caller cannot tell
// from a real point at the origin.
Vec2 MapScene::getDeckButtonPoint() const {
    return mapLayerUI_ != nullptr ? toScene(mapLayerUI_->getDeckButtonPosition()) : Vec2::ZERO;
}

Vec2 MapScene::getHeroRoomButtonPoint() const {
    return mapLayerUI_ != nullptr ? toScene(mapLayerUI_->getHeroRoomButtonPosition()) : Vec2::ZERO;
}

Vec2 MapScene::getMapsButtonPoint() const {
    return mapLayerUI_ != nullptr ? toScene(mapLayerUI_->getMapsButtonWorldPosition()) : Vec2::ZERO;
}

Vec2 MapScene::getPlutoniumCounterPoint() const {
    return mapLayerUI_ != nullptr ? toScene(mapLayerUI_->getPlutoniumCounterWorldPosition()) : Vec2::ZERO;
}

void MapScene::showHudWithoutTooltips() {
    if (mapLayerUI_ == nullptr) return;
    mapLayerUI_->showUnlockTooltips(false);
    mapLayerUI_->dismissUnlockTooltips();
}

void MapScene::hideFirstTimeTooltips() {
    if (mapLayerUI_ != nullptr) mapLayerUI_->hideFirstTimeTooltips();
}

void MapScene::openDifficultyScreen() {
    if (mapLayerUI_ == nullptr) return;
    if (UIMapDifficulty* difficulty = UIMapDifficulty::create()) mapLayerUI_->addChild(difficulty, INT_MAX);
}

// On false, point is left untouched, so callers must test the result before using it. A flag that
// exists but has no parent also counts as missing: its position is expressed in the parent's space
// and could not be converted.
bool MapScene::focusStageFlag(int stage, Vec2& point) {
    MapUIFlag* flag = getFlag(stage);
    if (flag == nullptr || flag->getParent() == nullptr) return false;
    flag->focus();
    point = toScene(flag->getParent()->convertToWorldSpace(flag->getPosition()));
    return true;
}

// The stage only decides whether there is an answer: with no such flag the result is 0. The height
// itself is measured over all the flags in flagsLayer_.
float MapScene::getStageFlagHeight(int stage) {
    if (getFlag(stage) == nullptr || flagsLayer_ == nullptr) return 0;
    // The map's flags share one look, and the flag of a stage just opened
    // may still be rising: the tallest standing flag tells the height.
    float height = 0;
    for (engine::Node* child : flagsLayer_->getChildren()) {
        auto* flag = dynamic_cast<MapUIFlag*>(child);
        if (flag == nullptr) continue;
        // Foot and top are both taken to scene coordinates before subtracting, so any scaling
        // between flag and scene is included. The foot is the flag's position in its layer; the
        // top is the upper middle of its bounding box, converted from the flag's own space.
        const float foot = toScene(flagsLayer_->convertToWorldSpace(flag->getPosition())).y;
        const engine::Rect body = GVUtils::getObjectBoundingRect(flag);
        const float top = toScene(flag->convertToWorldSpace(Vec2(body.getMidX(), body.getMaxY()))).y;
        // Flags with foot 200 and tops 230 and 260 measure 30 and 60, and the result is 60.
        // Starting from 0 also keeps the result from going negative.
        height = std::max(height, top - foot);
    }
    return height;
}

engine::Node* MapScene::createHand() {
    return GVMenuObject::createWithSkeleton("tutorial_hand");
}

// Gives null when the hand is null, is not a GVGameObject, or has no finite "point" animation to
// offer, so the caller must check before running the action.
engine::FiniteTimeAction* MapScene::createHandPoint(engine::Node* hand) {
    auto* body = dynamic_cast<GVGameObject*>(hand);
    return body != nullptr ? dynamic_cast<engine::FiniteTimeAction*>(body->createAnimateAction("point")) : nullptr;
}

void MapScene::playSound(const std::string& name) { map_sounds::play(name); }

void MapScene::installLessonLink() {
    // The calls are matched to the fields of Calls by position, so their order here must follow
    // the struct; swapping two with the same signature would still compile. Each one fetches
    // DeckTutorial when it is invoked, so no pointer to it is kept from the time of installation.
    MapTutorialLink::install(MapTutorialLink::Calls{
        [] { return DeckTutorial::getInstance()->isActive(); },
        [] { return DeckTutorial::getInstance()->isBoosterTutorial(); },
        [] { return DeckTutorial::getInstance()->isWaitingCardEquipAndUpgrade(); },
        [] { DeckTutorial::getInstance()->nextTooltipText(); },
        [] { DeckTutorial::getInstance()->onBoosterSlotTouched(); },
        [] { DeckTutorial::getInstance()->onBoosterConfirm(); },
        [](GVUITooltip* tooltip, const Vec2& point) {
            DeckTutorial* tutorial = DeckTutorial::getInstance();
            // During the booster lesson the tutorial receives the tooltip, even a null one,
            // together with the point. Otherwise the tooltip is just shown and the point goes
            // unused.
            if (tutorial->isBoosterTutorial()) {
                tutorial->showPlutonium(tooltip, point);
            } else if (tooltip != nullptr) {
                tooltip->show(true);
            }
        }});
    UIMapDifficulty::setLesson(UIMapDifficulty::Lesson{
        [] { return DeckTutorial::getInstance()->isActive(); },
        [] { return DeckTutorial::getInstance()->isWaitingDifficulty(); },
        [] { DeckTutorial::getInstance()->onSelectDifficulty(); }});
}
