/*
 * Links the scene to its dialogues: it supplies the hero card's power id and the updater node, and
 * starts the level once the intro comic ends.
 */
#include "game/gameplay/DialogueSystemUpdate.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerGUI.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"

// Gives an empty string when the GUI layer, the power controller or the hero card is absent.
std::string GVGameplayScene::getDialogueHeroCard() const {
    GVPowerController* hand = layerGUI != nullptr ? layerGUI->getPowerController() : nullptr;
    GVPowerCard* hero = hand != nullptr ? hand->getHeroCard() : nullptr;
    return hero != nullptr ? hero->getPowerId() : std::string();
}

engine::Node* GVGameplayScene::createDialogueUpdater() { return DialogueSystemUpdate::create(); }

// The flag is read after startLevel(), so a dialogue showing by then keeps its state instead of
// losing it to "idle".
void GVGameplayScene::onIntroComicEnded() {
    startLevel();
    if (!dialogueShowing) cSetGuiState("idle");
}
