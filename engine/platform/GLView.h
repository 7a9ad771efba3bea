#pragma once

#include <cstdint>
#include <string>

#include "engine/base/EngineServices.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

class Renderer;
class Scene;
class Touch;

// The drawing surface's formats, for the platform view that makes it.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// The drawing surface the Director renders into: its size in pixels (the
// frame), the size the game lays out for (the design resolution) and the
// policy that maps one onto the other, giving the scales, the viewport and
// the visible area in design units. It also turns the platform's raw touches
// into the engine's touch records and events. Each platform derives its own
// view. Main thread only.
class GLView : public Ref, public services::TouchReceiver {
public:
    enum class ResolutionPolicy : int {
        EXACT_FIT = 0,     // both axes stretched to the frame
        NO_BORDER = 1,     // fills the frame, cropping one axis
        SHOW_ALL = 2,      // all of the design shows, with bars
        FIXED_HEIGHT = 3,  // the design width follows the frame's shape
        FIXED_WIDTH = 4,   // the design height follows the frame's shape
        UNKNOWN = 5,       // none set yet
    };

    // At most this many fingers are followed at once.
    static constexpr int kMaxTouches = 15;

    ~GLView() override;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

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
    // A frame that changes once the design is set (a desktop window resized):
    // the design keeps the size the scenes were laid out for and is shown
    // whole in the new frame, with borders where the shapes differ.
    void fitFrameSize(float width, float height);
    virtual float getFrameZoomFactor() const { return 1.0f; }
    virtual void setCursorVisible(bool /*isVisible*/) {}

    virtual bool setContentScaleFactor(float /*scaleFactor*/) { return false; }
    virtual float getContentScaleFactor() const { return 1.0f; }
    virtual bool isRetinaDisplay() const { return false; }
    // The platform view; null here.
    virtual void* getEAGLView() const { return nullptr; }

    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    virtual Rect getSafeAreaRect() const;

    // Ignored when a side is 0.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const Size& getDesignResolutionSize() const { return designResolutionSize_; }
    ResolutionPolicy getResolutionPolicy() const { return resolutionPolicy_; }

    // Makes the rectangle, in design units, the cameras' default viewport
    // in pixels.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    // The Director's renderer's scissor rectangle, set and read in design
    // units.
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    virtual Rect getScissorRect();

    virtual void setViewName(const std::string& viewName) { viewName_ = viewName; }
    const std::string& getViewName() const { return viewName_; }

    // Platform touches: identifiers and positions in frame pixels (y down).
    // Begins beyond the fifteenth finger, and moves and ends of fingers that
    // never began, are ignored.
    void handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]) override;
    void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]) override;
    virtual void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[], float fs[],
                                   float ms[]);
    void handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]) override;
    virtual void handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]);
    // The platform mouse, at a position in frame pixels (y down): dispatched
    // as one mouse event at the matching point of the design (y up). The
    // button is -1 for moves and the wheel.
    void handleMouseEvent(int type, float x, float y, int button, float scrollX, float scrollY);

    // Recomputes scales and viewport from the frame, the design size and the
    // policy, and has the Director follow the new design size.
    void updateDesignResolutionSize();

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    const Rect& getViewPortRect() const { return viewPortRect_; }

    // Renders the scene camera by camera, with no eye transform.
    void renderScene(Scene* scene, Renderer* renderer);

    // The fingers followed now: the touch of each slot (null when free).
    static Touch* getTouchInSlot(int slot);
    static int getTouchCount();

protected:
    GLView();

    void handleTouchesOfEndOrCancel(EventTouch::EventCode eventCode, int num, intptr_t ids[],
                                    float xs[], float ys[]);

    Size screenSize_;
    Size designResolutionSize_;
    Rect viewPortRect_;
    std::string viewName_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    ResolutionPolicy resolutionPolicy_ = ResolutionPolicy::UNKNOWN;
};

}  // namespace engine
