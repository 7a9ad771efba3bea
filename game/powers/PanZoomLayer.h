#pragma once

#include "engine/2d/Layer.h"
#include "engine/base/Geometry.h"

// The camera of a stage: the layer that holds the world container and
// moves it under the screen. The camera position is the point of this
// layer's space at the screen's lower-left corner; it is kept so that the
// screen stays inside the pan bounds (centred on them where they are
// smaller than the screen).
class PanZoomLayer : public engine::Layer {
public:
    static PanZoomLayer* create();

    // The default bounds: exactly one screen of the design around the world
    // container's origin.
    static engine::Rect defaultPanBounds() { return engine::Rect(-540.0f, -300.0f, 1080.0f, 600.0f); }

    void setPanBounds(const engine::Rect& bounds);
    const engine::Rect& getPanBounds() const { return panBounds_; }
    // At x and, vertically, at the top of the bounds (top), their bottom
    // (bottom) or y.
    virtual void setCameraPosition(bool top, bool bottom, float x, float y);
    const engine::Vec2& getCameraPosition() const { return camera_; }

    // Zoom. The scale stays within [minimum, maximum]; a change keeps the
    // screen inside the bounds. Both limits are 1 until the stage sets them.
    using engine::Layer::setScale;
    void setScale(float scale) override;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    // Camera moves: at once for a zero duration, else eased over `duration`.
    void moveToPosition(float x, float y, float duration);
    // While stopped the camera ignores the player's touches; pending moves
    // are dropped on stopping. (Named apart from the node's own pause and
    // resume of timers and actions.)
    void stopCamera();
    void resumeCamera() { stopped = false; }
    bool isStopped() const { return stopped; }

    // Screen and map geometry, with W the window size, B the size of the
    // bounds and s the scale. Map points count from the bounds' origin.
    // A map point scaled proportionally from the bounds onto the window.
    engine::Vec2 screenPointForWorldPoint(float x, float y) const;
    // The camera position that shows the whole map proportionally under a
    // point moving across the screen.
    engine::Vec2 cameraPositionForScreenPoint(const engine::Vec2& point) const;
    // The inverse: per axis, the screen point that mirrors the camera's
    // place within its travel; an axis without room to travel keeps the
    // fallback's coordinate.
    engine::Vec2 screenPointForCamera(const engine::Vec2& camera,
                                      const engine::Vec2& fallback) const;
    // The rectangle of map coordinates the window shows.
    engine::Rect getVisibleWorldRect() const;

    bool stopped = false;

protected:
    PanZoomLayer() = default;

private:
    // Moves the camera to the point nearest `wanted` that keeps the screen
    // inside the bounds.
    void placeCamera(const engine::Vec2& wanted);

    engine::Rect panBounds_ = defaultPanBounds();
    // The part of the layer's space one screen shows at the current scale.
    engine::Size visibleSize() const;

    engine::Vec2 camera_;
    float minScale_ = 1.0f;
    float maxScale_ = 1.0f;
};
