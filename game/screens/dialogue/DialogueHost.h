#pragma once

#include <string>

namespace engine {
class Node;
}

// What a stage lends the dialogue overlay that plays over it: the overlay
// lives below the stage's library, so the stage hands it these calls. The
// running scene offers them by deriving from this; a scene that does not
// (the map) gets the overlay added to itself and no pause.
class DialogueHost {
public:
    virtual ~DialogueHost() = default;

    // Play stops (and starts again) for the dialogue; the HUD stops with it.
    virtual void pauseForDialogue() = 0;
    virtual void resumeAfterDialogue() = 0;
    // The overlay goes onto the stage's HUD layer.
    virtual void addDialogueNode(engine::Node* node, int zOrder) = 0;
    virtual void closeMenusForDialogue() = 0;
    virtual void setInDialogue(bool inDialogue) = 0;
    // The level's hero card, whose dialogue image and name stand for
    // "equipped_hero"; empty when the stage has none.
    virtual std::string getDialogueHeroCard() const = 0;
    // A node that calls `DialogueSystem::updateHold` once per stage frame
    // while it is in the scene; the overlay adds it to the scene.
    virtual engine::Node* createDialogueUpdater() = 0;
    // The dialogue ended and play resumed.
    virtual void onDialogueResumed() {}
};
