#pragma once

// The sample stage as the fuzzers that play it run it: made the running
// scene, stepped without drawing, and taken down before the next input.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/uikit/GVUtils.h"

namespace fuzz {

inline void drainPool() {
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

// "testland" 1 from a seeded random source, entered (its first turn builds
// the stage); null when it cannot be made. The caller holds a reference.
inline GVGameplayScene* enterSampleStage() {
    GVUtils::seedRandom(7);
    engine::Director* director = engine::Director::getInstance();
    GVGameplayScene* scene = GVGameplayScene::createForStage("testland", 1, {});
    if (scene == nullptr) return nullptr;
    scene->retain();
    if (director->getRunningScene() != nullptr) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    director->mainLoop(GVGameplayScene::FIXED_STEP);
    return scene;
}

inline void stepStage(GVGameplayScene* scene, int steps) {
    for (int step = 0; step < steps; ++step) {
        scene->fixedUpdate(GVGameplayScene::FIXED_STEP);
        if (step % 50 == 0) drainPool();
    }
}

// Stops the stage's frame, empties it and drops the caller's reference.
inline void leaveStage(GVGameplayScene* scene) {
    scene->unscheduleUpdate();
    scene->stopAllActions();
    scene->removeAllChildren();
    scene->release();
    drainPool();
}

}  // namespace fuzz
