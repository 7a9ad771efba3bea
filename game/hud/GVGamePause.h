#pragma once

#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/focus/GVFocusGO.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

// The settings button in the top-right corner of a stage: a tap asks the
// scene to open the in-game options, which pause play. It slides in and
// out with the rest of the HUD and ignores touches while it slides.
class GVGamePause : public GVGameObject, public GVFocusGO {
public:
    static GVGamePause* create();
    ~GVGamePause() override;
    bool init() override;

    void show();
    void hide();
    bool touchBegan(engine::Touch* touch, engine::Event* event);
    void touchMoved(engine::Touch* touch, engine::Event* event);
    void touchEnded(engine::Touch* touch, engine::Event* event);

    const engine::Vec2& getShownPosition() const { return shownPosition_; }
    bool isShowing() const { return showing_; }
    bool isHiding() const { return hiding_; }

protected:
    GVGamePause() = default;

private:
    float scale_ = 1.0f;
    engine::Vec2 shownPosition_;
    bool showing_ = false;
    bool hiding_ = false;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;  // retained
};
