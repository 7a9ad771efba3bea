/*
 * Looks up the director's running scene, giving null for other classes.
 */
#include "game/screens/frontend/GVScene.h"

#include "engine/base/Director.h"

GVScene::~GVScene() = default;

GVScene* GVScene::getRunning() {
    return dynamic_cast<GVScene*>(engine::Director::getInstance()->getRunningScene());
}
