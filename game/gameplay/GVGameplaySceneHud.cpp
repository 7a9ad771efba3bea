// What the objects below the scene ask of its HUD, card hand and
// notification column.
#include <string>

#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GVGameHud.h"
#include "game/hud/GVGameInfo.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/GVLayerGUI.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"

GVPowerController* GVGameplayScene::getPowerController() const {
    return layerGUI ? layerGUI->getPowerController() : nullptr;
}

bool GVGameplayScene::holdsPowerCard(const std::string& id) const {
    GVPowerController* hand = getPowerController();
    return hand != nullptr && hand->findCard(id) != nullptr;
}

void GVGameplayScene::shortenPowerCardCooldown(const std::string& id, float seconds) {
    GVPowerController* hand = getPowerController();
    if (hand == nullptr) return;
    hand->reduceCardCooldown(id, seconds);
    if (GVPowerCard* card = hand->findCard(id)) card->playFlash();
}

void GVGameplayScene::showOilCounter() {
    GVGameHud* hud = layerGUI ? layerGUI->getGameHud() : nullptr;
    if (hud != nullptr && !hud->isOilUsed()) hud->showOilCounter();
}

void GVGameplayScene::dropFromInfoPanel(GVGameObject* object) {
    GVGameInfo* panel = layerGUI ? layerGUI->getInfoPanel() : nullptr;
    if (panel != nullptr && panel->getShownObject() == object) panel->setObject(nullptr);
}

bool GVGameplayScene::wasTipSeen(const std::string& key) const {
    return GVNotificationController::getInstance()->wasTipSeen(key);
}

void GVGameplayScene::showHeroCardSelected(bool selected) {
    GVPowerCard* card = getHeroCard();
    if (card == nullptr) return;
    if (selected) {
        card->showHeroSelected();
    } else {
        card->showHeroDeselected();
    }
}

void GVGameplayScene::startHeroCardCooldown(float seconds) {
    if (GVPowerCard* card = getHeroCard()) card->startCooldown(seconds, 100.0f);
}

GVPowerCard* GVGameplayScene::getHeroCard() const {
    GVPowerController* hand = getPowerController();
    return hand ? hand->getHeroCard() : nullptr;
}

GVHealthBar* GVGameplayScene::getHeroCardHealthBar() const {
    GVPowerCard* card = getHeroCard();
    return card ? card->getHeroHealthBar() : nullptr;
}

void GVGameplayScene::announceNewEnemy(const std::string& name) {
    GVNotificationController::getInstance()->notifyNewEnemy(name);
}
