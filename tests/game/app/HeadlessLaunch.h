#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AppController.h"
#include "game/app/AppDelegate.h"
#include "game/save/GameSave.h"
#include "game/services/ServicesController.h"
#include "game/uikit/GVAssetGroups.h"
#include "system/foundation/Bundle.h"
#include "system/uikit/HeadlessHost.h"
#include "tests/support/TempDir.h"

namespace test {

// The game launched headless as the device launches it, on a bundle, with a
// writable folder of its own; a suite launches once and ends in TearDown.
struct HeadlessLaunch {
    TempDir* writable = nullptr;
    uik::HeadlessHost* host = nullptr;
    AppDelegate* application = nullptr;
    AppController* controller = nullptr;

    // `firstScene`, when given, stands in for the splash and the title
    // screen, as the program's stage option does.
    void start(const std::string& bundle, const uik::HostDescription& description = {},
               std::function<engine::Scene*()> firstScene = nullptr) {
        keepEarlierLaunch();
        writable = new TempDir();
        fnd::Bundle::setMainBundlePath(bundle);
        engine::FileUtils::getInstance()->setWritablePath(writable->str());
        uik::Application::sharedApplication().reset();
        host = new uik::HeadlessHost(description);
        application = new AppDelegate();
        if (firstScene) application->setFirstScene(std::move(firstScene));
        controller = new AppController();
        uik::Application::sharedApplication().launch(controller);
    }

    // Leaves the other suites of the program no title screen, no services
    // and fresh options, after `turns` frames to let the last scene go.
    void end(int turns) {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        host->runTurns(turns);
        ServicesController::destroyInstance();
        GameSave::getInstance()->resetForTesting();
        // The next launch starts with no sprite frames and no asset groups, as
        // a new process does.
        engine::SpriteFrameCache::destroyInstance();
        GVAssetGroups::getInstance()->getGroups().clear();
        GVAssetGroups::getInstance()->resetCurrentGroup();
        engine::FileUtils::destroyInstance();
        fnd::Bundle::setMainBundlePath("");
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        delete writable;
        writable = nullptr;
    }

private:
    // A repeated run launches again on a new host. The earlier launch's host,
    // delegate and controller are never deleted: the Director keeps its view
    // until the process ends, and deleting an application delegate takes the
    // engine's autorelease pools with it. They stay reachable through a list
    // that is never freed either.
    struct Launch {
        uik::HeadlessHost* host;
        AppDelegate* application;
        AppController* controller;
    };
    void keepEarlierLaunch() {
        if (host == nullptr) return;
        static auto* earlier = new std::vector<Launch>();
        earlier->push_back({host, application, controller});
    }
};

}  // namespace test
