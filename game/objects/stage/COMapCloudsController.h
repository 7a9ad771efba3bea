#pragma once

#include <vector>

#include "game/objects/GVCommonObject.h"

namespace engine {
class Sprite;
}

// Rows of cloud sprites drifting slowly from left to right over a band of
// the stage centred on the controller, one cloud a row, each fading in at
// the start of a pass and out at its end, for ever. The clouds start spread
// out along the band, so that they are never in step. They are plain
// sprites of the controller's parent; the controller does not keep them.
class COMapCloudsController : public GVCommonObject {
public:
    // The shortest pass that leaves room for both two-second fades.
    static constexpr float kMinDuration = 4.0f;
    // The pause between `init` and the building of the clouds.
    static constexpr float kBuildDelay = 0.033f;

    static COMapCloudsController* create(engine::ValueMap record, const engine::Vec2& position,
                                         GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

    void initClouds();
    // The endless passes of one cloud, from the band's left edge.
    void actionCloud(engine::Sprite* cloud);

    // The start offsets of the rows, one from each slot of the band, in slot
    // order (before they are shuffled among the rows).
    std::vector<float> drawOffsets() const;

    float getDistance() const { return distance; }
    float getRowsDistance() const { return rowsDistance; }

protected:
    COMapCloudsController() = default;
    friend class GVCommonObject;

private:
    float leftEdge() const;

    float distance = 0.0f;
    float duration = 0.0f;
    int rows = 0;
    float rowsDistance = 0.0f;
    float minScale = 0.0f;
    float maxScale = 0.0f;
};
