#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace test {

// A node that records draws and its own destruction.
class ProbeNode : public engine::Node {
public:
    // The log is borrowed, and the destructor still writes to it, so it must outlive the node.
    // With a null log the node records only in its own fields.
    explicit ProbeNode(std::string label = "", std::vector<std::string>* log = nullptr)
        : label_(std::move(label)), log_(log) {}
    ~ProbeNode() override {
        // The flag lives outside the node, so a test can read it after the node is gone. A node
        // labelled "a" also leaves "~a" in the log, which puts its destruction in order with the
        // draws.
        if (destroyed) *destroyed = true;
        if (log_) log_->push_back("~" + label_);
    }

    void draw(engine::Renderer*, const engine::Mat4& transform, uint32_t flags) override {
        // Only the latest transform and flags are kept, while the log gains one entry per draw.
        drawnTransform = transform;
        drawnFlags = flags;
        if (log_) log_->push_back(label_);
    }
    void update(float delta) override {
        updates.push_back(delta);
        // The base update still runs, so recording does not replace the node's normal per-frame
        // work.
        engine::Node::update(delta);
    }
    void tick(float delta) { ticks.push_back(delta); }

    const std::string& label() const { return label_; }

    bool* destroyed = nullptr;
    engine::Mat4 drawnTransform;
    uint32_t drawnFlags = 0;
    std::vector<float> updates;
    std::vector<float> ticks;

private:
    std::string label_;
    std::vector<std::string>* log_;
};

// An interval action that hands every update to a function.
class FnInterval : public engine::ActionInterval {
public:
    using Fn = std::function<void(FnInterval*, float)>;
    static FnInterval* create(float duration, Fn fn = nullptr) {
        // The function may be empty; update then just records the time.
        auto* action = new FnInterval(std::move(fn));
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }
    ~FnInterval() override {
        if (destroyed) *destroyed = true;
    }

    // The copy shares the duration and gets a copy of the function, but starts with no recorded
    // updates and no destroyed flag.
    FnInterval* clone() const override { return create(duration_, fn_); }
    FnInterval* reverse() const override { return nullptr; }
    void update(float t) override {
        updates.push_back(t);
        if (fn_) fn_(this, t);
    }

    std::vector<float> updates;
    bool* destroyed = nullptr;

private:
    explicit FnInterval(Fn fn) : fn_(std::move(fn)) {}
    Fn fn_;
};

// An instant action that counts its updates.
class CountingInstant : public engine::ActionInstant {
public:
    static CountingInstant* create() {
        auto* action = new CountingInstant();
        action->autorelease();
        return action;
    }
    CountingInstant* clone() const override { return create(); }
    CountingInstant* reverse() const override { return create(); }
    void update(float t) override {
        updates.push_back(t);
        // An instant action is finished after a single update, so the flag is set here by hand
        // because the base update is not called.
        done_ = true;
    }

    std::vector<float> updates;
};

// A view that only has a size; nothing is presented.
class SizedView : public engine::GLView {
public:
    explicit SizedView(const engine::Size& size) { setFrameSize(size.width, size.height); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// Gives the Director a window of `size` points and the projection `kind`.
inline void useWindow(const engine::Size& size, engine::Director::Projection kind) {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* current = director->getOpenGLView();
    // A view that already has the right size is kept, so repeated calls with one size do not
    // replace it. The projection is set again either way.
    if (!current || !current->getDesignResolutionSize().equals(size)) {
        auto* view = new SizedView(size);
        director->setOpenGLView(view);
        // Gives up the reference that came from new, so the view's lifetime rests with the
        // Director.
        view->release();
    }
    director->setProjection(kind);
}

}  // namespace test
