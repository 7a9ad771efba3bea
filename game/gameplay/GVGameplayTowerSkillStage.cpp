// The stage as the tower-skill lesson sees it: the lesson's tower, the oil
// counter, the tower menu's skill button and the next-wave button.
#include "engine/2d/Layer.h"
#include "engine/base/Director.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVGameHud.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/VLTowerMenu.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/core/PanZoomLayer.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/ShadowLayer.h"

using engine::Vec2;

namespace {

const float kShadowLight = 520.0f;

// The program number is cast without a check, so it must be a valid ProgramType. The new state
// begins with one reference held here; releasing it after the hand-over leaves the node as its
// owner.
void drawWithProgram(engine::Node* node, int program) {
    if (node == nullptr) return;
    auto* state = new engine::backend::ProgramState(engine::backend::ProgramCache::getBuiltinProgram(
        static_cast<engine::backend::ProgramType>(program)));
    node->setProgramState(state);
    state->release();
}

}  // namespace

void GVGameplayTutorialStage::setSkillTower(GVTower* tower) { skillTower_ = tower; }

// Gives a HUD point. The drawing offset is taken off first: a tower at (300, 220) with an offset
// of (0, 20) stands at (300, 200) on the map. With no lesson tower, out is left untouched.
bool GVGameplayTutorialStage::getTowerPoint(Vec2& out) const {
    GVTower* tower = skillTower_.get();
    if (tower == nullptr) return false;
    out = mapToHud(tower->getPosition() - tower->getPositionOffset());
    return true;
}

bool GVGameplayTutorialStage::isLessonTower(const void* tower) const {
    // The null test matters: without it, null would match while no lesson tower is set.
    return tower != nullptr && skillTower_.get() == tower;
}

Vec2 GVGameplayTutorialStage::hudPointInWorld(const Vec2& hudPoint) const {
    engine::Node* container = scene_->getWorldContainer();
    return container ? container->convertToWorldSpace(hudPoint) : hudPoint;
}

engine::Size GVGameplayTutorialStage::getWorldSize() const {
    engine::Node* container = scene_->getWorldContainer();
    return container ? container->getContentSize() : engine::Director::getInstance()->getWinSize();
}

// Without a HUD the fixed point stands in for the counter.
Vec2 GVGameplayTutorialStage::getOilCounterPoint() const {
    return counterPoint(&GVGameHud::getOilLabel, Vec2(180, 560));
}

bool GVGameplayTutorialStage::getSkillButtonPoint(Vec2& out) const {
    GVLayerIngameGUI* menus = scene_->getLayerIngameGUI();
    VLTowerMenu* menu = menus ? menus->getTowerMenu() : nullptr;
    GVLayerGUI* hud = scene_->getLayerGUI();
    if (menu == nullptr || hud == nullptr || !menu->isVisible()) return false;
    const Vec2 world = menu->getPowerUpButtonWorldPosition();
    // The zero point is taken as "no button to point at", so it is refused before the conversion
    // would turn it into an ordinary HUD point.
    if (world == Vec2::ZERO) return false;
    out = hud->convertToNodeSpace(world);
    return true;
}

void GVGameplayTutorialStage::slideNotifications(bool aside) {
    GVNotificationController* notifications = GVNotificationController::getInstance();
    if (aside) {
        notifications->hideButtons();
    } else {
        notifications->showButtons();
    }
}

// Switches the inner widget as well as the button around it, so the two do not disagree. The
// program only changes how the widget's normal picture is drawn, and is not used when there is no
// inner widget.
void GVGameplayTutorialStage::setNextWaveButton(bool enabled, int program) {
    GVLayerGUI* hud = scene_->getLayerGUI();
    ButtonNextWave* button = hud ? hud->getNextWaveButton() : nullptr;
    if (button == nullptr) return;
    if (GVButton* widget = button->getButton()) {
        widget->setEnabled(enabled);
        drawWithProgram(widget->getRendererNormal(), program);
    }
    button->setTouchEnabled(enabled);
    button->setEnabled(enabled);
}

void GVGameplayTutorialStage::zoomOutFully(float duration) {
    PanZoomLayer* camera = scene_->getPanZoomLayer();
    // The smallest scale shows the most of the map. Unlike zoomOut, this leaves the player's own
    // panning and zooming as it was.
    if (camera != nullptr) scene_->zoomCameraTo(true, camera->getMinScale(), duration);
}

void GVGameplayTutorialStage::panBy(const Vec2& offset, float duration) {
    scene_->panTo(offset.x, offset.y, duration);
}

void GVGameplayTutorialStage::showShadow(const Vec2& light) { showSpotlight(light, kShadowLight); }

void GVGameplayTutorialStage::closeShadow(float duration) {
    // Closing does not let go of the node: spotlight_ keeps its reference until removeSpotlight,
    // the next showSpotlight or the end of the lessons drops it.
    if (auto* shadow = dynamic_cast<ShadowLayer*>(spotlight_)) shadow->close(duration);
}

void GVGameplayTutorialStage::showHand(const Vec2& at, bool mirrored) {
    showPointingHand(at, mirrored);
}

void GVGameplayTutorialStage::hideHand() { hidePointingHand(); }

void GVGameplayTutorialStage::showTooltip(const std::string& key, const engine::Size& size,
                                          const Vec2& at, const Vec2& anchor, const Vec2& arrow) {
    // The other overload takes the arrow before the anchor, so the two change places here. Both
    // are Vec2, and the compiler would not notice a mix-up. The height is not passed on, as the
    // bubble is made with a height of 0.
    showTooltip(key, size.width, at, arrow, anchor);
}

// Always animated, and with nothing to run afterwards.
void GVGameplayTutorialStage::hideTooltip() { hideTooltip(true, nullptr); }
