#pragma once

#include <vector>

#include "game/objects/stage/COStormController.h"

namespace engine {
class LayerColor;
}
class COSandstormCloud;

// The sand storm: during a storm it pulses a sand-coloured tint over the
// screen, fades the stage's sand-storm clouds in, and sends its single storm
// object (a twister) to a point of the busiest path some nodes before or
// after the densest group of units, with the side written into the object's
// record as "sign" so that it travels back toward the group.
class COSandStormController : public COStormController {
public:
    static COSandStormController* create(engine::ValueMap record, const engine::Vec2& position,
                                         GVTarget* target, GVGameObject* source);
    ~COSandStormController() override;

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void startStorm() override;
    engine::Vec2 getStormObjectPosition() override;
    void endStorm() override;

    // Each cloud registers itself when it is made; the controller keeps it.
    void addCloud(COSandstormCloud* cloud);

    // The node the object goes to for busiest node `busiest` and side
    // `sign` on a lane of `nodeCount` nodes.
    int targetNode(int busiest, int sign, int nodeCount) const;

    const std::vector<COSandstormCloud*>& getClouds() const { return clouds.items(); }
    engine::LayerColor* getTintLayer() const { return tintLayer; }

protected:
    COSandStormController() = default;
    friend class GVCommonObject;

private:
    GVRetainedList<COSandstormCloud> clouds;
    int twisterNodesToTarget = 0;
    int safeNodes = 0;
    float cloudsFadeIn = 0.0f;
    float cloudsFadeOut = 0.0f;
    // Retained as well as held by the top layer, so that a stage without a
    // top layer does not lose it.
    engine::LayerColor* tintLayer = nullptr;
};
