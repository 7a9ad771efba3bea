#pragma once

#include <memory>

#include "system/uikit/Window.h"

namespace engine {
class EngineEAGLView;
}

// The window's controller: its view is the engine's view over the whole
// screen, made with the surface formats of the context attributes.
class RootViewController : public uik::ViewController {
public:
    ~RootViewController() override;

    // The engine's view; null when no GPU device could be had.
    engine::EngineEAGLView* engineView();

    // Tells the application the view's new size in pixels.
    void viewDidTransitionToSize(uik::CGSize size) override;

protected:
    void loadView() override;

private:
    std::unique_ptr<engine::EngineEAGLView> view_;
};
