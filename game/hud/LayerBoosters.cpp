#include "game/hud/LayerBoosters.h"

#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/InitAndAutorelease.h"

LayerBoosters* LayerBoosters::create(std::function<void()> onEnd, const engine::Vec2& livesPoint,
                                     const engine::Vec2& oilPoint) {
    return engine::initAndAutorelease(new LayerBoosters(), [&](LayerBoosters* layer) {
        if (!layer->init()) return false;
        layer->setName("LayerBoosters");
        layer->onEnd_ = std::move(onEnd);
        layer->livesPoint_ = livesPoint;
        layer->oilPoint_ = oilPoint;
        return true;
    });
}

void LayerBoosters::onEnter() {
    engine::Layer::onEnter();
    if (finished_) return;
    runAction(engine::Sequence::create(engine::DelayTime::create(kShowTime),
                                       engine::CallFunc::create([this] { finish(); }), nullptr));
}

void LayerBoosters::finish() {
    if (finished_) return;
    finished_ = true;
    retain();
    std::function<void()> done = std::move(onEnd_);
    onEnd_ = nullptr;
    stopAllActions();
    removeFromParent();
    if (done) done();
    release();
}
