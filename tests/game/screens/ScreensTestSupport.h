#pragma once

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/screens/GVScene.h"
#include "game/services/AlertController.h"
#include "tests/game/uikit/UiKitTestSupport.h"

namespace test {

// A plain game scene to stand in for a screen.
class StandInScene : public GVScene {
public:
    static StandInScene* create(const std::string& name = "stand_in") {
        return engine::initAndAutorelease(new StandInScene(), [&](StandInScene* scene) {
            if (!scene->init()) return false;
            scene->setName(name);
            return true;
        });
    }
};

// The UI kit's Director and GPU with a game scene running, and frames
// stepped by hand.
class ScreensTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        // An alert left waiting by an earlier test would come up over this
        // test's first screen and take its taps.
        AlertController::getInstance()->clearPendingAlert();
        scene = StandInScene::create("first");
        director->replaceScene(scene);
        frame();
        ASSERT_EQ(director->getRunningScene(), scene);
    }

    // One frame of `dt` seconds: the scheduler, the actions, a pending scene
    // change and the drawing.
    void frame(float dt = 1.0f / 60) { director->mainLoop(dt); }
    void frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) frame(dt);
    }
    // Runs frames of `dt` until `seconds` have passed.
    void run(float seconds, float dt = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) frame(dt);
    }
    GVScene* running() const { return dynamic_cast<GVScene*>(director->getRunningScene()); }
    // A scene held for the test's length: frames drain the autorelease pool.
    template <typename T>
    T* keep(T* node) {
        node->retain();
        kept.push_back(node);
        return node;
    }
    void TearDown() override {
        for (engine::Node* node : kept) node->release();
        kept.clear();
        AlertController::getInstance()->clearPendingAlert();
        UiKitTest::TearDown();
    }

    StandInScene* scene = nullptr;
    std::vector<engine::Node*> kept;
};

}  // namespace test
