#pragma once

#include <sys/time.h>

#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/base/Geometry.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Event;
class EventListenerTouchAllAtOnce;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

// The camera of a stage: an invisible window-sized layer whose children are
// the world. One finger pans it once it has left a dead zone, two fingers
// pinch-zoom about their midpoint, a released pan coasts on, and every
// position is pulled back so that the pan bounds keep covering the window.
// The camera position is the layer's own position.
class PanZoomLayer : public engine::LayerColor {
public:
    static PanZoomLayer* create();
    ~PanZoomLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Every scale is clamped to [minimum, maximum] and re-applies the bounds,
    // so scale actions keep the world covering the window.
    using engine::LayerColor::setScale;
    void setScale(float scale) override;
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    // Move actions come through here and obey the bounds.
    void setPosition3D(const engine::Vec3& position) override;

    // Places the layer at (x, y), then pulls it back inside the bounds.
    virtual void setPositionInBounds(float x, float y);
    // Vertically at the top of the bounds (showTop), their bottom
    // (showBottom) or y plus the middle of the range; x as given.
    virtual void setCameraPosition(bool showTop, bool showBottom, float x, float y);
    // The position relative to the middle of the vertical range, so that it
    // can be given back to setCameraPosition with both flags clear.
    virtual engine::Vec2 getCameraPosition() const;

    // The zero rectangle means no bounds.
    void setPanBoundsRect(const engine::Rect& bounds) { panBounds_ = bounds; }
    const engine::Rect& getPanBoundsRect() const { return panBounds_; }
    // Limits apply from the next scale change on.
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMaxScale() const { return maxScale_; }
    void setMinScale(float scale) { minScale_ = scale; }
    float getMinScale() const { return minScale_; }

    // The map rectangle the window shows.
    engine::Rect getVisibleRect() const;

    // While locked the layer takes no touch. Locking drops the held touches;
    // neither stops a coast under way.
    void lock();
    void unlock() { locked_ = false; }
    bool isLocked() const { return locked_; }
    void releaseTouches();

    // Eased glides (in and out, rate 2); a zero duration moves at once.
    void moveToPosition(float x, float y, float duration);
    void moveByOffset(float dx, float dy, float duration);
    void zoomTo(bool stopFirst, float scale, float duration);

    // Virtual cursor of controller play: a cursor sweeping the window sweeps
    // the camera over its whole range, and back.
    engine::Vec2 getPositionForCursor(const engine::Vec2& cursor) const;
    engine::Vec2 getCursorForPosition(const engine::Vec2& position,
                                      const engine::Vec2& fallback) const;
    // A point counted from the bounds' origin, scaled onto the window.
    engine::Vec2 mapBoundsToWindow(float x, float y) const;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches,
                            engine::Event* event) override;

    // Read by tests and by owners that brake a coast.
    double getCoastSpeed() const { return coastSpeed_; }
    const engine::Vec2& getDragSum() const { return dragSum_; }
    size_t getHeldTouchCount() const { return heldTouches_.size(); }

protected:
    PanZoomLayer() = default;

private:
    void applyScale(float scale);
    void panOneFinger(const engine::Touch* touch);
    void pinch(const engine::Touch* first, const engine::Touch* second);
    // The allowed range of the position on each axis: x in
    // [low.x, high.x], y in [low.y, high.y].
    void positionRange(engine::Vec2& low, engine::Vec2& high) const;
    void suppressMapTapAfterLongGesture() const;
    void forgetTouchWithId(int id);

    GVRetainedList<engine::Touch> heldTouches_;
    engine::Vec2 dragSum_;
    engine::Vec2 lastStep_;
    double coastSpeed_ = 0.0;
    timeval gestureStart_{};
    engine::Rect panBounds_;
    float maxScale_ = 8.0f;
    float minScale_ = 0.1f;
    bool locked_ = false;
    engine::EventListenerTouchAllAtOnce* touchListener_ = nullptr;
    // Hears every finger's end before any other listener may stop it.
    engine::EventListenerTouchOneByOne* endWatcher_ = nullptr;
};
