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

protected:
    PanZoomLayer() = default;

private:
    // Moves the camera to the point nearest `wanted` that keeps the screen
    // inside the bounds.
    void placeCamera(const engine::Vec2& wanted);

    engine::Rect panBounds_ = defaultPanBounds();
    engine::Vec2 camera_;
};
