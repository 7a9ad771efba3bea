#include "game/app/AppDelegate.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "game/app/SampleScene.h"

void AppDelegate::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8, 0});
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        view = engine::GLViewImpl::create("velmora");
        if (view != nullptr) director->setOpenGLView(view);
    }
    director->setAnimationInterval(1.0f / 60.0f);

    if (view != nullptr) {
        const engine::Size frame = view->getFrameSize();
        // Nearly square screens show the whole design; wider ones keep its
        // width and show more or less of its height.
        if (frame.height > 0.0f && frame.width / frame.height < 1.1f) {
            view->setDesignResolutionSize(kDesignHeight * 1.78f, kDesignHeight,
                                          engine::GLView::ResolutionPolicy::SHOW_ALL);
        } else {
            view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                          engine::GLView::ResolutionPolicy::FIXED_WIDTH);
        }
    }

    engine::Scene* scene = firstScene_ ? firstScene_() : nullptr;
    if (scene == nullptr) scene = SampleScene::create();
    director->runWithScene(scene != nullptr ? scene : engine::Scene::create());
    return true;
}
