#include "game/screens/GVScene.h"

#include "engine/base/Director.h"

GVScene::~GVScene() = default;

GVScene* GVScene::getRunning() {
    return dynamic_cast<GVScene*>(engine::Director::getInstance()->getRunningScene());
}
