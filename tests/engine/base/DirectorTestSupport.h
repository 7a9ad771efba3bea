#pragma once

#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"

namespace test {

// A view that counts the Director's calls and presents nothing.
class CountingView : public engine::GLView {
public:
    static CountingView* create(float width, float height) {
        auto* view = new CountingView();
        view->setFrameSize(width, height);
        view->autorelease();
        return view;
    }

    // Like a platform view, ending gives back the view's own reference.
    void end() override {
        ++ends;
        if (log) log->push_back("view.end");
        release();
    }
    // Reports ready at once, although no graphics context stands behind the view.
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { ++swaps; }
    void setIMEKeyboardState(bool) override {}
    void pollEvents() override { ++polls; }

    int ends = 0;
    int swaps = 0;
    int polls = 0;
    std::vector<std::string>* log = nullptr;
};

// A scene that writes its life-cycle calls and its visits, prefixed with its
// name, to a shared log.
class RecordingScene : public engine::Scene {
public:
    static RecordingScene* create(std::string name, std::vector<std::string>* log) {
        auto* scene = new RecordingScene(std::move(name), log);
        scene->init();
        scene->autorelease();
        return scene;
    }

    void onEnter() override {
        // This and the overrides below record before calling the base class, so whatever the base
        // call triggers appears later in the log.
        record("onEnter");
        engine::Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("onEnterTransitionDidFinish");
        engine::Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("onExitTransitionDidStart");
        engine::Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        record("onExit");
        engine::Scene::onExit();
    }
    void cleanup() override {
        record("cleanup");
        engine::Scene::cleanup();
    }
    void visit(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override {
        record("visit");
        engine::Scene::visit(renderer, transform, flags);
    }
    using engine::Scene::visit;

private:
    RecordingScene(std::string name, std::vector<std::string>* log)
        : name_(std::move(name)), log_(log) {}

    void record(const char* what) {
        // A null log makes the scene silent.
        if (log_) log_->push_back(name_ + "." + what);
    }

    std::string name_;
    std::vector<std::string>* log_;
};

inline void drainAutoreleasePool() {
    // Pointers that only the pool kept alive are dead after this call.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace test
