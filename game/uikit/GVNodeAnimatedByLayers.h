#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/Node.h"

namespace engine {
class Animation;
class Sprite;
}  // namespace engine

// A body drawn as a stack of sprites, one per layer, that play their frame
// animations in step. A "set" is one animation of the body: one frame
// animation per layer, in layer order. Layer 0 is drawn first.
class GVNodeAnimatedByLayers : public engine::Node {
public:
    using LayerSet = std::vector<engine::Animation*>;

    static GVNodeAnimatedByLayers* create();
    ~GVNodeAnimatedByLayers() override;

    // Keeps the sets (retaining every animation) and makes one sprite per
    // animation of the first set, anchored at `anchor`. A null animation
    // keeps its place in a set and shows nothing.
    void setupLayers(const engine::Vec2& anchor, const std::vector<LayerSet>& sets);
    // Each layer sprite shows frame `frameIndex` of its animation in the set.
    void showFrame(int32_t frameIndex, int32_t setIndex);
    // Appends a copy of the set whose layer animations all start at one
    // common frame `offset` (0: one random frame for all layers) and answers
    // the new set's index; -1 for an unknown set.
    int32_t addShiftedSet(int32_t setIndex, int32_t offset);

    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);

    const std::vector<engine::Sprite*>& getLayerSprites() const { return layerSprites_; }
    int32_t getSetCount() const { return static_cast<int32_t>(sets_.size()); }
    // Null for an unknown set.
    const LayerSet* getSet(int32_t setIndex) const;

private:
    GVNodeAnimatedByLayers() = default;

    std::vector<engine::Sprite*> layerSprites_;  // retained; also children
    std::vector<LayerSet> sets_;                 // animations retained
    bool flippedX_ = false;
    bool flippedY_ = false;
};
