#pragma once

#include <string>

#include "engine/2d/Scene.h"

namespace engine {
class Sprite;
class SpriteFrame;
}

// What the program shows until the game's own start-up screens exist: one
// of each kind of drawing node the engine has, laid out side by side (see
// SampleLayout.h) on a gradient background. Each kind of content is added
// by a function of its own, so more kinds can join the same way.
class SampleScene : public engine::Scene {
public:
    // The bundle's data the scene shows.
    static constexpr const char* kSheet = "sample-sheet.plist";
    static constexpr const char* kBitmapFont = "fonts/sample-font.fnt";
    static constexpr const char* kTileMap = "maps/sample-map.tmx";
    static constexpr const char* kSkeletonSheet = "sample-skeleton.plist";
    static constexpr const char* kSkeleton = "skeletons/walker_animations.plist";

    // A new autoreleased scene, or null when it cannot be made. Missing data
    // leaves out what needs it (with a log line), not the whole scene.
    static SampleScene* create();

    bool init() override;

private:
    SampleScene() = default;

    // A gradient over the whole screen and darker panels for the content.
    void addBackground();
    // A floor of tiles along the bottom, drawn as one batch.
    void addFloor();
    // The title, in a TrueType font with an outline and a shadow.
    void addTitle();
    // One label per kind of font, each saying what it is.
    void addTrueTypeLabel();
    void addBitmapFontLabel();
    void addSystemFontLabel();
    // Sprites that move, turn and pulse by actions that repeat forever.
    void addMovingSprites();
    // A flag and its mirror image at the ends of the ship's lane.
    void addFlippedSprites();
    // Filled and outlined shapes.
    void addDrawNode();
    // A disc that fills clockwise, over and over.
    void addProgressTimer();
    // Turning tiles seen through a round hole.
    void addClippingNode();
    // A framed panel stretched by its middle.
    void addNineSliceSprite();
    // A small island read from a tile map.
    void addTileMap();
    // A coin turning by frames of the sheet.
    void addAnimatedSprite();
    // A figure of parts walking on the spot, drawn as one skeleton.
    void addSkeleton();
    // Snow falling through its cell.
    void addSnow();

    // The sheet's frame, or null (logged) when there is none.
    engine::SpriteFrame* frameOf(const std::string& name);
    // A sprite of the sheet's frame, or null (logged) when there is none.
    engine::Sprite* spriteOf(const char* frame);
    // The path of the system's sans-serif TrueType font, or "" (logged).
    static std::string findTrueTypeFontFile();

    // Looked up once by `init` for every TrueType label.
    std::string trueTypeFont_;
};
