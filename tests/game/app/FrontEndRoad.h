#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AppController.h"
#include "game/app/AppDelegate.h"
#include "game/app/RestoreContent.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/save/GameSave.h"
#include "game/screens/GVAnimatedSkeleton.h"
#include "game/screens/GVLoadingLayer.h"
#include "game/screens/GVLoadingScene.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SaveSlotsMenu.h"
#include "game/services/ServicesController.h"
#include "game/uikit/GVButton.h"
#include "system/foundation/Bundle.h"
#include "system/uikit/HeadlessHost.h"
#include "tests/support/TempDir.h"

namespace test {

// The game launched headless on the sample bundle, played from the title
// screen by taps as the platform reports them.
class FrontEndRoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        keepEarlierLaunch();
        // No restore link left by another suite: the title screen runs free.
        RestoreContent::getInstance()->reset();
        writable_ = new test::TempDir();
        fnd::Bundle::setMainBundlePath(std::string(VELMORA_SOURCE_DIR) + "/bundle");
        engine::FileUtils::getInstance()->setWritablePath(writable_->str());
        uik::Application::sharedApplication().reset();
        host_ = new uik::HeadlessHost();
        application_ = new AppDelegate();
        controller_ = new AppController();
        uik::Application::sharedApplication().launch(controller_);
    }
    static void TearDownTestSuite() {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        host_->runTurns(2);
        ServicesController::destroyInstance();
        GameSave::getInstance()->resetForTesting();
        engine::FileUtils::destroyInstance();
        fnd::Bundle::setMainBundlePath("");
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        delete writable_;
    }
    // As in the launch tests: the Director keeps an earlier launch's view
    // until the process ends, so its host, delegate and controller stay.
    // They stay reachable through a list that is never freed either.
    struct Launch {
        uik::HeadlessHost* host;
        AppDelegate* application;
        AppController* controller;
    };
    static void keepEarlierLaunch() {
        if (host_ == nullptr) return;
        if (earlierLaunches_ == nullptr) earlierLaunches_ = new std::vector<Launch>();
        earlierLaunches_->push_back({host_, application_, controller_});
    }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    // Runs turns (frames of 1/60 s) until `done` holds, at most `seconds`.
    static bool runUntil(double seconds, const std::function<bool()>& done) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) host_->runTurns(1);
        return done();
    }
    // A tap at a world point (the headless screen shows the design at one
    // point per point, rows from the top).
    static void tap(const engine::Vec2& world) {
        const double x = world.x, y = 600.0 - world.y;
        host_->post(uik::event::Touches{uik::Touch::Phase::Began, {{1, x, y, 0, 0}}});
        host_->runTurns(1);
        host_->post(uik::event::Touches{uik::Touch::Phase::Ended, {{1, x, y, 0, 0}}});
        host_->runTurns(1);
    }
    static engine::Vec2 worldCentre(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    static inline std::vector<Launch>* earlierLaunches_ = nullptr;
    static inline test::TempDir* writable_ = nullptr;
    static inline uik::HeadlessHost* host_ = nullptr;
    static inline AppDelegate* application_ = nullptr;
    static inline AppController* controller_ = nullptr;
};

}  // namespace test
