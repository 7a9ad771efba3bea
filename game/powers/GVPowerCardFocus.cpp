// The card under keyboard and game-controller focus: when a click may act,
// what it does, and the highlight that follows the focus.
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/powers/GVPowerCard.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

void GVPowerCard::createFocusPart() {
    if (portraitSprite) registerMouseListener(portraitSprite);
    setOnFocusChanged([this](GVFocus*, bool gained) { onFocusGainedOrLost(gained); });
}

bool GVPowerCard::isSelectable() const {
    const bool towerCard = isOnTowerCard();
    if (towerCard && !ready) return false;
    if (dragging || returning) return false;
    if (!allowed) {
        // The lesson that introduces the hero lets its card through.
        GameTutorial* lessons = runningLessons();
        if (lessons == nullptr || lessons->getStep() != 4) return false;
    }
    if (GameTutorialTowerSkill::getInstance()->isActive()) return false;
    return !towerCard || canAffordTower();
}

void GVPowerCard::click() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    if (heroCard) {
        press();
        return;
    }
    if (isGhostOnMap()) removeTowerGhost();
    scene->closeTowerMenu();
    scene->hideTowerMenu();
    scene->resetWaveFlags();
    if (isSelected()) {
        deselectPower();
        GVGameplayActions::getInstance()->cancelAction(true);
    } else {
        selectPower();
    }
}

void GVPowerCard::onFocusGainedOrLost(bool gained) {
    updateLastCopyFlag();
    highlightReleasable = !gained;
    GameTutorial* lessons = runningLessons();
    // While a card aims at the map the focus is the cursor's business: the
    // highlights stay as the selection left them.
    if (GVFocusController::getInstance()->getCurrentContext() != "power") {
        if (gained) {
            showHighlight();
            // Showing the highlight frees every card's frame, this one's too;
            // it is held again for as long as the focus stays.
            highlightReleasable = false;
        } else {
            GVStage* scene = GVStage::current();
            if (scene == nullptr || scene->getSelectedObject() != this) hideHighlight();
        }
    }
    if (gained && lessons) lessons->onCardFocused(powerId);
}
