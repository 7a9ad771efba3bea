#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/focus/GVFocusGO.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class ProgressTimer;
class Rect;
class Size;
class Sprite;
class Touch;
}  // namespace engine
class GVUITooltip;

// The skull flag at a path's entrance that announces the coming wave on
// that path: it pulses while the countdown ring fills, shows a second skull
// when flying units come and hides itself when the countdown ends. A tap,
// the focus or the pointer opens its tooltip and shows the path the wave
// takes; while the flag lies off the screen an alert at the screen's edge
// points at it.
class GVWaveFlag : public GVGameObject, public GVFocusGO {
public:
    static GVWaveFlag* create();
    ~GVWaveFlag() override;
    bool init() override;
    void lateUpdate(float dt) override;

    // Stores the 1-based waves the flag sits out, places it at (x, y) and
    // turns its arrow toward (targetX, targetY).
    void setup(const engine::ValueVector& hiddenWaves, float x, float y, float targetX,
               float targetY);
    void setEnemies(const std::map<std::string, int>& enemies, int pathIndex);
    // A duration of 0 keeps the flag up until the player launches the wave.
    void show(float duration);
    void hideAnimated();
    void reset();
    void openTooltip();
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool isTooltipOpen() const { return tooltipOpen_; }
    bool hasFlyingEnemy() const;

    // Claims a touch only on an active, visible flag it hits: the first tap
    // opens the tooltip, the next one closes it.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual engine::Vec2 getFlagPosition() const { return getTargetPosition(); }
    virtual GVGameObject* getAlert() const { return alert_; }
    // Retains the new alert and releases the old one.
    virtual void setAlert(GVGameObject* alert);
    virtual GVGameObject* getAlertArrow() const { return alertArrow_; }
    // Not retained: the arrow is a child of the alert.
    virtual void setAlertArrow(GVGameObject* arrow) { alertArrow_ = arrow; }
    engine::Vec2 getFocusPosition() const override { return getTargetPosition(); }

    // Where a tooltip opens for a flag at `flagWorld`: 145 points left of p
    // on the right half of the HUD, right of it otherwise, and 82 points
    // down on the upper half, up otherwise, so it opens toward the centre.
    static engine::Vec2 tooltipPosition(const engine::Vec2& p, const engine::Vec2& flagWorld,
                                        const engine::Rect& hudRect);
    // Where the alert stands for a flag at `screen` outside a visible area
    // of `visible`: 40 points inside the nearest edge, at the flag's height
    // or width where that lies inside.
    static engine::Vec2 alertPosition(const engine::Vec2& screen, const engine::Size& visible);

    engine::Sprite* getFlyingSkull() const { return flyingSkull_; }
    engine::Sprite* getArrow() const { return arrow_; }
    engine::Sprite* getGlow() const { return glow_; }
    // The list of the coming units, a child of the HUD layer; null before
    // the first filling or when the tooltip could not be built.
    GVUITooltip* getTooltip() const { return tooltip_; }
    // What the tooltip shows: the "tooltip_wave" style with one image row
    // per coming unit type ("<name> x<count>").
    engine::ValueMap makeTooltipDescription() const;
    engine::ProgressTimer* getCountdownRing() const { return countdownRing_; }
    const std::map<std::string, int>& getEnemies() const { return enemies_; }
    int getPathIndex() const { return pathIndex_; }

protected:
    GVWaveFlag();

private:
    void pulse();
    void hidePathArrows();
    void removeAlert();
    void buildTooltip();
    void placeTooltip();
    void hideTooltip(bool animated);
    void removeTooltip();

    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;  // retained
    GVGameObject* alert_ = nullptr;                                // retained
    GVGameObject* alertArrow_ = nullptr;                           // a child of the alert
    bool active_ = false;
    bool tooltipOpen_ = false;
    std::map<std::string, int> enemies_;
    engine::ProgressTimer* countdownRing_ = nullptr;  // a child
    engine::Sprite* arrow_ = nullptr;                 // a child
    engine::Sprite* flyingSkull_ = nullptr;           // a child
    float tooltipScale_ = 1.0f;
    GVUITooltip* tooltip_ = nullptr;  // retained; a child of the HUD layer
    engine::Sprite* glow_ = nullptr;  // a child
    std::vector<int32_t> hiddenWaves_;
    int32_t pathIndex_ = -1;
};
