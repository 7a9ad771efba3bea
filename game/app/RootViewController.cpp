/*
 * Loads the engine's view on demand and passes its size on to the application.
 */
#include "game/app/RootViewController.h"

#include "engine/platform/Application.h"
#include "engine/platform/EngineEAGLView.h"
#include "engine/platform/GLViewImpl.h"
#include "system/uikit/Application.h"

// Defined here, where the view's full type is known, because unique_ptr needs it to delete the
// view.
RootViewController::~RootViewController() = default;

engine::EngineEAGLView* RootViewController::engineView() {
    // Makes the base class run loadView if needed, so view_ is filled before it is read.
    view();
    return view_.get();
}

void RootViewController::loadView() {
    view_ = engine::EngineEAGLView::viewWithFrame(
        uik::Screen::mainScreen().bounds(), engine::GLViewImpl::pixelFormat,
        engine::GLViewImpl::depthFormat, false, nullptr, engine::GLViewImpl::multisamplingCount > 0,
        static_cast<unsigned>(engine::GLViewImpl::multisamplingCount));
    if (view_) view_->setMultipleTouchEnabled(true);
    setView(view_.get());
}

void RootViewController::viewDidTransitionToSize(uik::CGSize /*size*/) {
    engine::Application* application = engine::Application::getInstance();
    if (view_ == nullptr || application == nullptr) return;
    application->applicationScreenSizeChanged(view_->getWidth(), view_->getHeight());
}
