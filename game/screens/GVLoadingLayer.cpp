#include "game/screens/GVLoadingLayer.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"

GVLoadingLayer* GVLoadingLayer::create(int fromScene, int toScene, const engine::ValueMap& params,
                                       bool closeDoors, bool openDoors) {
    return engine::initAndAutorelease(new GVLoadingLayer(), [&](GVLoadingLayer* layer) {
        if (!layer->init()) return false;
        layer->setName("GVLoadingLayer");
        layer->fromScene_ = fromScene;
        layer->toScene_ = toScene;
        layer->params_ = params;
        layer->closeDoors_ = closeDoors;
        layer->openDoors_ = openDoors;
        return true;
    });
}

std::map<int, GVLoadingLayer::SceneFactory>& GVLoadingLayer::factories() {
    static std::map<int, SceneFactory> registry;
    return registry;
}

void GVLoadingLayer::registerScene(int code, SceneFactory factory) {
    factories()[code] = std::move(factory);
}

void GVLoadingLayer::unregisterScene(int code) {
    factories().erase(code);
}

void GVLoadingLayer::onEnter() {
    engine::Layer::onEnter();
    if (toScene_ == kSceneNone || switched_) return;
    // The switch waits for the next frame: the caller is usually in the
    // middle of a touch or an action of the screen being left.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.0f),
                                       engine::CallFunc::create([this] { switchScene(); }),
                                       nullptr));
}

void GVLoadingLayer::switchScene() {
    if (switched_) return;
    switched_ = true;
    const auto found = factories().find(toScene_);
    if (found == factories().end() || !found->second) {
        engine::log("GVLoadingLayer: no screen is registered for scene code %d", toScene_);
        removeFromParent();
        return;
    }
    engine::Scene* next = found->second(params_);
    if (next == nullptr) {
        engine::log("GVLoadingLayer: the screen of scene code %d could not be made", toScene_);
        removeFromParent();
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}
