#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/gameplay/GVGameObject.h"

namespace engine {
class Rect;
class Sprite;
}  // namespace engine

// The skull flag at a path's entrance that announces the coming wave on
// that path: it pulses during the wave's countdown, shows a second skull
// when flying units come and hides itself when the countdown ends.
class GVWaveFlag : public GVGameObject {
public:
    static GVWaveFlag* create();
    bool init() override;

    // Stores the 1-based waves the flag sits out, places it at (x, y) and
    // turns its arrow toward (targetX, targetY).
    void setup(const engine::ValueVector& hiddenWaves, float x, float y, float targetX,
               float targetY);
    void setEnemies(const std::map<std::string, int>& enemies, int pathIndex);
    void show(float duration);
    void hideAnimated();
    void reset();
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool hasFlyingEnemy() const;

    // Where a tooltip opens for a flag at `flagWorld`: 145 points left of p
    // on the right half of the HUD, right of it otherwise, and 82 points
    // down on the upper half, up otherwise, so it opens toward the centre.
    static engine::Vec2 tooltipPosition(const engine::Vec2& p, const engine::Vec2& flagWorld,
                                        const engine::Rect& hudRect);

    engine::Sprite* getFlyingSkull() const { return flyingSkull_; }
    engine::Sprite* getArrow() const { return arrow_; }
    const std::map<std::string, int>& getEnemies() const { return enemies_; }
    int getPathIndex() const { return pathIndex_; }

protected:
    GVWaveFlag() = default;

private:
    void pulse();

    bool active_ = false;
    bool tooltipOpen_ = false;
    std::map<std::string, int> enemies_;
    engine::Sprite* arrow_ = nullptr;        // a child
    engine::Sprite* flyingSkull_ = nullptr;  // a child
    engine::Sprite* glow_ = nullptr;         // a child
    std::vector<int32_t> hiddenWaves_;
    int32_t pathIndex_ = -1;
};
