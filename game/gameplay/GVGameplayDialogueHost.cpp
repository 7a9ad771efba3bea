/*
 * Connects the dialogue overlay to the running stage. A finder registered once with DialogueSystem
 * returns a single shared host aimed at the scene it was given, and the overrides pass each
 * request to that stage. They use stage_ without a null check, so a finder call that matched a
 * stage must come first.
 */
#include "game/gameplay/GVGameplayDialogueHost.h"

#include "engine/2d/Scene.h"
#include "game/gameplay/DialogueSystemUpdate.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerCard.h"
#include "game/screens/dialogue/DialogueSystem.h"

void GVGameplayDialogueHost::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    DialogueSystem::setHostFinder([](engine::Scene* scene) -> DialogueHost* {
        // The cast also gives null for a null scene, so both cases end with no host.
        auto* stage = dynamic_cast<GVGameplayScene*>(scene);
        if (stage == nullptr) return nullptr;
        // The overlay asks anew at every step, always of the running scene.
        static GVGameplayDialogueHost host(nullptr);
        // Re-aiming changes the host for every holder of the pointer, since all lookups return the
        // same object.
        host.stage_ = stage;
        return &host;
    });
}

void GVGameplayDialogueHost::pauseForDialogue() { stage_->pauseGame(false, true); }

void GVGameplayDialogueHost::resumeAfterDialogue() { stage_->resumeGame(false); }

void GVGameplayDialogueHost::onDialogueResumed() {
    GameTutorial* tutorial = GameTutorial::getInstance();
    if (stage_->isTutorial() && tutorial->isActive()) tutorial->onDialogueEnded();
}

void GVGameplayDialogueHost::addDialogueNode(engine::Node* node, int zOrder) {
    stage_->addToGuiLayer(node, zOrder);
}

void GVGameplayDialogueHost::closeMenusForDialogue() { stage_->closeInGameMenus(); }

void GVGameplayDialogueHost::setInDialogue(bool inDialogue) { stage_->setDialogueShowing(inDialogue); }

std::string GVGameplayDialogueHost::getDialogueHeroCard() const {
    GVPowerCard* hero = stage_->getHeroCard();
    // An empty string means the stage has no hero card.
    return hero != nullptr ? hero->getPowerId() : std::string();
}

engine::Node* GVGameplayDialogueHost::createDialogueUpdater() { return DialogueSystemUpdate::create(); }
