#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "game/uikit/focus/GVFocus.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/uikit/focus/GVFocusView.h"
#include "game/uikit/focus/GVFocusW.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/support/TempDir.h"

namespace test {

// A focusable node, as screens make their buttons: a node with the widget
// focus adaptor mixed in.
class FocusItem : public engine::Node, public GVFocusW {
public:
    static FocusItem* create(float x, float y, const std::string& name = "") {
        auto* item = new FocusItem();
        item->init();
        item->setPosition(x, y);
        item->setName(name);
        item->autorelease();
        return item;
    }

    std::string getDescription() const override { return "FocusItem " + getName(); }
    bool isFocusBlocked() const override { return blocked; }

    bool blocked = false;
};

// A pop-up: a node that is a focus view.
class FocusPopup : public engine::Node, public GVFocusView {
public:
    static FocusPopup* create() {
        auto* popup = new FocusPopup();
        popup->init();
        popup->autorelease();
        return popup;
    }
};

// The Director with a 1068 x 600 design shown on a 2136 x 1200 frame, a
// writable directory of its own, a focus controller emptied for each test,
// and a clock the test moves by hand.
class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(writable.str());
        director = engine::Director::getInstance();
        if (director->getOpenGLView() == nullptr) {
            auto* view = CountingView::create(2136, 1200);
            view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::SHOW_ALL);
            director->setOpenGLView(view);
            ownView = true;
        }
        director->getEventDispatcher()->setEnabled(true);
        GVFocus::setClock([this] { return clock; });
        // Process-wide marker switches start from the defaults whatever ran before.
        GVFocus::setPulseEnabled(true);
        GVFocus::setMarkersHidden(false);
        controller = GVFocusController::getInstance();
        controller->reset();
        controller->resetNavigationSettings();
        controller->setInputEnabled(true);
        root = engine::Node::create();
        root->retain();
    }

    void TearDown() override {
        controller->reset();
        // Takes the dispatch listeners off the root before it goes.
        controller->queueDetach();
        controller->update(0.0f);
        root->removeAllChildren();
        root->removeFromParent();
        root->release();
        drainAutoreleasePool();
        GVFocus::setClock(nullptr);
        // Later tests (and a repeated run) meet the Director as this test found it.
        if (ownView) director->setOpenGLView(nullptr);
    }

    // Adds an item to the root at a position.
    FocusItem* add(float x, float y, const std::string& name = "", engine::Node* parent = nullptr) {
        FocusItem* item = FocusItem::create(x, y, name);
        (parent ? parent : root)->addChild(item);
        return item;
    }

    // Puts the root into a running scene: mouse events reach only listeners
    // of nodes that a camera of the running scene sees.
    void runRootInScene() {
        auto* scene = engine::Scene::create();
        // Replaced, not stacked: a scene run on top of an earlier case's
        // stays on the Director's stack for good, with all it holds.
        director->replaceScene(scene);
        director->mainLoop(1.0f / 60);
        director->getRunningScene()->addChild(root);
    }

    // Moves the clock on and runs the controller's update once.
    void step(double seconds) {
        clock += seconds;
        controller->update(static_cast<float>(seconds));
    }

    TempDir writable;
    engine::Director* director = nullptr;
    GVFocusController* controller = nullptr;
    engine::Node* root = nullptr;
    double clock = 1000.0;
    bool ownView = false;
};

}  // namespace test
