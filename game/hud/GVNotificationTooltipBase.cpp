/*
 * Gives the enemy and tip pop-ups their shared life cycle: pausing the stage, animating the panel,
 * handling the close button and the final removal. The close button leads to hide, and close is
 * the step that resumes play and frees the controller for the next pop-up. Separate flags guard
 * the button, the hiding and the closing, so each runs once.
 */
#include "game/hud/GVNotificationTooltipBase.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "game/core/GVStage.h"
#include "game/hud/GVNotificationController.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"

void GVNotificationTooltipBase::close() {
    if (closed_) return;
    // Set before anything else, so a call that comes back in through the resume or the closed
    // event returns at once.
    closed_ = true;
    // Removing the pop-up from its parent may drop its last reference; it
    // must outlive this call.
    retain();
    if (GVStage* scene = GVStage::current()) {
        scene->resumeGame(false);
    } else {
        if (MapLayerUI* hud = map_menu::runningHud()) hud->showCurrenciesBar();
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            MapLayerUI::kMenuClosedEvent, this);
    }
    removeFromParentAndCleanup(true);
    GVNotificationController::getInstance()->setTooltipOpen(false);
    release();
}

bool GVNotificationTooltipBase::startHiding() {
    if (hiding_) return false;
    hiding_ = true;
    return true;
}

// Both tweens start from the panel's present scale and opacity, so the caller sets those
// beforehand. The panel settles at 1.0 after 0.215 s.
void GVNotificationTooltipBase::popIn(engine::Node* panel) {
    panel->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.066f),
        engine::CallFunc::create(
            [] { GVGameSoundEngine::getInstance()->playSound("vl_sfx_newEnemyPopUp"); }),
        engine::Spawn::create(
            engine::EaseCubicActionOut::create(engine::ScaleTo::create(0.1f, 1.08f)),
            engine::FadeIn::create(0.1f)),
        engine::ScaleTo::create(0.033f, 0.995f), engine::ScaleTo::create(0.016f, 1.0f)));
}

// Stops a pop-in still under way, which would otherwise pull the scale back up. This only
// animates: it does not call close.
void GVNotificationTooltipBase::popOut(engine::Node* panel) {
    panel->stopAllActions();
    panel->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.033f, 1.058f),
        engine::Spawn::create(
            engine::EaseCubicActionIn::create(engine::ScaleTo::create(0.066f, 0.0f)),
            engine::FadeOut::create(0.066f))));
}

void GVNotificationTooltipBase::pauseStage() {
    if (GVStage* scene = GVStage::current()) {
        scene->pauseGame(false, true);
        scene->closeInGameMenus();
    }
}

void GVNotificationTooltipBase::handleCloseTouch(engine::Node* button, int type) {
    if (closing) return;
    if (type == kTouchBegan) GVUtils::playPressDown(button);
    if (type == kTouchMoved) {
        if (auto* widget = dynamic_cast<GVButton*>(button)) GVUtils::scaleOnTouch(widget, 1.0f);
    }
    if (type == kTouchEnded) {
        // Set before hide, so further touch events on the button are ignored while the pop-up
        // leaves.
        closing = true;
        hide();
        GVUtils::playBounceAnimation(button, "generic_button", 1.0f);
    }
}
