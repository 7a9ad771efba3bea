#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

class Renderer;
class Scene;

// The drawing surface the Director renders into: its size in pixels, the
// design resolution the game lays out for, and the link to the platform
// view that presents each frame. Each platform derives its own view.
class GLView : public Ref {
public:
    ~GLView() override;

    // Stops the frame driver, removes the view and lets it go.
    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    // Presents the frame just drawn.
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;
    // Called by the Director every frame before the update.
    virtual void pollEvents() {}

    virtual const Size& getFrameSize() const { return screenSize_; }
    // Also becomes the design resolution size while that is still empty.
    virtual void setFrameSize(float width, float height);

    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    virtual Rect getSafeAreaRect() const;
    virtual const Size& getDesignResolutionSize() const { return designResolutionSize_; }
    // Makes the rectangle, in design units, the cameras' default viewport
    // in pixels.
    virtual void setViewPortInPoints(float x, float y, float w, float h);

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    const Rect& getViewPortRect() const { return viewPortRect_; }

    // Renders the scene camera by camera, with no eye transform.
    void renderScene(Scene* scene, Renderer* renderer);

protected:
    GLView();

    Size screenSize_;
    Size designResolutionSize_;
    Rect viewPortRect_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
};

}  // namespace engine
