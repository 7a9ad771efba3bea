#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Value.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Animation;
class ParticleSystemQuad;
class Sprite;
}  // namespace engine

// A picture made of stacked layer sprites, animated frame by frame: each
// animation is one engine Animation per layer, all of the same length, and
// every layer shows the same frame index at once.
class GVNodeAnimatedByLayers : public engine::Node {
public:
    // One Animation per layer.
    using LayerAnimations = std::vector<engine::Animation*>;

    static GVNodeAnimatedByLayers* create();
    ~GVNodeAnimatedByLayers() override;

    // Retains every Animation and makes one empty sprite per layer of the
    // first animation, anchored at (anchorX, anchorY). An empty list or an
    // animation without layers gives a node without layers (logged).
    bool initWithAnimations(const std::vector<LayerAnimations>& animations, float anchorX,
                            float anchorY);
    // Every layer shows that frame of its Animation; out-of-range indices
    // and missing layers are logged and skipped.
    void showFrame(int frameIndex, int animationIndex);
    // Flips every layer sprite; the node's scale stays.
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    // A copy of the animation whose frames start at `startFrame` (0 picks a
    // random frame, the same for every layer). Answers the new index, or -1
    // for an animation index out of range.
    int addShiftedAnimation(int animationIndex, int startFrame);

    const std::vector<engine::Sprite*>& getLayerSprites() const { return layers_.items(); }
    const std::vector<LayerAnimations>& getAnimations() const { return animations_; }

    // A snow emitter for a stage's weather map (see the .cpp for the keys);
    // autoreleased, null when the emitter cannot be made.
    static engine::ParticleSystemQuad* createParticleLayer(const engine::ValueMap& data);
    // How a weather map's "key" finds its preset: the game settings' "high"
    // map of the definition with that key. Installed by the game at
    // start-up; without it a "key" gives no preset (logged).
    using PresetLookup = std::function<engine::ValueMap(const std::string& key)>;
    static void setPresetLookup(PresetLookup lookup);
    static const PresetLookup& getPresetLookup();

protected:
    GVNodeAnimatedByLayers() = default;

private:
    GVRetainedList<engine::Sprite> layers_;
    std::vector<LayerAnimations> animations_;  // every Animation retained
    bool flippedX_ = false;
    bool flippedY_ = false;
};
