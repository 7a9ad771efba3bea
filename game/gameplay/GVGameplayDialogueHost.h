#pragma once

#include <string>

#include "game/screens/dialogue/DialogueHost.h"

class GVGameplayScene;

// The running stage as the dialogue overlay's host: play pauses with the
// HUD, the overlay goes onto the HUD layer, the stage's hand holds the hero,
// and the stage's late-update pass ticks the overlay.
class GVGameplayDialogueHost : public DialogueHost {
public:
    // Lets the overlay find the running stage; once is enough.
    static void install();

    explicit GVGameplayDialogueHost(GVGameplayScene* stage) : stage_(stage) {}

    void pauseForDialogue() override;
    void resumeAfterDialogue() override;
    void addDialogueNode(engine::Node* node, int zOrder) override;
    void closeMenusForDialogue() override;
    void setInDialogue(bool inDialogue) override;
    std::string getDialogueHeroCard() const override;
    engine::Node* createDialogueUpdater() override;
    // The first stage's lessons hear of it.
    void onDialogueResumed() override;

private:
    // The running scene when the overlay asked; not owned.
    GVGameplayScene* stage_;
};
