#include "game/gameplay/GVGameplayNewCardHost.h"

#include "engine/2d/Scene.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/meta/GameTutorial.h"

void GVGameplayNewCardHost::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    NewCardScreenPopup::setHostFinder([](engine::Scene* scene) -> NewCardStageHost* {
        auto* stage = dynamic_cast<GVGameplayScene*>(scene);
        if (stage == nullptr) return nullptr;
        // Only the running stage shows announcements, and a pop-up dies with
        // the stage whose HUD holds it: one host, pointed at that stage.
        static GVGameplayNewCardHost host(nullptr);
        host.stage_ = stage;
        return &host;
    });
}

void GVGameplayNewCardHost::beginAnnouncements() {
    // Paused before the pop-up joins the HUD, so the pause leaves it running.
    if (stage_->isPlaying()) stage_->pauseGame(true, true);
    stage_->setMenuShown(true);
}

void GVGameplayNewCardHost::addAnnouncementNode(engine::Node* node, int zOrder) {
    stage_->addToGuiLayer(node, zOrder);
}

void GVGameplayNewCardHost::endAnnouncements() {
    stage_->setMenuShown(false);
    stage_->resumeGame(true);
    GameTutorial* lessons = GameTutorial::getInstance();
    if (stage_->isTutorial() && lessons->isActive()) lessons->onPopupClosed();
}
