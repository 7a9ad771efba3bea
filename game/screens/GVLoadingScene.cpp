/*
 * Holds a function that makes the next screen and calls it once, when loading is done and the
 * application is in front. `finishLoading` and `onAppForeground` can arrive in either order, and
 * whichever completes the pair triggers the switch.
 */
#include "game/screens/GVLoadingScene.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"

GVLoadingScene* GVLoadingScene::create(Destination destination) {
    if (!destination) return nullptr;
    auto* scene = new GVLoadingScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->destination_ = std::move(destination);
    scene->autorelease();
    return scene;
}

void GVLoadingScene::finishLoading() {
    loadingFinished_ = true;
    if (!inBackground_) switchToDestination();
}

void GVLoadingScene::onAppForeground() {
    inBackground_ = false;
    if (loadingFinished_) switchToDestination();
}

void GVLoadingScene::switchToDestination() {
    if (switched_) return;
    // Set before the destination is made, so a repeated call does nothing and a destination that
    // failed is not tried again.
    switched_ = true;
    engine::Scene* next = destination_();
    if (next == nullptr) {
        engine::log("GVLoadingScene: the destination could not be made");
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}
