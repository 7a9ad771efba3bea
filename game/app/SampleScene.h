#pragma once

#include "engine/2d/Scene.h"

namespace engine {
class Sprite;
}

// What the program shows until the game's own start-up screens exist: a few
// sprites from the sample bundle's sheet, some of them moving, a floor drawn
// through one batch node and a mirrored sprite. Each kind of content is
// added by a function of its own, so more kinds can join the same way.
class SampleScene : public engine::Scene {
public:
    // The sheet every sprite of the scene comes from, in the bundle.
    static constexpr const char* kSheet = "sprites/sample-sheet.plist";

    // A new autoreleased scene, or null when it cannot be made. A bundle
    // without the sheet gives an empty scene (with a log line), not null.
    static SampleScene* create();

    bool init() override;

private:
    SampleScene() = default;

    // A floor of tiles along the bottom, drawn as one batch.
    void addFloor();
    // Sprites that move, turn and pulse by actions that repeat forever.
    void addMovingSprites();
    // A flag and its mirror image, side by side.
    void addFlippedSprites();
    // A sprite of the sheet's frame, or null (logged) when there is none.
    engine::Sprite* spriteOf(const char* frame);
};
