#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/core/GVWeak.h"

class GVGameObject;
class GVLayerEntities;
class GVPathArrow;

// Shows where the coming enemies will walk: one row of arrows per path,
// created on demand, only the shown path's arrows ticking.
class GVVisiblePathController {
public:
    explicit GVVisiblePathController(GVLayerEntities* layer);
    virtual ~GVVisiblePathController() = default;

    void createArrows(int path);
    void show(int path);
    void hide();
    virtual void update(float dt);

    int getShownPath() const { return shownPath_; }
    // The arrows of a path still in play, in creation order.
    std::vector<GVPathArrow*> getArrows(int path) const;

private:
    std::vector<GVGameObject*> liveArrows(int path) const;

    GVLayerEntities* layer_;  // owns this controller
    // Each an object made for "path_arrow", which is a GVPathArrow.
    std::map<int, std::vector<GVWeak<GVGameObject>>> arrows_;
    int32_t shownPath_ = -1;
};
