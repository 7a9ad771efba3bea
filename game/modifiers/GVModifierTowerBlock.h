#pragma once

#include "game/modifiers/GVModifier.h"

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

// Blocks a tower: it stops acting and cannot be selected, may look frozen,
// and is freed by a number of touches ("touches_to_remove"), through the
// pay-to-remove menu, or when the duration runs out. It acts again
// "unblock_delay" seconds after the end began.
class GVModifierTowerBlock : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void update() override;
    void customRemove() override;
    void remove() override;
    bool allowsSelection() override;
    void removeFx() override;

    int getTouches() const { return touches; }
    bool isUnblocking() const { return unblocking; }
    float getMixAmount() const { return mixAmount; }

private:
    void restoreSpriteProgram();

    int touches = 0;
    bool unblocking = false;
    bool towerShaderApplied = false;
    float mixAmount = 0.0f;
    engine::Node* timerNode = nullptr;  // a child of the tower
};

// Flashes its target through the hit-flash shader while it lasts.
class ModifierFlashHit : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void update() override;
    void customRemove() override;
    void removeFx() override;

    engine::RenderTexture* getFlashTexture() const { return flashTexture; }

private:
    void dropFlashTexture();

    float elapsed = 0.0f;
    int priority = 0;
    engine::RenderTexture* flashTexture = nullptr;  // owned by the target's shader controller
};
