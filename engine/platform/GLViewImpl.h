#pragma once

#include <memory>
#include <string>

#include "engine/platform/GLView.h"

namespace engine {

class EngineEAGLView;

// The platform's view for the Director: wraps one EngineEAGLView, takes the
// frame size from it and forwards keyboard, content-scale and safe-area
// questions to it.
class GLViewImpl : public GLView {
public:
    // Surface formats from the context attributes (convertAttrs).
    static std::string pixelFormat;
    static unsigned depthFormat;
    static int multisamplingCount;

    // Wraps a platform view that someone else keeps (the window's root view
    // controller). Autoreleased; null when `view` is null.
    static GLViewImpl* createWithEAGLView(EngineEAGLView* view);
    // Makes its own platform view over the main screen. Autoreleased; null
    // without a GPU device.
    static GLViewImpl* create(const std::string& viewName);
    static void convertAttrs();

    ~GLViewImpl() override;

    bool initWithRect(const std::string& viewName, const Rect& rect);

    void end() override;
    bool isOpenGLReady() override { return eaglView_ != nullptr; }
    void swapBuffers() override;
    void setIMEKeyboardState(bool open) override;
    bool setContentScaleFactor(float contentScaleFactor) override;
    float getContentScaleFactor() const override;
    bool isRetinaDisplay() const override { return getContentScaleFactor() == 2.0f; }
    void* getEAGLView() const override;
    Rect getSafeAreaRect() const override;

protected:
    GLViewImpl() = default;

private:
    void adoptView(EngineEAGLView* view);

    EngineEAGLView* eaglView_ = nullptr;
    std::unique_ptr<EngineEAGLView> ownedView_;  // made by initWithRect
};

}  // namespace engine
