#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/objects/GVCOMine.h"
#include "game/objects/GVCommonObject.h"

// An invisible controller that lays a small minefield on the path nearest to
// where it is placed: 3 to 6 mines ("amount", per level) in a fixed pattern
// across the lanes and "nodes_between_objects" nodes along the path, each a
// little scattered. A mine whose node is blocked is not laid. The controller
// leaves the stage when the last mine it laid has gone off; one that laid
// none stays, idle.
class COMineController : public GVCommonObject, public GVMineLayer {
public:
    static COMineController* create(engine::ValueMap record, const engine::Vec2& position,
                                    GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void onMineExploded() override;

    void placeMines(const engine::Vec2& point);
    // One mine a little off `point`, on the lane held in `pathPosition`.
    void createMine(const engine::Vec2& point);

    int getAmount() const { return amount; }
    int getPlacedCount() const { return placedCount; }
    int getExplodedCount() const { return explodedCount; }
    const gvDataPath& getPathPosition() const { return pathPosition; }

protected:
    COMineController() = default;
    friend class GVCommonObject;

private:
    bool isBlocked(int node) const;
    void mineAt(int lane, int node);

    int explodedCount = 0;
    int amount = 0;
    gvDataPath pathPosition;
    int placedCount = 0;
};
